#pragma once
// One card of the progression road: the level's character icon and title, its number, a lock
// while not reached, a check mark once passed, and the card's dot on the road.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"
#include "platform/tween/TweenCase.h"
#include "platform/ui/Sprite.h"

namespace Platform {
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace Platform

namespace Kestova {

struct Character;

class UIProgressionItem : public Platform::Behaviour {
public:
    static constexpr float LockHideDuration = 0.25f;
    static constexpr float PunchScale = 1.15f;
    static constexpr float PunchUpDuration = 0.12f;
    static constexpr float PunchDownDuration = 0.25f;

    // Authored.
    Platform::Ref<Platform::RectTransform> panelTransform;
    Platform::Ref<Platform::Image> backgroundImage, iconImage, lockImage, dotImage;
    Platform::Ref<Platform::Text> titleText, numberText, conditionText;
    Platform::Ref<Platform::GameObject> unknownObject, checkmarkObject;
    Platform::Sprite unlockedBackgroundSprite, lockedBackgroundSprite;
    Platform::Color lockedIconColor{0.15f, 0.15f, 0.15f, 1.0f};
    Platform::Color unlockedDotColor{0.0f, 0.0f, 0.0f, 1.0f};
    Platform::Color lockedDotColor{0.5f, 0.5f, 0.5f, 1.0f};

    void Init(const Character* character, int number);
    void SetUnlocked(bool unlocked);
    void SetCompleted(bool completed);
    // The lock shrinks away, then the card unlocks with a punch of its panel.
    void PlayUnlock();
    void KillAnimation();

    bool IsUnlocked() const { return unlocked; }
    bool IsCompleted() const { return completed; }
    bool IsUnlocking() const { return lockTweenCase.IsActive() || punchTweenCase.IsActive(); }

private:
    Platform::TweenCase lockTweenCase, punchTweenCase;
    bool unlocked = false;
    bool completed = false;
};

} // namespace Kestova
