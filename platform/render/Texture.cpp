/*
 * Stores texels as bytes in one row-major vector that starts empty; Allocate sizes and zeroes it,
 * Free empties it, and reads and fills accept the empty state. Colours become bytes in Fill and
 * are divided by 255 again in GetPixel. Allocate, Free and a Fill that finds texels raise version.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// Non-finite input becomes 0 first, because NaN would pass through std::clamp unchanged. For
// example, 0.5 gives 127.5, which lround takes to 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * 255.0f)); }

} // namespace

Texture::Texture(std::string textureName, int width, int height, TextureFormat format)
    : name(std::move(textureName)), w(std::max(width, 1)), h(std::max(height, 1)), fmt(format)
{
}

Texture::~Texture() = default;

void Texture::Allocate()
{
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * static_cast<std::size_t>(Channels()), 0);
    ++version;
}

void Texture::Free()
{
    // Swapping with an empty vector releases the memory, where clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(pixels);
    ++version;
}

Color Texture::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= w || y >= h || pixels.empty())
        return {0.0f, 0.0f, 0.0f, 0.0f};
    // In an RGBA32 texture 4 texels wide, (1, 2) is texel 2 * 4 + 1 = 9 and starts at byte 36.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * static_cast<std::size_t>(Channels());
    if (fmt == TextureFormat::R8)
        return {pixels[at] / 255.0f, 0.0f, 0.0f, 1.0f};
    return {pixels[at] / 255.0f, pixels[at + 1] / 255.0f, pixels[at + 2] / 255.0f, pixels[at + 3] / 255.0f};
}

float Texture::GetValue(int x, int y) const { return GetPixel(x, y).r; }

void Texture::Fill(Color color)
{
    if (pixels.empty())
        return;
    if (fmt == TextureFormat::R8) {
        std::fill(pixels.begin(), pixels.end(), ToByte(color.r));
    } else {
        const std::uint8_t texel[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
        for (std::size_t i = 0; i < pixels.size(); i += 4)
            std::copy(texel, texel + 4, pixels.begin() + static_cast<std::ptrdiff_t>(i));
    }
    ++version;
}

const std::shared_ptr<Texture>& Texture::Black()
{
    static const std::shared_ptr<Texture> black = [] {
        auto t = std::make_shared<Texture>("Black", 1, 1, TextureFormat::RGBA32);
        t->Allocate();
        t->Fill({0.0f, 0.0f, 0.0f, 1.0f});
        return t;
    }();
    return black;
}

} // namespace Platform
