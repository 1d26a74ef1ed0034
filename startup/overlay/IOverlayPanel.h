#pragma once
#include <functional>

namespace Kestova {

// A full-screen transition cover. Show and Hide animate over `duration` seconds of unscaled
// time and then run onCompleted; SetState switches the cover on or off at once.
class IOverlayPanel {
public:
    virtual ~IOverlayPanel() = default;
    virtual bool IsActive() const = 0;
    virtual void Init() = 0;
    virtual void Clear() = 0;
    virtual void Show(float duration, std::function<void()> onCompleted) = 0;
    virtual void Hide(float duration, std::function<void()> onCompleted) = 0;
    virtual void SetState(bool state) = 0;
    virtual void SetLoadingState(bool state) = 0;
};

} // namespace Kestova
