/*
 * Builds UI objects in steps: Element creates the object and puts it on its layer, Box and
 * Stretched place it, and AddImage and AddText put a graphic on a rectangle that already exists.
 * Picture, Label and MakeButton chain these steps into one call. A rectangle must have its size
 * before its image is added, because AddImage reads the size only at that moment. The functions
 * keep no state between calls.
 */
#include "content/ui/Widgets.h"

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace Kestova::Widgets {

using namespace Platform;

RectTransform* Element(const std::string& name, Transform* parent)
{
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->gameObject().SetLayer(Layers::UI);
    return rt;
}

RectTransform* Element(const std::string& name, RectTransform* parent)
{
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->gameObject().SetLayer(Layers::UI);
    return rt;
}

RectTransform* Box(const std::string& name, RectTransform* parent, Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot)
{
    RectTransform* rt = Element(name, parent);
    // Both anchors sit on the same point, so the size delta set below is the rectangle's real size
    // and does not change with the parent's.
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

RectTransform* Stretched(const std::string& name, RectTransform* parent)
{
    RectTransform* rt = Element(name, parent);
    rt->Stretch();
    return rt;
}

CanvasScaler* AddScaledCanvas(GameObject& object, int sortingOrder)
{
    object.AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
    auto* scaler = object.AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(ReferenceResolution);
    return scaler;
}

Image* AddImage(RectTransform* rt, const std::string& sprite, bool raycast)
{
    auto* image = rt->gameObject().AddComponent<Image>();
    const Vector2 size = rt->sizeDelta();
    // Each axis falls back on its own: a 300 by 0 rectangle asks for the sprite at 300 by 64. The
    // rectangle itself keeps its size.
    if (!sprite.empty())
        image->SetSprite(sprite, size.x > 0.0f ? size.x : 64.0f, size.y > 0.0f ? size.y : 64.0f);
    image->SetRaycastTarget(raycast);
    return image;
}

Image* Picture(const std::string& name, RectTransform* parent, const std::string& sprite, Vector2 anchor, Vector2 position,
               Vector2 size)
{
    return AddImage(Box(name, parent, anchor, position, size), sprite, false);
}

// Turns an existing rectangle into a bar, so the caller places rt first. The origin is passed on
// unchecked and has to suit the fill method. The bar shows nothing until the caller raises the
// fill amount.
Image* Filled(RectTransform* rt, const std::string& sprite, Image::FillMethod method, int origin)
{
    Image* image = AddImage(rt, sprite, false);
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(method);
    image->SetFillOrigin(origin);
    image->SetFillAmount(0.0f);
    return image;
}

Text* AddText(RectTransform* rt, const std::string& value, int fontSize, TextAnchor alignment)
{
    auto* text = rt->gameObject().AddComponent<Text>();
    text->SetText(value);
    text->SetFontSize(fontSize);
    text->SetAlignment(alignment);
    text->SetRaycastTarget(false);
    return text;
}

Text* Label(const std::string& name, RectTransform* parent, const std::string& value, int fontSize, Vector2 anchor,
            Vector2 position, Vector2 size, TextAnchor alignment)
{
    return AddText(Box(name, parent, anchor, position, size), value, fontSize, alignment);
}

Button* MakeButton(const std::string& name, RectTransform* parent, const std::string& sprite, Vector2 anchor,
                   Vector2 position, Vector2 size, const std::string& label, int fontSize)
{
    RectTransform* rt = Box(name, parent, anchor, position, size);
    Image* image = AddImage(rt, sprite, true);
    image->SetType(Image::Type::Sliced);
    auto* button = rt->gameObject().AddComponent<Button>();
    button->SetTargetGraphic(image);
    // The label is a child with the button's own size, centred on it, so it moves with the button.
    // An empty label creates no child at all, so code that looks for "Label" must allow for its
    // absence.
    if (!label.empty())
        Label("Label", rt, label, fontSize, Centre, {0.0f, 0.0f}, size);
    return button;
}

RectTransform* TouchArea(const std::string& name, RectTransform* parent)
{
    RectTransform* rt = Stretched(name, parent);
    // The image is there only to carry the raycast flag; its colour has zero alpha, so the area
    // stays unseen.
    auto* image = rt->gameObject().AddComponent<Image>();
    image->SetColor(Invisible);
    image->SetRaycastTarget(true);
    return rt;
}

} // namespace Kestova::Widgets
