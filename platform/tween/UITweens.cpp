/*
 * Builds tweens for single properties of UI components. Each public function passes a read and a
 * write lambda to Animate, which wraps them with a Ref to the target, picks the matching
 * TweenService call through the Do overloads, and links the tween to the target's life. The start
 * value is read when the tween starts, after any delay. Nothing here stops an earlier tween on the
 * same property: both would keep writing in creation order, so callers kill the old one first.
 */
#include "platform/tween/UITweens.h"

#include <functional>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

namespace {

// The Do overloads map a value type to its service function, so Animate can be written once. A new
// property type needs an overload here.
TweenCase Do(std::function<float()> get, std::function<void(float)> set, float to, float duration)
{
    return TweenService::DoFloat(std::move(get), std::move(set), to, duration);
}
TweenCase Do(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to, float duration)
{
    return TweenService::DoVector2(std::move(get), std::move(set), to, duration);
}
TweenCase Do(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to, float duration)
{
    return TweenService::DoVector3(std::move(get), std::move(set), to, duration);
}
TweenCase Do(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration)
{
    return TweenService::DoColor(std::move(get), std::move(set), to, duration);
}

// One property of a component that may die before the tween ends: reads and writes skip a dead
// target, and the tween ends with it.
template <class T, class V, class Get, class Set>
TweenCase Animate(T& target, Get get, Set set, V to, float duration)
{
    // The Ref is captured by value in the three lambdas below, so they never hold a plain pointer
    // to the component.
    Ref<T> ref(&target);
    // The link is tested only at the start of a step. Kill(true) reads and writes without testing
    // it, so both lambdas check the target themselves.
    return Do([ref, get]() -> V { return ref ? get(*ref) : V{}; },
              [ref, set](V value) {
                  if (ref)
                      set(*ref, value);
              },
              to, duration)
        .LinkTo([ref] { return ref.Get() != nullptr; });
}

} // namespace

TweenCase DOFade(CanvasGroup& group, float to, float duration)
{
    return Animate(group, [](CanvasGroup& g) { return g.alpha(); }, [](CanvasGroup& g, float a) { g.SetAlpha(a); }, to, duration);
}

TweenCase DOFade(Graphic& graphic, float to, float duration)
{
    // Only the alpha is read and interpolated, unlike DOColor, which animates all of the colour.
    return Animate(graphic, [](Graphic& g) { return g.color().a; }, [](Graphic& g, float a) { g.SetAlpha(a); }, to, duration);
}

TweenCase DOColor(Graphic& graphic, Color to, float duration)
{
    return Animate(graphic, [](Graphic& g) { return g.color(); }, [](Graphic& g, Color c) { g.SetColor(c); }, to, duration);
}

TweenCase DOFillAmount(Image& image, float to, float duration)
{
    return Animate(image, [](Image& i) { return i.fillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); }, to, duration);
}

TweenCase DOAnchoredPosition(RectTransform& rect, Vector2 to, float duration)
{
    // The target is an absolute position, not an offset: from x 10 to x 30, an eased share of 0.5
    // gives 20.
    return Animate(
        rect, [](RectTransform& r) { return r.anchoredPosition(); }, [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); }, to,
        duration);
}

TweenCase DOSizeDelta(RectTransform& rect, Vector2 to, float duration)
{
    return Animate(rect, [](RectTransform& r) { return r.sizeDelta(); }, [](RectTransform& r, Vector2 v) { r.SetSizeDelta(v); }, to, duration);
}

TweenCase DOScale(Transform& transform, Vector3 to, float duration)
{
    // The scale is read on the first step, so a caller can set a starting scale just before or
    // after this call.
    return Animate(transform, [](Transform& t) { return t.localScale(); }, [](Transform& t, Vector3 v) { t.SetLocalScale(v); }, to, duration);
}

// `to` is the final local scale, not a factor on the current one: a transform at 2 with a target
// of 1.5 ends at 1.5.
TweenCase DOScale(Transform& transform, float to, float duration) { return DOScale(transform, Vector3(to), duration); }

TweenCase DOScale(RectTransform& rect, float to, float duration)
{
    // Goes through the object's Transform, so that is the component whose life the tween is linked
    // to.
    return DOScale(rect.gameObject().transform(), Vector3(to), duration);
}

} // namespace Platform
