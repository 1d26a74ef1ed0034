/*
 * Draws one level card and animates its unlocking. SetUnlocked puts the card straight into either
 * state and resets the scales that the animation changes. PlayUnlock shrinks the lock, switches
 * the card through SetUnlocked, then punches the panel up and back. Both tweens are kept in
 * members so that KillAnimation can stop the sequence at either stage.
 */
#include "ui/pages/UIProgressionItem.h"

#include <fmt/format.h>

#include "game/flow/Character.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/UITweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Kestova {

void UIProgressionItem::Init(const Character* character, int number)
{
    // Without a character the icon and title keep what the prefab gave them.
    if (character) {
        if (Platform::Image* icon = iconImage.Get())
            icon->SetSprite(character->icon);
        if (Platform::Text* title = titleText.Get())
            title->SetText(character->title);
    }
    if (Platform::Text* text = numberText.Get())
        text->SetText(fmt::format("{}", number));
    if (Platform::Text* text = conditionText.Get())
        text->SetText(fmt::format("LVL {0}", number));
}

void UIProgressionItem::SetUnlocked(bool value)
{
    // A tween still running would overwrite the scales set below.
    KillAnimation();
    unlocked = value;
    if (Platform::RectTransform* panel = panelTransform.Get())
        panel->transform().SetLocalScale(Platform::Vector3(1.0f));
    if (Platform::Image* lock = lockImage.Get()) {
        // PlayUnlock shrinks the lock to zero, so without this reset a card locked again would
        // show no lock.
        lock->transform().SetLocalScale(Platform::Vector3(1.0f));
        lock->gameObject().SetActive(!value);
    }
    if (Platform::Image* background = backgroundImage.Get())
        background->SetSprite(value ? unlockedBackgroundSprite : lockedBackgroundSprite);
    if (Platform::Image* icon = iconImage.Get())
        icon->SetColor(value ? Platform::Color{1.0f, 1.0f, 1.0f, 1.0f} : lockedIconColor);
    if (Platform::Image* dot = dotImage.Get())
        dot->SetColor(value ? unlockedDotColor : lockedDotColor);
    if (Platform::Text* title = titleText.Get())
        title->gameObject().SetActive(value);
    if (Platform::GameObject* unknown = unknownObject.Get())
        unknown->SetActive(!value);
}

void UIProgressionItem::SetCompleted(bool value)
{
    completed = value;
    if (Platform::GameObject* check = checkmarkObject.Get())
        check->SetActive(value);
}

void UIProgressionItem::PlayUnlock()
{
    KillAnimation();
    // SetUnlocked has to come before the punch: it kills the running animations and sets the
    // panel's scale to 1, which would cancel a punch already started.
    auto finish = [this] {
        SetUnlocked(true);
        Platform::RectTransform* panel = panelTransform.Get();
        if (!panel)
            return;
        // The way back to scale 1 is stored in the same member as the way up, so one Kill covers
        // whichever is running.
        punchTweenCase = Platform::DOScale(*panel, PunchScale, PunchUpDuration).SetEase(Platform::Ease::OutQuad).OnComplete([this] {
            if (Platform::RectTransform* p = panelTransform.Get())
                punchTweenCase = Platform::DOScale(*p, 1.0f, PunchDownDuration).SetEase(Platform::Ease::OutBack);
        });
    };
    Platform::Image* lock = lockImage.Get();
    // With no lock image to shrink, the card switches and punches at once.
    if (!lock) {
        finish();
        return;
    }
    lockTweenCase = Platform::DOScale(lock->transform(), 0.0f, LockHideDuration).SetEase(Platform::Ease::InBack).OnComplete(finish);
}

void UIProgressionItem::KillAnimation()
{
    // Scales are not restored here; that is left to SetUnlocked, which the page calls for its
    // cards on each show.
    lockTweenCase.Kill();
    punchTweenCase.Kill();
}

} // namespace Kestova
