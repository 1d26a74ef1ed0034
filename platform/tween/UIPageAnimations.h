#pragma once
// The two animations pages are built from: a fade of everything under an object (through a
// CanvasGroup it adds when there is none) and a pop-in scale of one panel. Both run on unscaled
// time, so a frozen time scale does not freeze the UI, and both let go of a running animation
// before starting the next. A callback whose object dies first is not called.
//   UIFadeAnimation fade(gameObject());
//   fade.Show(0.25f, [this] { NotifyOpened(); });
#include <functional>

#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenCase.h"

namespace Platform {

class CanvasGroup;
class GameObject;
class Transform;

class UIFadeAnimation {
public:
    UIFadeAnimation() = default;
    explicit UIFadeAnimation(GameObject& object);

    // From the current alpha to 1 (Show) or 0 (Hide); a duration of 0 completes at once.
    void Show(float duration, std::function<void()> onComplete = {});
    void Hide(float duration, std::function<void()> onComplete = {});
    // Fully shown (1) or hidden (0) at once, cancelling a running fade without its callback.
    void SetShown(bool shown);
    void Kill();
    bool IsRunning() const { return tween.IsActive(); }
    CanvasGroup* Group() const { return group.Get(); }

private:
    void FadeTo(float alpha, float duration, std::function<void()> onComplete);

    Ref<CanvasGroup> group;
    TweenCase tween;
};

class UIScaleAnimation {
public:
    UIScaleAnimation() = default;
    // The transform's scale now is its rest scale.
    explicit UIScaleAnimation(Transform& target);

    // Activates the object and scales it from `fromMultiplier` × its rest scale to the rest scale.
    void Show(float fromMultiplier, float duration, std::function<void()> onComplete = {}, Ease ease = Ease::OutCubic);
    // Shown at its rest scale at once.
    void ShowImmediately();
    // Deactivates the object at once, cancelling a running animation without its callback.
    void Hide();
    void Kill();
    bool IsRunning() const { return tween.IsActive(); }
    Transform* Target() const { return target.Get(); }

private:
    Ref<Transform> target;
    Vector3 restScale{1.0f};
    TweenCase tween;
};

} // namespace Platform
