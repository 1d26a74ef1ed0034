#include "ui/UIControllerHelper.h"

#include "platform/tween/TweenService.h"
#include "ui/UIController.h"

namespace Kestova {

using namespace Platform;

namespace {

constexpr float Forever = 1.0e9f; // s; the wait ends when its owner kills it

bool NoPopupOpen()
{
    // Without a UI root nothing can be open; asking quietly keeps the per-frame check silent.
    return !UIController::Instance() || !UIController::IsPopupOpened();
}

} // namespace

TweenCase UIControllerHelper::WaitForPopupsClose(std::function<void()> callback)
{
    if (NoPopupOpen()) {
        if (callback)
            callback();
        return {};
    }
    return TweenService::DoFloat(0.0f, 1.0f, Forever, [callback](float) {
               if (NoPopupOpen() && callback)
                   callback();
           })
        .SetEase(Ease::Linear)
        .SetUnscaledTime(true);
}

} // namespace Kestova
