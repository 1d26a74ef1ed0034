#pragma once
// One place on the run HUD for an active timed booster: its icon and a fill that drains from
// full to empty over the booster's time.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/tween/TweenCase.h"
#include "platform/ui/Sprite.h"

namespace Platform {
class Image;
}

namespace Kestova {

class ActiveBoosterSlot : public Platform::Behaviour {
public:
    // Authored.
    Platform::Ref<Platform::Image> icon;
    Platform::Ref<Platform::Image> timerFill;

    void OnDestroy() override;
    void Show(const Platform::Sprite& iconSprite, float duration);
    void Hide();
    bool IsShown() const;

private:
    Platform::TweenCase timerTween;
};

} // namespace Kestova
