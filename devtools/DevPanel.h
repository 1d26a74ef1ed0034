#pragma once
// The developer panel: a toggle that unfolds a column of test buttons (DevPanelGameButtons). A
// short press on the toggle unfolds or folds the column; holding it for more than a second makes
// the toggle transparent (it still takes presses) or visible again. The panel's object is active
// only while DevPanelEnabler says so.
#include <limits>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/tween/TweenCase.h"
#include "platform/ui/PointerHandlers.h"

namespace Platform {
class Canvas;
class CanvasGroup;
class GameObject;
class RectTransform;
} // namespace Platform

namespace Kestova {

class DevPanel : public Platform::Behaviour {
public:
    static constexpr float LongPressSeconds = 1.0f;
    static constexpr float AppearDuration = 0.1f; // s per button
    static constexpr float AppearStagger = 0.04f; // s between buttons

    // Authored.
    Platform::Ref<Platform::RectTransform> safeAreaRectTransform;
    Platform::Ref<Platform::GameObject> buttonsContainer; // its direct children are the buttons
    Platform::Ref<Platform::GameObject> panelToggleButton;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    // The toggle's presses (DevPanelToggle forwards them).
    void OnTogglePointerDown();
    void OnTogglePointerUp();

    // Folds the button column away.
    void DisablePanel();

    bool IsButtonsDisplayed() const { return isButtonsDisplayed; }
    bool IsHidden() const { return isHidden; }
    const std::vector<Platform::TweenCase>& TweenCases() const { return tweenCases; }

private:
    void OnStateChanged(bool active);

    Platform::Ref<Platform::Canvas> canvas;
    Platform::Ref<Platform::CanvasGroup> toggleCanvasGroup;
    bool isButtonsDisplayed = false;
    std::vector<Platform::TweenCase> tweenCases;
    bool isHidden = false;
    float lastClickTime = std::numeric_limits<float>::max();
    bool isPointerDown = false;
};

// On the toggle object: hands its presses to the panel.
class DevPanelToggle : public Platform::Behaviour, public Platform::IPointerDownHandler, public Platform::IPointerUpHandler {
public:
    Platform::Ref<DevPanel> panel;
    void OnPointerDown(Platform::PointerEventData&) override;
    void OnPointerUp(Platform::PointerEventData&) override;
};

} // namespace Kestova
