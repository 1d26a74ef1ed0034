/*
 * Stores how a picture fills its rectangle and works out the geometry for it. The checked setters
 * log bad input and keep the old value, so the geometry code can divide and index without testing
 * again. drawnRect fits the picture's aspect first; filledRect cuts straight fills out of that
 * result, and FillContains tests points against it or against a radial arc. The nine-slice methods
 * start from the RectTransform's full rectangle instead. Set the fill method before the origin,
 * because the method decides which origins are accepted.
 */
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
    // drawnRect takes the 0 as a sign to skip aspect fitting, and the test keeps an unknown height
    // out of the division.
    return spritePixels.y > 0.0f ? spritePixels.x / spritePixels.y : 0.0f;
}

void Image::SetSprite(std::string name, float width, float height)
{
    if (name.empty()) {
        ClearSprite();
        return;
    }
    // Checked before either field is written, so a refused call leaves the old name and size
    // together.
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

void Image::SetSprite(const Sprite& sprite)
{
    // One positive side is enough to choose the checked overload, so a named sprite of 64x0 is
    // logged and refused rather than treated as one of unknown size.
    if (sprite.size.x > 0.0f || sprite.size.y > 0.0f)
        SetSprite(sprite.name, sprite.size.x, sprite.size.y);
    else
        SetSprite(sprite.name);
}

void Image::ClearSprite()
{
    spriteName.clear();
    spritePixels = Vector2(0.0f);
}

void Image::SetFillMethod(FillMethod value)
{
    // Origin 3 fits a radial method but not Horizontal, and ArcOf indexes its tables unchecked; 0
    // is valid for every method. Setting the same method again keeps the origin.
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
    // std::clamp would let NaN through, since comparisons with it are false; infinities do clamp
    // to 0 or 1.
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
    // A picture wider in shape than the rectangle keeps the full width, otherwise the full height.
    // Ratio 1 in a 200x100 rectangle takes the second branch: w is 100, and a pivot x of 0.5 moves
    // the left edge by 50.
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

void Image::SetSpriteBorder(Vector4 value)
{
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(value[i]) || value[i] < 0.0f) {
            Debug::LogError(fmt::format("Image.spriteBorder: ({}, {}, {}, {}) must be finite and 0 or more; ignored.", value.x,
                                        value.y, value.z, value.w));
            return;
        }
    border = value;
}

void Image::SetPixelsPerUnitMultiplier(float value)
{
    if (!std::isfinite(value) || value <= 0.0f) {
        Debug::LogError(fmt::format("Image.pixelsPerUnitMultiplier: {} must be positive and finite; ignored.", value));
        return;
    }
    ppuMultiplier = value;
}

Vector4 Image::adjustedBorders() const
{
    Vector4 b = border / ppuMultiplier;
    const RectTransform* rt = rectTransformIfAny();
    if (!rt)
        return b;
    const Rect r = rt->rect();
    const float size[2] = {std::abs(r.width), std::abs(r.height)};
    // Indices axis and axis + 2 are opposite sides: left and right, then bottom and top. Borders
    // of 30 and 10 on a width of 20 give k = 0.5, so they become 15 and 5 and no width is left for
    // the centre.
    for (int axis = 0; axis < 2; ++axis) {
        const float combined = b[axis] + b[axis + 2];
        if (size[axis] < combined && combined > 0.0f) {
            const float k = size[axis] / combined;
            b[axis] *= k;
            b[axis + 2] *= k;
        }
    }
    return b;
}

Rect Image::slicedCenterRect() const
{
    const RectTransform* rt = rectTransformIfAny();
    if (!rt)
        return {};
    const Rect r = rt->rect();
    const Vector4 b = adjustedBorders();
    return {r.x + b.x, r.y + b.y, r.width - b.x - b.z, r.height - b.y - b.w};
}

namespace {

// Radial fills: centre in normalised rectangle coordinates, the counter-clockwise end of the arc
// (degrees, 0 = +x, counter-clockwise positive) and the arc's span.
struct Arc {
    Vector2 centre;
    float ccwEnd;
    float span;
};

Arc ArcOf(Image::FillMethod method, int origin)
{
    switch (method) {
    case Image::FillMethod::Radial90: {
        static const Arc arcs[] = {{{0, 0}, 90, 90}, {{0, 1}, 360, 90}, {{1, 1}, 270, 90}, {{1, 0}, 180, 90}};
        return arcs[origin];
    }
    case Image::FillMethod::Radial180: {
        static const Arc arcs[] = {{{0.5f, 0}, 180, 180}, {{0, 0.5f}, 90, 180}, {{0.5f, 1}, 360, 180}, {{1, 0.5f}, 270, 180}};
        return arcs[origin];
    }
    default: {
        static const Arc arcs[] = {{{0.5f, 0.5f}, 270, 360}, {{0.5f, 0.5f}, 0, 360}, {{0.5f, 0.5f}, 90, 360}, {{0.5f, 0.5f}, 180, 360}};
        return arcs[origin];
    }
    }
}

float Wrap360(float degrees)
{
    // fmod keeps the sign of its input, so -90 stays -90 and needs the added 360 to become 270.
    const float m = std::fmod(degrees, 360.0f);
    return m < 0.0f ? m + 360.0f : m;
}

} // namespace

Rect Image::filledRect() const
{
    Rect r = drawnRect();
    if (imageType != Type::Filled)
        return r;
    if (method == FillMethod::Horizontal) {
        const float w = r.width * amount;
        // The left edge has to move before the width is overwritten: 200 wide at 0.25 gives w = 50
        // and shifts x by 150.
        if (origin == static_cast<int>(OriginHorizontal::Right))
            r.x += r.width - w;
        r.width = w;
    } else if (method == FillMethod::Vertical) {
        const float h = r.height * amount;
        if (origin == static_cast<int>(OriginVertical::Top))
            r.y += r.height - h;
        r.height = h;
    }
    return r;
}

bool Image::FillContains(Vector2 p) const
{
    const Rect r = drawnRect();
    if (r.width <= 0.0f || r.height <= 0.0f || p.x < r.x || p.y < r.y || p.x > r.x + r.width || p.y > r.y + r.height)
        return false;
    if (imageType != Type::Filled)
        return true;
    // Without this, points on the starting edge would still count at amount 0, because the
    // comparisons below include their edges.
    if (amount <= 0.0f)
        return false;
    if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        const Rect f = filledRect();
        return p.x >= f.x && p.x <= f.x + f.width && p.y >= f.y && p.y <= f.y + f.height;
    }
    if (amount >= 1.0f)
        return true;
    const Arc arc = ArcOf(method, origin);
    const Vector2 n{(p.x - r.x) / r.width - arc.centre.x, (p.y - r.y) / r.height - arc.centre.y};
    // The centre has no direction to measure, so it counts as filled at any amount above 0.
    if (n.x == 0.0f && n.y == 0.0f)
        return true;
    const float theta = std::atan2(n.y, n.x) * 57.29577951f;
    // Angle travelled from the arc's starting side to the point. For Radial360 from the bottom,
    // clockwise, a point straight left has theta 180 and sweeps 270 - 180 = 90, inside an amount
    // of 0.5 (180 degrees); straight right sweeps 270 and is outside.
    const float swept = clockwise ? Wrap360(arc.ccwEnd - theta) : Wrap360(theta - (arc.ccwEnd - arc.span));
    return swept <= amount * arc.span;
}

void Image::SetNativeSize()
{
    if (spritePixels.x <= 0.0f || spritePixels.y <= 0.0f) {
        Debug::LogWarning(fmt::format("Image.SetNativeSize: the size of sprite \"{}\" is not known; nothing changed.", spriteName));
        return;
    }
    RectTransform& rt = rectTransform();
    // With both anchors at one point the parent's size adds nothing, so the size delta alone sets
    // the size.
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
    if (imageType == Type::Sliced && hasBorder())
        out += fmt::format(", border {:g} {:g} {:g} {:g}", border.x, border.y, border.z, border.w);
    if (keepAspect)
        out += ", preserveAspect";
    return out + ")";
}

} // namespace Platform
