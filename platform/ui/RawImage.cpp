/*
 * Keeps either a texture name or a shared generated texture. SampleAt maps a point of the
 * rectangle through the uv rectangle into the texture, reads it with the texture's own filter mode
 * and multiplies by the graphic's colour.
 */
#include "platform/ui/RawImage.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/ui/RectTransform.h"

namespace Platform {

namespace {
// Kept within int range: folding by the wrap mode happens in the texture.
int Texel(float x)
{
    // Floors instead of truncating, so -0.5 becomes texel -1 and not 0.
    return std::isfinite(x) ? static_cast<int>(std::clamp(std::floor(x), -1e8f, 1e8f)) : 0;
}
} // namespace

void RawImage::SetTexture(std::shared_ptr<Texture2D> value)
{
    generated = std::move(value);
    // The name is copied now; renaming the texture later does not change it here.
    textureName = generated ? generated->name() : std::string();
}

Color RawImage::SampleAt(Vector2 localPoint) const
{
    const Color tint = color();
    const RectTransform* rt = rectTransformIfAny();
    if (!generated || !rt)
        return tint;
    const Rect r = rt->rect();
    // A rectangle 200 wide with a centred pivot has r.x = -100, so local x 50 gives s = 150 / 200
    // = 0.75.
    const float s = r.width != 0.0f ? (localPoint.x - r.x) / r.width : 0.0f;
    const float t = r.height != 0.0f ? (localPoint.y - r.y) / r.height : 0.0f;
    const Color c = generated->filterMode() == Texture2D::FilterMode::Bilinear
                        ? generated->GetPixelBilinear(uv.x + s * uv.width, uv.y + t * uv.height)
                        : generated->GetPixel(Texel((uv.x + s * uv.width) * generated->width()),
                                              Texel((uv.y + t * uv.height) * generated->height()));
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}

std::string RawImage::DescribeContent() const
{
    if (generated)
        return fmt::format("RawImage(generated {}x{}{})", generated->width(), generated->height(),
                           textureName.empty() ? "" : " \"" + textureName + "\"");
    return textureName.empty() ? std::string("RawImage(no texture)") : fmt::format("RawImage(\"{}\")", textureName);
}

} // namespace Platform
