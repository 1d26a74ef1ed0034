#pragma once
// The widget builders every UI prefab is made of: boxes, labels, pictures, buttons, filled bars,
// touch areas and scaled canvases. Every object they make is on the UI layer; every value is in
// canvas units of the portrait reference resolution.
#include <string>

#include "platform/math/MathTypes.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Platform {
class Button;
class CanvasScaler;
class GameObject;
class RectTransform;
class Transform;
} // namespace Platform

namespace Kestova::Widgets {

inline constexpr Platform::Vector2 ReferenceResolution{1080.0f, 1920.0f}; // a portrait phone
inline constexpr Platform::Vector2 Centre{0.5f, 0.5f};
inline constexpr Platform::Color Invisible{1.0f, 1.0f, 1.0f, 0.0f}; // takes presses, draws nothing

// A bare UI object under parent, centred with the default size.
Platform::RectTransform* Element(const std::string& name, Platform::Transform* parent);
Platform::RectTransform* Element(const std::string& name, Platform::RectTransform* parent);
// A rectangle of `size` whose pivot sits at `position` from the anchor point `anchor` of its parent.
Platform::RectTransform* Box(const std::string& name, Platform::RectTransform* parent, Platform::Vector2 anchor,
                             Platform::Vector2 position, Platform::Vector2 size, Platform::Vector2 pivot = Centre);
// Fills its parent.
Platform::RectTransform* Stretched(const std::string& name, Platform::RectTransform* parent);

// A canvas at `sortingOrder` whose scaler scales the reference resolution to the screen.
Platform::CanvasScaler* AddScaledCanvas(Platform::GameObject& object, int sortingOrder);

// An image of `sprite` at the rectangle's size (64 where that is not positive); no sprite leaves it plain.
Platform::Image* AddImage(Platform::RectTransform* rt, const std::string& sprite, bool raycast);
Platform::Image* Picture(const std::string& name, Platform::RectTransform* parent, const std::string& sprite,
                         Platform::Vector2 anchor, Platform::Vector2 position, Platform::Vector2 size);
// A filled image that starts empty.
Platform::Image* Filled(Platform::RectTransform* rt, const std::string& sprite, Platform::Image::FillMethod method, int origin);

// Texts never take a press: the button or area under them does.
Platform::Text* AddText(Platform::RectTransform* rt, const std::string& value, int fontSize,
                        Platform::TextAnchor alignment = Platform::TextAnchor::MiddleCenter);
Platform::Text* Label(const std::string& name, Platform::RectTransform* parent, const std::string& value, int fontSize,
                      Platform::Vector2 anchor, Platform::Vector2 position, Platform::Vector2 size,
                      Platform::TextAnchor alignment = Platform::TextAnchor::MiddleCenter);

// A button on a sliced image, which is its only raycast target, so a press anywhere on it
// reaches the button; a label, when given, covers it.
Platform::Button* MakeButton(const std::string& name, Platform::RectTransform* parent, const std::string& sprite,
                             Platform::Vector2 anchor, Platform::Vector2 position, Platform::Vector2 size,
                             const std::string& label = {}, int fontSize = 52);

// A full-size area of its parent that catches the finger and draws nothing.
Platform::RectTransform* TouchArea(const std::string& name, Platform::RectTransform* parent);

} // namespace Kestova::Widgets
