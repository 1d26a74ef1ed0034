/*
 * Stores colours row by row in one array and reads them by whole texel or blended between four
 * neighbours. Single-texel access goes through Index, which folds coordinates by the wrap mode, so
 * callers may pass ones outside the texture.
 */
#include "platform/ui/Texture2D.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/log/Log.h"

namespace Platform {

namespace {

int Fold(int i, int size, Texture2D::WrapMode wrap)
{
    if (wrap == Texture2D::WrapMode::Clamp)
        return i < 0 ? 0 : (i >= size ? size - 1 : i);
    // The C++ remainder takes the sign of i: for size 4, -1 % 4 is -1, and adding 4 gives texel 3.
    const int m = i % size;
    return m < 0 ? m + size : m;
}

Color Mix(Color a, Color b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace

Texture2D::Texture2D(int width, int height, std::string name) : textureName(std::move(name))
{
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        Debug::LogError(fmt::format("Texture2D: size {}x{} is out of range (1 to {} per side); made 1x1.", width, height, kMaxSide));
        // Keeps both sides at least 1, which Fold's remainder and the pixel lookup depend on.
        width = height = 1;
    }
    w = width;
    h = height;
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), Color{0.0f, 0.0f, 0.0f, 0.0f});
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, std::string name)
{
    return std::make_shared<Texture2D>(width, height, std::move(name));
}

int Texture2D::Index(int x, int y) const { return Fold(y, h, wrap) * w + Fold(x, w, wrap); }

Color Texture2D::GetPixel(int x, int y) const { return pixels[static_cast<std::size_t>(Index(x, y))]; }

void Texture2D::SetPixel(int x, int y, Color color) { pixels[static_cast<std::size_t>(Index(x, y))] = color; }

bool Texture2D::SetPixels(std::vector<Color> values)
{
    if (values.size() != pixels.size()) {
        Debug::LogError(fmt::format("Texture2D.SetPixels: {} colours for a {}x{} texture; ignored.", values.size(), w, h));
        return false;
    }
    pixels = std::move(values);
    return true;
}

Color Texture2D::GetPixelBilinear(float u, float v) const
{
    if (!std::isfinite(u) || !std::isfinite(v))
        return Color{0.0f, 0.0f, 0.0f, 0.0f};
    // Half a texel comes off because centres sit at i + 0.5: with w = 4, u = 0.5 gives x = 1.5, an
    // even blend of texels 1 and 2. At u = 0, x = -0.5 blends texel -1, folded by the wrap mode,
    // with texel 0.
    const float x = u * static_cast<float>(w) - 0.5f, y = v * static_cast<float>(h) - 0.5f;
    const float fx0 = std::floor(x), fy0 = std::floor(y);
    // Far outside any sane range the integer conversion would overflow; the folded value is the same.
    if (std::abs(fx0) > 1e8f || std::abs(fy0) > 1e8f)
        return GetPixel(0, 0);
    const int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
    const float tx = x - fx0, ty = y - fy0;
    const Color bottom = Mix(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    const Color top = Mix(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Mix(bottom, top, ty);
}

} // namespace Platform
