#include "platform/tween/UITweens.h"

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

template <class T> TweenCase Linked(TweenCase tween, Ref<T> target)
{
    return tween.LinkTo([target] { return target.Get() != nullptr; });
}

} // namespace

TweenCase DOFade(CanvasGroup& group, float to, float duration)
{
    Ref<CanvasGroup> ref(&group);
    return Linked(TweenService::DoFloat([ref] { return ref ? ref->alpha() : 0.0f; },
                                        [ref](float a) {
                                            if (ref)
                                                ref->SetAlpha(a);
                                        },
                                        to, duration),
                  ref);
}

TweenCase DOFade(Graphic& graphic, float to, float duration)
{
    Ref<Graphic> ref(&graphic);
    return Linked(TweenService::DoFloat([ref] { return ref ? ref->color().a : 0.0f; },
                                        [ref](float a) {
                                            if (ref)
                                                ref->SetAlpha(a);
                                        },
                                        to, duration),
                  ref);
}

TweenCase DOColor(Graphic& graphic, Color to, float duration)
{
    Ref<Graphic> ref(&graphic);
    return Linked(TweenService::DoColor([ref] { return ref ? ref->color() : Color{}; },
                                        [ref](Color c) {
                                            if (ref)
                                                ref->SetColor(c);
                                        },
                                        to, duration),
                  ref);
}

TweenCase DOFillAmount(Image& image, float to, float duration)
{
    Ref<Image> ref(&image);
    return Linked(TweenService::DoFloat([ref] { return ref ? ref->fillAmount() : 0.0f; },
                                        [ref](float v) {
                                            if (ref)
                                                ref->SetFillAmount(v);
                                        },
                                        to, duration),
                  ref);
}

TweenCase DOAnchoredPosition(RectTransform& rect, Vector2 to, float duration)
{
    Ref<RectTransform> ref(&rect);
    return Linked(TweenService::DoVector2([ref] { return ref ? ref->anchoredPosition() : Vector2(0.0f); },
                                          [ref](Vector2 v) {
                                              if (ref)
                                                  ref->SetAnchoredPosition(v);
                                          },
                                          to, duration),
                  ref);
}

TweenCase DOSizeDelta(RectTransform& rect, Vector2 to, float duration)
{
    Ref<RectTransform> ref(&rect);
    return Linked(TweenService::DoVector2([ref] { return ref ? ref->sizeDelta() : Vector2(0.0f); },
                                          [ref](Vector2 v) {
                                              if (ref)
                                                  ref->SetSizeDelta(v);
                                          },
                                          to, duration),
                  ref);
}

TweenCase DOScale(Transform& transform, Vector3 to, float duration)
{
    Ref<Transform> ref(&transform);
    return Linked(TweenService::DoVector3([ref] { return ref ? ref->localScale() : Vector3(1.0f); },
                                          [ref](Vector3 v) {
                                              if (ref)
                                                  ref->SetLocalScale(v);
                                          },
                                          to, duration),
                  ref);
}

TweenCase DOScale(Transform& transform, float to, float duration) { return DOScale(transform, Vector3(to), duration); }

TweenCase DOScale(RectTransform& rect, float to, float duration)
{
    return DOScale(rect.gameObject().transform(), Vector3(to), duration);
}

} // namespace Platform
