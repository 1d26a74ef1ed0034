/*
 * Builds one card per level and, on each show, derives the state of the cards and the fill bar
 * from the furthest level index. A normal opening draws the final state directly. After
 * ShowUnlock, OnShow draws the state one level earlier, then a delayed tween moves the bar forward
 * and its completion starts the new card's own unlock animation. Hiding stops both the bar and the
 * card animations before the page fades out.
 */
#include "ui/pages/UIProgression.h"

#include <algorithm>

#include "game/flow/Level.h"
#include "game/flow/LevelSelectionController.h"
#include "game/flow/LevelsDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/services/SoundService.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "startup/LogManager.h"
#include "ui/SafeAreaAdapter.h"
#include "ui/UIController.h"
#include "game/flow/GamePageLookup.h"
#include "ui/pages/UIProgressionItem.h"

namespace Kestova {

void UIProgression::Init()
{
    backFade = Platform::UIFadeAnimation(gameObject());
    items.clear();
    if (levelsDatabase && itemPrefab) {
        Platform::RectTransform* container = itemsContainer.Get();
        for (const auto& level : levelsDatabase->Levels()) {
            Platform::GameObject* card = Platform::Instantiate(itemPrefab, container ? &container->transform() : &transform());
            UIProgressionItem* item = card ? card->GetComponent<UIProgressionItem>() : nullptr;
            if (!item)
                continue;
            // With a spacing of 200, the cards stand at 0, 200, 400 and so on. The count of cards
            // accepted so far gives the place, so a skipped prefab leaves no gap.
            if (itemSpacing > 0.0f) {
                // The first level at the bottom of the container, each next one above it.
                Platform::RectTransform& rt = Platform::RectTransform::GetOrAdd(*card);
                rt.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
                rt.SetPivot({0.5f, 0.0f});
                rt.SetAnchoredPosition({0.0f, itemSpacing * static_cast<float>(items.size())});
            }
            // A missing level passes a null character, and the card then gets only its number.
            // Numbers start at 1, while indices start at 0.
            item->Init(level ? level->character.get() : nullptr, static_cast<int>(items.size()) + 1);
            items.push_back(item);
        }
    }
    if (Platform::Button* back = backButton.Get())
        back->onClick.Add(this, &UIProgression::OnBackClicked);
    SafeAreaAdapter::RegisterRectTransform(safeAreaRectTransform.Get());
}

float UIProgression::GetFill(int index) const
{
    // Guards the division: a single card would make the divisor zero. With five cards, index 2
    // gives 2 / 4 = 0.5.
    if (items.size() < 2)
        return 1.0f;
    return static_cast<float>(index) / static_cast<float>(items.size() - 1);
}

float UIProgression::Fill() const
{
    const Platform::Image* fill = progressFillImage.Get();
    return fill ? fill->fillAmount() : 0.0f;
}

void UIProgression::SetFill(float value)
{
    if (Platform::Image* fill = progressFillImage.Get())
        fill->SetFillAmount(value);
}

void UIProgression::ShowUnlock()
{
    // Set before the page is shown, because OnShow reads this flag to choose between the plain
    // state and the unlock sequence.
    isUnlockPending = true;
    UIController::ShowPage(static_cast<UIPage*>(this));
}

void UIProgression::OnShow()
{
    Checkpoint::Log("Progression opened");
    const int index = std::max(currentLevelIndex, LevelSelectionController::MaxReachedLevelIndex());
    const bool pending = isUnlockPending;
    // Cleared on use, so that the next ordinary opening does not replay the unlock.
    isUnlockPending = false;
    // The newly reached card starts locked so that its unlock can be played.
    const int u = pending && index > 0 ? index - 1 : index;
    // For a pending index of 3, u is 2: cards 0 to 2 are unlocked and completed, and card 3 is
    // still locked. Without a pending unlock card 3 is open too, but not completed.
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i]->SetUnlocked(static_cast<int>(i) <= u);
        items[i]->SetCompleted(static_cast<int>(i) < index);
    }
    SetFill(GetFill(u));

    backFade.SetShown(false);
    backFade.Show(BackgroundFadeDuration, [this] { NotifyOpened(); });

    if (pending && index > 0) {
        unlockingIndex = index;
        fillTweenCase.Kill();
        // With five cards and index 3 the bar waits 0.4 s, then runs from 0.5 to 0.75 in 0.5 s,
        // and only then does the card unlock.
        fillTweenCase = Platform::TweenService::DoFloat([this] { return Fill(); }, [this](float v) { SetFill(v); }, GetFill(index),
                                                        FillDuration)
                            .SetDelay(UnlockDelay)
                            .SetEase(Platform::Ease::OutCubic)
                            .OnComplete([this] {
                                // The level index can lie beyond the cards that were built, so it
                                // is checked before use.
                                if (unlockingIndex >= 0 && unlockingIndex < static_cast<int>(items.size()))
                                    items[static_cast<std::size_t>(unlockingIndex)]->PlayUnlock();
                            });
    }
}

void UIProgression::OnHide()
{
    // Stopped first, since its completion would start a card's unlock on a page that is closing.
    fillTweenCase.Kill();
    for (UIProgressionItem* item : items)
        item->KillAnimation();
    backFade.Hide(BackgroundFadeDuration, [this] { NotifyClosed(); });
}

void UIProgression::OnBackClicked()
{
    Platform::SoundService::PlaySound("button_sound");
    UIController::HidePage(static_cast<UIPage*>(this));
    // If no start page is found, the back button only hides this page.
    if (PageLink<IStartScreenPage> start = FindPage<IStartScreenPage>(UIController::Instance()))
        UIController::ShowPage(start.Page());
}

} // namespace Kestova
