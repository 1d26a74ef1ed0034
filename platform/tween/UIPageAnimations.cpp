/*
 * Drives page fades and panel pop-ins, each through a single TweenCase kept as a member. Each new
 * request kills the running tween first, without completing it, so two never fight over the same
 * alpha or scale and the old completion callback is dropped. With no duration or no live
 * TweenService, the end state is applied directly and the callback runs before Show or Hide
 * returns.
 */
#include "platform/tween/UIPageAnimations.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenService.h"
#include "platform/tween/UITweens.h"
#include "platform/ui/CanvasGroup.h"

namespace Platform {

namespace {

// A completion callback that is dropped once `alive` reports its owner gone.
template <class T>
std::function<void()> WhileAlive(Ref<T> alive, std::function<void()> callback)
{
    // An empty callback stays empty, so callers can test the result before using it.
    if (!callback)
        return {};
    return [alive = std::move(alive), callback = std::move(callback)] {
        // Tested when the callback fires, not when it is wrapped, because the owner may go in
        // between.
        if (alive)
            callback();
    };
}

} // namespace

UIFadeAnimation::UIFadeAnimation(GameObject& object)
{
    CanvasGroup* existing = object.GetComponent<CanvasGroup>();
    group = existing ? existing : object.AddComponent<CanvasGroup>();
}

void UIFadeAnimation::Show(float duration, std::function<void()> onComplete) { FadeTo(1.0f, duration, std::move(onComplete)); }

void UIFadeAnimation::Hide(float duration, std::function<void()> onComplete) { FadeTo(0.0f, duration, std::move(onComplete)); }

void UIFadeAnimation::FadeTo(float alpha, float duration, std::function<void()> onComplete)
{
    tween.Kill();
    CanvasGroup* g = group.Get();
    // With no group, because it was destroyed or never set, the request ends here and onComplete
    // is not called.
    if (!g)
        return;
    std::function<void()> done = WhileAlive(group, std::move(onComplete));
    if (duration <= 0.0f || !TweenService::Instance()) {
        g->SetAlpha(alpha);
        if (done)
            done();
        return;
    }
    // The fade starts from the alpha read on the tween's first step, so reversing a half-finished
    // fade continues from where it stopped.
    tween = DOFade(*g, alpha, duration).SetUnscaledTime(true).SetEase(Ease::Linear);
    if (done)
        tween.OnComplete(std::move(done));
}

void UIFadeAnimation::SetShown(bool shown)
{
    tween.Kill();
    if (CanvasGroup* g = group.Get())
        g->SetAlpha(shown ? 1.0f : 0.0f);
}

void UIFadeAnimation::Kill() { tween.Kill(); }

// Construct this while the transform is at rest: the scale read here is what Show ends on and what
// the later resets restore.
UIScaleAnimation::UIScaleAnimation(Transform& t) : target(&t), restScale(t.localScale()) {}

void UIScaleAnimation::Show(float fromMultiplier, float duration, std::function<void()> onComplete, Ease ease)
{
    tween.Kill();
    Transform* t = target.Get();
    if (!t)
        return;
    t->gameObject().SetActive(true);
    std::function<void()> done = WhileAlive(target, std::move(onComplete));
    if (duration <= 0.0f || !TweenService::Instance()) {
        t->SetLocalScale(restScale);
        if (done)
            done();
        return;
    }
    // Must come before the tween's first step, which reads its start from the transform. With a
    // rest scale of 2 and a multiplier of 0.5, the panel goes from 1 to 2. It also keeps the panel
    // from showing at full size before that step.
    t->SetLocalScale(restScale * fromMultiplier);
    tween = DOScale(*t, restScale, duration).SetUnscaledTime(true).SetEase(ease);
    if (done)
        tween.OnComplete(std::move(done));
}

void UIScaleAnimation::ShowImmediately()
{
    tween.Kill();
    if (Transform* t = target.Get()) {
        t->gameObject().SetActive(true);
        t->SetLocalScale(restScale);
    }
}

void UIScaleAnimation::Hide()
{
    tween.Kill();
    if (Transform* t = target.Get()) {
        // A killed tween leaves the scale part-way, so it is put back before the object is
        // switched off.
        t->SetLocalScale(restScale);
        t->gameObject().SetActive(false);
    }
}

void UIScaleAnimation::Kill() { tween.Kill(); }

} // namespace Platform
