#pragma once
// Animations of UI properties on the tween service. Each reads its start value when the case
// starts (after any delay), eases OutQuad on scaled time unless set otherwise, and is linked to
// its target: once the target is destroyed the case is killed quietly. Without a tween service
// they return an empty TweenCase and change nothing.
//   DOFade(group, 0, 0.3f).SetUnscaledTime(true).OnComplete(...);
#include "platform/math/MathTypes.h"
#include "platform/tween/TweenCase.h"

namespace Platform {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Transform;

// CanvasGroup::alpha, or the graphic's colour alpha.
TweenCase DOFade(CanvasGroup& group, float to, float duration);
TweenCase DOFade(Graphic& graphic, float to, float duration);
// The whole colour, alpha included.
TweenCase DOColor(Graphic& graphic, Color to, float duration);
TweenCase DOFillAmount(Image& image, float to, float duration);
TweenCase DOAnchoredPosition(RectTransform& rect, Vector2 to, float duration);
TweenCase DOSizeDelta(RectTransform& rect, Vector2 to, float duration);
// Local scale of the transform (a UI element's scale lives on its Transform).
TweenCase DOScale(Transform& transform, Vector3 to, float duration);
TweenCase DOScale(Transform& transform, float to, float duration);
TweenCase DOScale(RectTransform& rect, float to, float duration);

} // namespace Platform
