/*
 * Turns presses on the toggle into two actions. DevPanelToggle forwards the press and the release;
 * the press sets a deadline, Update flips the toggle's visibility once that has passed, and a
 * release before then folds or unfolds the buttons. Both paths test and clear isPointerDown, so
 * one press causes only one of the two actions. The object's active state follows DevPanelEnabler,
 * read once in Awake and then through its event.
 */
#include "devtools/DevPanel.h"

#include "devtools/DevPanelEnabler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Ease.h"
#include "platform/tween/UITweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/SafeAreaAdapter.h"

namespace Kestova {

using Platform::Time::realtimeSinceStartup;

void DevPanel::Awake()
{
    canvas = gameObject().GetComponent<Platform::Canvas>();
    if (Platform::GameObject* toggle = panelToggleButton.Get()) {
        Platform::CanvasGroup* group = toggle->GetComponent<Platform::CanvasGroup>();
        // An authored canvas group is reused, and its alpha is overwritten to match isHidden.
        if (!group)
            group = toggle->AddComponent<Platform::CanvasGroup>();
        group->SetAlpha(isHidden ? 0.0f : 1.0f);
        toggleCanvasGroup = group;
        if (!toggle->GetComponent<DevPanelToggle>())
            toggle->AddComponent<DevPanelToggle>()->panel = this;
    }
    gameObject().SetActive(DevPanelEnabler::IsActive());
}

// After the UI root has set up the safe-area adapter, which happens once the scene is built.
void DevPanel::Start() { SafeAreaAdapter::RegisterRectTransform(safeAreaRectTransform.Get()); }

void DevPanel::OnEnable()
{
    if (Platform::Canvas* c = canvas.Get())
        c->SetEnabled(true);
    // Each enable starts from the folded state, whatever state the container was authored or left
    // in.
    DisablePanel();
    DevPanelEnabler::StateChanged().Add(this, &DevPanel::OnStateChanged);
}

void DevPanel::OnDisable()
{
    if (Platform::Canvas* c = canvas.Get())
        c->SetEnabled(false);
    DevPanelEnabler::StateChanged().Remove(this, &DevPanel::OnStateChanged);
    DisablePanel();
}

void DevPanel::OnStateChanged(bool active) { gameObject().SetActive(active); }

void DevPanel::OnTogglePointerDown()
{
    isPointerDown = true;
    // Despite its name this is the deadline of the long press, not the time of the click: a press
    // at 12.0 s stores 13.0. Real time is used, so slowed or paused game time does not stretch the
    // hold.
    lastClickTime = realtimeSinceStartup() + LongPressSeconds;
}

void DevPanel::Update()
{
    if (!isPointerDown || realtimeSinceStartup() <= lastClickTime)
        return;
    isHidden = !isHidden;
    if (Platform::CanvasGroup* group = toggleCanvasGroup.Get())
        group->SetAlpha(isHidden ? 0.0f : 1.0f);
    // The release of this press does nothing.
    lastClickTime = std::numeric_limits<float>::max();
    // Clearing the flag makes OnTogglePointerUp return early for this press.
    isPointerDown = false;
}

void DevPanel::OnTogglePointerUp()
{
    if (!isPointerDown)
        return;
    isPointerDown = false;
    Platform::GameObject* container = buttonsContainer.Get();
    if (!container)
        return;
    if (isButtonsDisplayed) {
        container->SetActive(false);
    } else {
        container->SetActive(true);
        Platform::Transform& parent = container->transform();
        // One slot per child, matched by index; inactive children keep an empty tween.
        tweenCases.assign(parent.childCount(), Platform::TweenCase{});
        float delay = 0.0f;
        for (int i = 0; i < parent.childCount(); ++i) {
            Platform::Transform* child = parent.GetChild(i);
            if (!child->gameObject().activeSelf())
                continue;
            // The scale is zeroed at once so that a button does not show at full size while it
            // waits for its delay. Only active children add to the delay: three of them start at
            // 0, 0.04 and 0.08 s, and the last is done at 0.18 s.
            child->SetLocalScale(Platform::Vector3(0.0f));
            tweenCases[static_cast<std::size_t>(i)] =
                Platform::DOScale(*child, 1.0f, AppearDuration).SetDelay(delay).SetEase(Platform::Ease::OutCirc);
            delay += AppearStagger;
        }
    }
    isButtonsDisplayed = !isButtonsDisplayed;
}

void DevPanel::DisablePanel()
{
    isButtonsDisplayed = false;
    if (Platform::GameObject* container = buttonsContainer.Get())
        container->SetActive(false);
    // Stops buttons that are still growing. A scale left halfway does no harm, as the next unfold
    // starts active children from zero again.
    for (Platform::TweenCase& tween : tweenCases)
        tween.Kill();
}

void DevPanelToggle::OnPointerDown(Platform::PointerEventData&)
{
    if (DevPanel* p = panel.Get())
        p->OnTogglePointerDown();
}

void DevPanelToggle::OnPointerUp(Platform::PointerEventData&)
{
    if (DevPanel* p = panel.Get())
        p->OnTogglePointerUp();
}

} // namespace Kestova
