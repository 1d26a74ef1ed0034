#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

namespace {

int OriginCount(Image::FillMethod method)
{
    switch (method) {
    case Image::FillMethod::Horizontal:
    case Image::FillMethod::Vertical: return 2;
    case Image::FillMethod::Radial90:
    case Image::FillMethod::Radial180:
    case Image::FillMethod::Radial360: return 4;
    }
    return 1;
}

const char* Name(Image::FillMethod method)
{
    switch (method) {
    case Image::FillMethod::Horizontal: return "Horizontal";
    case Image::FillMethod::Vertical: return "Vertical";
    case Image::FillMethod::Radial90: return "Radial90";
    case Image::FillMethod::Radial180: return "Radial180";
    case Image::FillMethod::Radial360: return "Radial360";
    }
    return "?";
}

const char* Name(Image::Type type)
{
    switch (type) {
    case Image::Type::Simple: return "Simple";
    case Image::Type::Sliced: return "Sliced";
    case Image::Type::Tiled: return "Tiled";
    case Image::Type::Filled: return "Filled";
    }
    return "?";
}

} // namespace

float Image::spriteAspect() const
{
    return spritePixels.y > 0.0f ? spritePixels.x / spritePixels.y : 0.0f;
}

void Image::SetSprite(std::string name, float width, float height)
{
    if (name.empty()) {
        ClearSprite();
        return;
    }
    if (!(std::isfinite(width) && std::isfinite(height) && width > 0.0f && height > 0.0f)) {
        Debug::LogError(fmt::format("Image.SetSprite: picture \"{}\" has size {}x{}; sizes must be positive. Sprite unchanged.", name, width, height));
        return;
    }
    spriteName = std::move(name);
    spritePixels = {width, height};
}

void Image::SetSprite(std::string name)
{
    if (name.empty()) {
        ClearSprite();
        return;
    }
    spriteName = std::move(name);
    spritePixels = Vector2(0.0f);
}

void Image::ClearSprite()
{
    spriteName.clear();
    spritePixels = Vector2(0.0f);
}

void Image::SetFillMethod(FillMethod value)
{
    if (value != method)
        origin = 0;
    method = value;
}

void Image::SetFillOrigin(int value)
{
    if (value < 0 || value >= OriginCount(method)) {
        Debug::LogError(fmt::format("Image.fillOrigin: {} is not an origin of fill method {}; ignored.", value, Name(method)));
        return;
    }
    origin = value;
}

void Image::SetFillAmount(float value)
{
    if (std::isnan(value)) {
        Debug::LogError("Image.fillAmount: NaN is not an amount; ignored.");
        return;
    }
    amount = std::clamp(value, 0.0f, 1.0f);
}

Rect Image::drawnRect() const
{
    const RectTransform* rt = rectTransformIfAny();
    if (!rt)
        return {};
    Rect r = rt->rect();
    const bool aspectApplies = keepAspect && (imageType == Type::Simple || imageType == Type::Filled);
    const float spriteRatio = spriteAspect();
    if (!aspectApplies || spriteRatio <= 0.0f || r.width <= 0.0f || r.height <= 0.0f)
        return r;
    const Vector2 p = rt->pivot();
    if (spriteRatio > r.width / r.height) {
        const float h = r.width / spriteRatio;
        r.y += (r.height - h) * p.y;
        r.height = h;
    } else {
        const float w = r.height * spriteRatio;
        r.x += (r.width - w) * p.x;
        r.width = w;
    }
    return r;
}

void Image::SetNativeSize()
{
    if (spritePixels.x <= 0.0f || spritePixels.y <= 0.0f) {
        Debug::LogWarning(fmt::format("Image.SetNativeSize: the size of sprite \"{}\" is not known; nothing changed.", spriteName));
        return;
    }
    RectTransform& rt = rectTransform();
    rt.SetAnchorMax(rt.anchorMin());
    rt.SetSizeDelta(spritePixels); // one canvas unit per picture pixel
}

std::string Image::DescribeContent() const
{
    std::string out = hasSprite() ? fmt::format("Image(\"{}\"", spriteName) : std::string("Image(no sprite");
    if (imageType == Type::Filled)
        out += fmt::format(", Filled {} {:g}", Name(method), amount);
    else if (imageType != Type::Simple)
        out += fmt::format(", {}", Name(imageType));
    if (keepAspect)
        out += ", preserveAspect";
    return out + ")";
}

} // namespace Platform
