/*
 * Rasterises glyphs with FreeType on first use and packs them into one-channel pages. GetGlyph
 * looks in the cache of its pixel size and calls Rasterise on a miss, which draws the bitmap into
 * the last page and records where it went. Glyphs of all sizes share one list of pages. The face
 * has one active pixel size at a time, so currentSize tracks it and whoever needs another size
 * switches it first. Load must succeed before there is anything to draw, and it empties caches and
 * pages.
 */
#include "platform/desktop/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace Platform {

namespace {
FT_Library Lib(void* p)
{
    return static_cast<FT_Library>(p);
}
FT_Face Face(void* p)
{
    return static_cast<FT_Face>(p);
}
} // namespace

// A failed start leaves `library` null, which Load reports.
FontAtlas::FontAtlas()
{
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) == 0)
        library = lib;
}

// The face belongs to the library, so it is released first.
FontAtlas::~FontAtlas()
{
    if (face)
        FT_Done_Face(Face(face));
    if (library)
        FT_Done_FreeType(Lib(library));
}

std::string FontAtlas::DefaultFontPath()
{
#ifdef KESTOVA_FONT_DIR
    return std::string(KESTOVA_FONT_DIR) + "/DejaVuSans-Bold.ttf";
#else
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
#endif
}

// The new face is opened before the old one goes, so a failed load keeps the old font. Success
// invalidates references obtained from GetGlyph and Pages contents.
bool FontAtlas::Load(const std::string& path, std::string& error)
{
    if (!library) {
        error = "FreeType could not start";
        return false;
    }
    FT_Face f = nullptr;
    if (FT_New_Face(Lib(library), path.c_str(), 0, &f) != 0) {
        error = "cannot read the font \"" + path + "\" (install fonts-dejavu-core)";
        return false;
    }
    if (face)
        FT_Done_Face(Face(face));
    face = f;
    sizes.clear();
    pages.clear();
    // No clamped size is 0, so the next glyph sets the size on the new face.
    currentSize = 0;
    return true;
}

FontAtlas::SizeMetrics& FontAtlas::Size(int pixelSize)
{
    auto [it, added] = sizes.try_emplace(pixelSize);
    if (added && face) {
        FT_Set_Pixel_Sizes(Face(face), 0, static_cast<FT_UInt>(pixelSize));
        currentSize = pixelSize;
        const FT_Size_Metrics& m = Face(face)->size->metrics;
        // FreeType gives these in 1/64 px: 1216 means 19 px.
        it->second.ascender = static_cast<float>(m.ascender) / 64.0f;
        it->second.lineHeight = static_cast<float>(m.height) / 64.0f;
    }
    return it->second;
}

FontAtlas::Glyph FontAtlas::Rasterise(int pixelSize, char32_t codePoint)
{
    Glyph g;
    if (!face)
        return g;
    FT_Face f = Face(face);
    if (currentSize != pixelSize) {
        FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize));
        currentSize = pixelSize;
    }
    FT_UInt index = FT_Get_Char_Index(f, codePoint);
    // Index 0 means the font lacks the character. If U+FFFD is lacking too, index 0 draws the
    // font's own missing-glyph shape.
    if (index == 0)
        index = FT_Get_Char_Index(f, 0xFFFD);
    if (FT_Load_Glyph(f, index, FT_LOAD_RENDER) != 0)
        return g;
    const FT_GlyphSlot slot = f->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    // Spaces, and glyphs too big for a page with a 1 px margin, keep page -1 but still have their
    // advance.
    if (g.width == 0 || g.height == 0 || g.width + 2 > PageSize || g.height + 2 > PageSize)
        return g;
    if (pages.empty())
        pages.emplace_back().pixels.assign(PageSize * PageSize, 0);
    Page* page = &pages.back();
    // Starts a new shelf below the tallest glyph of this one. With penX 490 and width 25, 516
    // exceeds 512, so the pen returns to 1; a shelf 30 high moves penY from 1 to 32.
    if (page->penX + g.width + 1 > PageSize) {
        page->penX = 1;
        page->penY += page->shelf + 1;
        page->shelf = 0;
    }
    if (page->penY + g.height + 1 > PageSize) {
        pages.emplace_back().pixels.assign(PageSize * PageSize, 0);
        // Fetched again because growing the vector may move the pages.
        page = &pages.back();
    }
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            page->pixels[static_cast<std::size_t>((page->penY + y) * PageSize + page->penX + x)] =
                bm.buffer[static_cast<std::size_t>(y * bm.pitch + x)];
    g.page = static_cast<int>(pages.size()) - 1;
    g.u0 = static_cast<float>(page->penX) / PageSize;
    g.v0 = static_cast<float>(page->penY) / PageSize;
    g.u1 = static_cast<float>(page->penX + g.width) / PageSize;
    g.v1 = static_cast<float>(page->penY + g.height) / PageSize;
    page->penX += g.width + 1;
    page->shelf = std::max(page->shelf, g.height);
    ++page->revision;
    return g;
}

const FontAtlas::Glyph& FontAtlas::GetGlyph(int pixelSize, char32_t codePoint)
{
    // Clamped before the lookup, so 300 and 256 share one cache entry. Failed glyphs are cached
    // too and not tried again.
    pixelSize = std::clamp(pixelSize, 4, 256);
    SizeMetrics& size = Size(pixelSize);
    auto it = size.glyphs.find(codePoint);
    if (it != size.glyphs.end())
        return it->second;
    return size.glyphs.emplace(codePoint, Rasterise(pixelSize, codePoint)).first->second;
}

float FontAtlas::Ascender(int pixelSize)
{
    return Size(std::clamp(pixelSize, 4, 256)).ascender;
}

float FontAtlas::LineHeight(int pixelSize)
{
    return Size(std::clamp(pixelSize, 4, 256)).lineHeight;
}

// Sums advances without kerning. Measuring rasterises glyphs not seen before, so it can add to the
// pages.
float FontAtlas::Measure(int pixelSize, std::string_view utf8)
{
    float width = 0.0f;
    for (char32_t c : Decode(utf8))
        width += GetGlyph(pixelSize, c).advance;
    return width;
}

std::u32string FontAtlas::Decode(std::string_view s)
{
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // The size test applies only to multi-byte sequences and catches one cut off by the end of
        // the text.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1u : 0u)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips only the lead byte, so a valid character right after it still decodes.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

} // namespace Platform
