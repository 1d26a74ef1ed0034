#pragma once
#include <functional>

#include "platform/tween/TweenCase.h"

namespace Kestova {

class UIControllerHelper {
public:
    // With no popup open, runs the callback at once and returns an empty case. Otherwise runs it
    // on every frame (unscaled) on which no popup is open, until the returned case is killed;
    // the caller kills it from inside its callback.
    static Platform::TweenCase WaitForPopupsClose(std::function<void()> callback);
};

} // namespace Kestova
