#pragma once
// The road of levels: one card per level, locks on levels not reached yet, check marks on those
// passed, and a fill bar along the road. Opened from the start screen, or by the game controller
// after a new level is reached, when it plays the unlock of the new level's card.
#include <memory>
#include <vector>

#include "game/flow/GamePages.h"
#include "platform/core/Object.h"
#include "platform/core/Prefab.h"
#include "platform/tween/TweenCase.h"
#include "platform/tween/UIPageAnimations.h"
#include "ui/UIPage.h"

namespace Platform {
class Button;
class Image;
class RectTransform;
} // namespace Platform

namespace Kestova {

class LevelsDatabase;
class UIProgressionItem;

class UIProgression : public UIPage, public IProgressionPage {
public:
    static constexpr float BackgroundFadeDuration = 0.2f;
    static constexpr float UnlockDelay = 0.4f;
    static constexpr float FillDuration = 0.5f;

    // Authored.
    Platform::Ref<Platform::RectTransform> safeAreaRectTransform;
    std::shared_ptr<const LevelsDatabase> levelsDatabase;
    Platform::Prefab itemPrefab; // its root carries a UIProgressionItem
    Platform::Ref<Platform::RectTransform> itemsContainer;
    float itemSpacing = 0.0f; // canvas units between card centres up the road; 0 keeps the prefab's place
    Platform::Ref<Platform::Image> progressFillImage;
    Platform::Ref<Platform::Button> backButton;

    void Init() override;
    void OnShow() override;
    void OnHide() override;

    void SetCurrentLevel(int levelIndex) override { currentLevelIndex = levelIndex; }
    void ShowUnlock() override;

    // 1 with fewer than two cards, else index / (cards - 1).
    float GetFill(int index) const;

    const std::vector<UIProgressionItem*>& Items() const { return items; }
    float Fill() const;
    bool IsUnlockPending() const { return isUnlockPending; }

private:
    void OnBackClicked();
    void SetFill(float value);

    std::vector<UIProgressionItem*> items; // children of the page: they die with it
    Platform::UIFadeAnimation backFade;
    Platform::TweenCase fillTweenCase;
    int currentLevelIndex = 0;
    bool isUnlockPending = false;
    int unlockingIndex = -1;
};

} // namespace Kestova
