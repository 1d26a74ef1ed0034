/*
 * Checks reading colours from a texture built in code, by texel and by blended position, and
 * showing such a texture through an image component. Texel centres lie at (index + 0.5) / size,
 * and the expected blends follow from that. The second test follows alpha from the pixel array
 * through the texture, the part of it chosen for display and the tint.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "platform/log/Log.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Texture2D.h"

using namespace Platform;

TEST(Texture2DTest, ReadsOutsideFollowTheWrapModeAndBilinearBlendsTexelCentres)
{
    Texture2D tex(4, 1);
    for (int x = 0; x < 4; ++x)
        tex.SetPixel(x, 0, {x / 3.0f, 0.0f, 0.0f, 1.0f});
    // The reds are 0, 1/3, 2/3 and 1. Repeating maps 5 to texel 1 and -1 to texel 3; clamping maps
    // 5 to texel 3 and -7 to texel 0.
    const struct {
        Texture2D::WrapMode wrap;
        int x;
        float r;
    } reads[] = {
        {Texture2D::WrapMode::Repeat, 5, 1 / 3.0f}, {Texture2D::WrapMode::Repeat, -1, 1.0f},
        {Texture2D::WrapMode::Clamp, 5, 1.0f},      {Texture2D::WrapMode::Clamp, -7, 0.0f},
    };
    for (const auto& c : reads) {
        tex.SetWrapMode(c.wrap);
        EXPECT_FLOAT_EQ(tex.GetPixel(c.x, 0).r, c.r) << "x " << c.x;
    }
    tex.SetWrapMode(Texture2D::WrapMode::Clamp);
    EXPECT_FLOAT_EQ(tex.GetPixelBilinear(0.125f, 0.5f).r, 0.0f);      // first texel centre
    EXPECT_FLOAT_EQ(tex.GetPixelBilinear(0.25f, 0.5f).r, 1 / 6.0f);   // half way to the second
    EXPECT_FLOAT_EQ(tex.GetPixelBilinear(1.0f, 0.5f).r, 1.0f);        // clamped at the edge
    // Position 1.0 is 1.0 * 4 - 0.5 = 3.5 in texels, halfway between texel 3 and its neighbour.
    // Repeating makes that neighbour texel 0, so the result is (1 + 0) / 2.
    tex.SetWrapMode(Texture2D::WrapMode::Repeat);
    EXPECT_FLOAT_EQ(tex.GetPixelBilinear(1.0f, 0.5f).r, 0.5f);        // blends with the first texel

    LogCapture log;
    Texture2D bad(0, 100);
    EXPECT_EQ(bad.width() * bad.height(), 1);
    EXPECT_FALSE(tex.SetPixels(std::vector<Color>(3)));
    EXPECT_TRUE(log.Contains(LogType::Error, "Texture2D: size 0x100 is out of range (1 to 4096 per side); made 1x1."));
    EXPECT_TRUE(log.Contains(LogType::Error, "Texture2D.SetPixels: 3 colours for a 4x1 texture; ignored."));
}

TEST(Texture2DTest, ARawImageShowsAGeneratedVerticalGradient)
{
    // The overlay's wipe panel: 1x100, transparent at the bottom to opaque at the top.
    UITest::Scene ui;
    auto tex = Texture2D::Create(1, 100, "wipe_gradient");
    // With repeating, the bottom edge would blend the first and last rows to (0.005 + 0.995) / 2 =
    // 0.5 instead of staying at 0.005.
    tex->SetWrapMode(Texture2D::WrapMode::Clamp);
    std::vector<Color> px(100);
    for (int y = 0; y < 100; ++y)
        px[static_cast<std::size_t>(y)] = {0.0f, 0.0f, 0.0f, (y + 0.5f) / 100.0f};
    ASSERT_TRUE(tex->SetPixels(px));
    tex->Apply();

    RectTransform* rt = ui.Add("Wipe");
    rt->SetSizeDelta({300.0f, 1000.0f}); // local y from -500 to 500
    auto* raw = rt->gameObject().AddComponent<RawImage>();
    raw->SetTexture(tex);
    EXPECT_EQ(raw->texture(), "wipe_gradient");
    EXPECT_NEAR(raw->SampleAt({0.0f, -500.0f}).a, 0.005f, 1e-5f);
    EXPECT_NEAR(raw->SampleAt({0.0f, 0.0f}).a, 0.5f, 1e-5f);
    EXPECT_NEAR(raw->SampleAt({100.0f, 500.0f}).a, 0.995f, 1e-5f);
    raw->SetUvRect({0.0f, 0.5f, 1.0f, 0.5f}); // only the upper half, stretched
    // The bottom now reads v = 0.5, between rows 49 and 50: (0.495 + 0.505) / 2 = 0.5.
    EXPECT_NEAR(raw->SampleAt({0.0f, -500.0f}).a, 0.5f, 1e-5f);
    raw->SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    EXPECT_NEAR(raw->SampleAt({0.0f, -500.0f}).a, 0.25f, 1e-5f);
    raw->SetTexture(std::string("named"));
    EXPECT_EQ(raw->generatedTexture(), nullptr);
}
