/*
 * Looks up the rectangle, canvas and group alpha from the object on each call, so this code caches
 * none of them and has nothing to refresh when the hierarchy changes.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

RectTransform& Graphic::rectTransform() { return RectTransform::GetOrAdd(gameObject()); }

// Gives null when there is no RectTransform instead of adding one, so const callers leave the
// object unchanged.
const RectTransform* Graphic::rectTransformIfAny() const { return gameObject().GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return Canvas::FindFor(gameObject()); }

float Graphic::EffectiveAlpha() const { return colorValue.a * CanvasGroup::EffectiveAlpha(gameObject()); }

bool Graphic::IsDrawn() const
{
    if (!isActiveAndEnabled())
        return false;
    const Canvas* c = canvas();
    return c && c->isDrawing();
}

std::string Graphic::DescribeContent() const { return "Graphic"; }

void Graphic::Awake() { RectTransform::GetOrAdd(gameObject()); }

} // namespace Platform
