#pragma once
// Glyphs of one TrueType font (DejaVu Sans Bold by default) rasterised by FreeType on demand into
// 512 x 512 one-channel pages, one set of pages per pixel size, so text is drawn from bitmaps
// made for the size it is shown at. CPU side only: the canvas renderer uploads the pages that
// changed. UTF-8 text; a code point the font lacks draws as its replacement glyph.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform {

class FontAtlas {
public:
    static constexpr int PageSize = 512;

    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // in its page, origin top-left
        int width = 0, height = 0;            // px of the bitmap
        int left = 0, top = 0;                // bitmap offset from the pen: right, up
        float advance = 0;                    // px
        int page = -1;                        // -1: nothing to draw (a space)
    };
    struct Page {
        std::vector<std::uint8_t> pixels; // PageSize x PageSize coverage, top row first
        int penX = 1, penY = 1, shelf = 0;
        std::uint64_t revision = 0;       // grows whenever glyphs are added
    };

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The system's DejaVu Sans Bold.
    static std::string DefaultFontPath();
    bool Load(const std::string& path, std::string& error);
    bool IsLoaded() const { return face != nullptr; }

    // Sizes are clamped to 4..256 px.
    const Glyph& GetGlyph(int pixelSize, char32_t codePoint);
    float Ascender(int pixelSize);
    float LineHeight(int pixelSize);
    // Width of one line of text in px (no line breaks considered).
    float Measure(int pixelSize, std::string_view utf8);

    const std::vector<Page>& Pages() const { return pages; }

    // UTF-8 to code points; malformed bytes become U+FFFD.
    static std::u32string Decode(std::string_view utf8);

private:
    struct SizeMetrics {
        float ascender = 0, lineHeight = 0;
        std::unordered_map<char32_t, Glyph> glyphs;
    };
    SizeMetrics& Size(int pixelSize);
    Glyph Rasterise(int pixelSize, char32_t codePoint);

    void* library = nullptr; // FT_Library
    void* face = nullptr;    // FT_Face
    int currentSize = 0;
    std::map<int, SizeMetrics> sizes;
    std::vector<Page> pages;
};

} // namespace Platform
