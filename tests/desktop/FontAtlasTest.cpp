/*
 * Exercises the font atlas from loading a font file to reading the pixels of its pages. A glyph is
 * asked for by pixel size and code point, and its answer names a page and a rectangle in it, which
 * the tests follow back to the bitmap. Page -1 stands for a glyph with nothing to draw. The last
 * test needs no font, since decoding UTF-8 is a static function.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/desktop/FontAtlas.h"

using namespace Platform;

namespace {

TEST(FontAtlasTest, RasterisesTheSystemFontPerSize)
{
    FontAtlas font;
    std::string error;
    ASSERT_TRUE(font.Load(FontAtlas::DefaultFontPath(), error)) << error;
    const FontAtlas::Glyph small = font.GetGlyph(16, U'A');
    const FontAtlas::Glyph large = font.GetGlyph(64, U'A');
    ASSERT_GE(small.page, 0);
    // The size grows by a factor of 4, and asking for more than 3 leaves room for rounding: a
    // small glyph 12 pixels high needs a large one of at least 37.
    EXPECT_GT(large.height, small.height * 3);
    EXPECT_GT(large.advance, small.advance * 3.0f);
    // The bitmap is in the page where the glyph says.
    const FontAtlas::Page& page = font.Pages()[static_cast<std::size_t>(large.page)];
    int inked = 0;
    // The texture coordinates are fractions of the page, so multiplying by its side gives the
    // glyph's first pixel; the loop then reads the page row by row.
    const int x0 = static_cast<int>(large.u0 * FontAtlas::PageSize), y0 = static_cast<int>(large.v0 * FontAtlas::PageSize);
    for (int y = 0; y < large.height; ++y)
        for (int x = 0; x < large.width; ++x)
            inked += page.pixels[static_cast<std::size_t>((y0 + y) * FontAtlas::PageSize + x0 + x)] > 128;
    EXPECT_GT(inked, large.width * large.height / 5);
    // A space advances and draws nothing; asking twice gives the same glyph.
    EXPECT_EQ(font.GetGlyph(32, U' ').page, -1);
    EXPECT_GT(font.GetGlyph(32, U' ').advance, 0.0f);
    EXPECT_EQ(font.GetGlyph(64, U'A').u0, large.u0);
    EXPECT_GT(font.Measure(32, "WWW"), font.Measure(32, "iii"));
    EXPECT_GT(font.LineHeight(32), font.Ascender(32));
}

TEST(FontAtlasTest, ManyGlyphsSpillOntoNewPages)
{
    FontAtlas font;
    std::string error;
    ASSERT_TRUE(font.Load(FontAtlas::DefaultFontPath(), error)) << error;
    // These are the 94 printable ASCII characters after the space, at a size chosen to need more
    // than one page.
    for (char32_t c = U'!'; c <= U'~'; ++c)
        font.GetGlyph(120, c);
    EXPECT_GT(font.Pages().size(), 1u);
    for (char32_t c = U'!'; c <= U'~'; ++c) {
        const FontAtlas::Glyph& g = font.GetGlyph(120, c);
        EXPECT_LE(g.u1, 1.0f);
        EXPECT_LE(g.v1, 1.0f);
    }
}

TEST(FontAtlasTest, MissingFontIsReported)
{
    FontAtlas font;
    std::string error;
    EXPECT_FALSE(font.Load("/no/such/font.ttf", error));
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);
    EXPECT_FALSE(font.IsLoaded());
    EXPECT_EQ(font.GetGlyph(20, U'A').page, -1); // draws nothing rather than crashing
}

TEST(FontAtlasTest, DecodesUtf8AndReplacesMalformedBytes)
{
    // Each undecodable byte becomes one U+FFFD, so the two bytes of a cut-off sequence give two,
    // while the bracket after a lone lead byte is kept. Some literals are split because a hex
    // escape would otherwise swallow the following 2 or b as a further digit.
    const struct {
        std::string in;
        std::u32string out;
    } cases[] = {
        {"km/h", U"km/h"},
        {"\xC3\x97" "2", U"\u00D72"},           // ×2
        {"\xE2\x82\xAC", U"\u20AC"},             // €
        {"\xF0\x9F\x8F\x81", U"\U0001F3C1"},     // a four-byte sequence
        {"a\xFF" "b", U"a\uFFFDb"},              // not a lead byte
        {"\xE2\x82", U"\uFFFD\uFFFD"},           // cut short
        {"\xC3(", U"\uFFFD("},                   // no continuation byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(FontAtlas::Decode(c.in), c.out) << c.in;
}

} // namespace
