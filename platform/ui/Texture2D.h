#pragma once
// A small texture made in code (a gradient, a mask): pixels held in memory, bottom row first.
// Reads outside the texture follow the wrap mode. The backend uploads it; Apply() marks the
// pixels changed so it knows to upload again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/MathTypes.h"

namespace Platform {

class Texture2D {
public:
    enum class WrapMode { Repeat, Clamp };
    enum class FilterMode { Point, Bilinear };

    static constexpr int kMaxSide = 4096; // px

    // Sides outside 1..kMaxSide are refused with an error and give a 1x1 texture. Pixels start
    // transparent black.
    Texture2D(int width, int height, std::string name = {});
    static std::shared_ptr<Texture2D> Create(int width, int height, std::string name = {});

    int width() const { return w; }
    int height() const { return h; }
    const std::string& name() const { return textureName; }
    void SetName(std::string value) { textureName = std::move(value); }
    WrapMode wrapMode() const { return wrap; }
    void SetWrapMode(WrapMode value) { wrap = value; }
    FilterMode filterMode() const { return filter; }
    void SetFilterMode(FilterMode value) { filter = value; }

    // Coordinates outside the texture are wrapped or clamped, for reads and writes alike.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    // Row by row from the bottom; the count must be width x height.
    const std::vector<Color>& GetPixels() const { return pixels; }
    bool SetPixels(std::vector<Color> values);
    // Texture coordinates (0..1 across the texture); texel centres sit at (i + 0.5) / size.
    Color GetPixelBilinear(float u, float v) const;

    void Apply() { ++revisionCount; }
    std::uint64_t revision() const { return revisionCount; }

private:
    int Index(int x, int y) const;

    int w = 1, h = 1;
    std::string textureName;
    WrapMode wrap = WrapMode::Repeat;
    FilterMode filter = FilterMode::Bilinear;
    std::vector<Color> pixels;
    std::uint64_t revisionCount = 0;
};

} // namespace Platform
