#pragma once
// The sprites the content names, drawn at start in our own clean vector style (coins, gems,
// locks, arrows, pips, gauges, rounded buttons and panels) into one RGBA atlas, so the game
// ships no art it did not make. Pixels are premultiplied by alpha (filtering stays fringe-free),
// rows top first. A name the atlas does not know draws as a plain rounded white tile.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/MathTypes.h"

namespace Platform {

struct AtlasSprite {
    Rect uv;        // in the atlas, 0..1, origin top-left (y down, as the pixel rows)
    Vector2 size;   // px
    Vector4 border; // px: left, bottom, right, top; the nine-slice of Sliced images
};

class IconAtlas {
public:
    static constexpr int Width = 1024;
    static constexpr int Height = 2048; // room to grow: a sprite past the end would draw as the fallback
    static constexpr const char* Fallback = "__white";

    // Draws every sprite; takes a few milliseconds.
    static IconAtlas Generate();

    // The sprite, or nullptr when the name is unknown.
    const AtlasSprite* Find(std::string_view name) const;
    // The sprite, or the fallback tile.
    const AtlasSprite& Resolve(std::string_view name) const;
    std::vector<std::string> Names() const;

    // Premultiplied RGBA, `Width` x `Height`, top row first.
    const std::vector<std::uint32_t>& Pixels() const { return pixels; }
    // Premultiplied colour at a pixel of a sprite (0..size-1, origin top-left), for tests.
    Color PixelOf(const AtlasSprite& sprite, int x, int y) const;

private:
    std::unordered_map<std::string, AtlasSprite> sprites;
    std::vector<std::uint32_t> pixels;
    friend class IconPainter;
};

} // namespace Platform
