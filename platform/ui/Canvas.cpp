/*
 * Places a canvas in its hierarchy by walking parent objects afresh, with no cached parent or
 * root, so a reparented canvas answers correctly at the next query. Scale is stored per canvas but
 * read from the root, while sorting order is inherited until a canvas overrides it.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/log/Log.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

Canvas* Canvas::FindFor(const GameObject& object)
{
    for (const GameObject* go = &object; go; go = go->ParentObject())
        if (Canvas* c = go->GetComponent<Canvas>())
            return c;
    return nullptr;
}

Canvas* Canvas::parentCanvas() const
{
    // The search starts at the parent object. Starting at the canvas's own object would find this
    // canvas again, and rootCanvas() would never leave its loop.
    const GameObject* parent = gameObject().ParentObject();
    return parent ? FindFor(*parent) : nullptr;
}

bool Canvas::isRootCanvas() const { return parentCanvas() == nullptr; }

Canvas& Canvas::rootCanvas()
{
    Canvas* c = this;
    while (Canvas* up = c->parentCanvas())
        c = up;
    return *c;
}

const Canvas& Canvas::rootCanvas() const { return const_cast<Canvas*>(this)->rootCanvas(); }

int Canvas::renderSortingOrder() const
{
    // With a root at order 5 and a nested canvas at order 9, the nested one draws at 5 without the
    // override and at 9 with it.
    if (overrideFlag)
        return order;
    const Canvas* parent = parentCanvas();
    return parent ? parent->renderSortingOrder() : order;
}

float Canvas::scaleFactor() const
{
    const Canvas& root = rootCanvas();
    return root.scale;
}

void Canvas::SetScaleFactor(float value)
{
    // size() divides by this value, so zero must never be stored.
    if (!std::isfinite(value) || value <= 0.0f) {
        Debug::LogError(fmt::format("Canvas.scaleFactor: {} must be positive and finite; ignored.", value));
        return;
    }
    scale = value;
}

Vector2 Canvas::size() const
{
    if (!isRootCanvas()) {
        const RectTransform* rt = gameObject().GetComponent<RectTransform>();
        return rt ? rt->rect().size() : Vector2(0.0f);
    }
    // A 1920x1080 screen at scale 2 gives 960x540 units. The own scale is the right one here,
    // since only a root gets this far.
    return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / scale;
}

Rect Canvas::pixelRect() const
{
    return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

bool Canvas::isDrawing() const
{
    for (const Canvas* c = this; c; c = c->parentCanvas())
        if (!c->isActiveAndEnabled())
            return false;
    return true;
}

RectTransform& Canvas::rectTransform() { return RectTransform::GetOrAdd(gameObject()); }

void Canvas::Awake()
{
    RectTransform::GetOrAdd(gameObject());
    if (!gameObject().GetComponent<GraphicRaycaster>())
        gameObject().AddComponent<GraphicRaycaster>();
}

} // namespace Platform
