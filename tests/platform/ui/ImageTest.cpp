/*
 * Checks the Image settings and the geometry worked out from them: fill amount and origin, aspect,
 * sliced borders and filled shapes. Tests set properties and read the resulting rectangles or ask
 * about single points, so nothing is rendered. Rectangles are local to the pivot, which is why
 * many coordinates are negative. Values that cannot be used are expected to leave the old setting
 * in place and log an error.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UITestScene.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"

using namespace Platform;
using UITest::Near;

TEST(ImageTest, FillAmountIsClampedToTheUnitRange)
{
    UITest::Scene ui;
    auto* image = ui.Add("Bar")->gameObject().AddComponent<Image>();
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    // Infinities have a clear nearest end and are clamped like other values out of range; NaN has
    // none and is refused below.
    const struct {
        float in, out;
    } cases[] = {{0.3f, 0.3f}, {-0.5f, 0.0f}, {1.7f, 1.0f}, {0.0f, 0.0f}, {INFINITY, 1.0f}, {-INFINITY, 0.0f}};
    for (const auto& c : cases) {
        image->SetFillAmount(c.in);
        EXPECT_FLOAT_EQ(image->fillAmount(), c.out) << "set to " << c.in;
    }
    LogCapture log;
    // A value strictly between 0 and 1, so that keeping it cannot be confused with clamping to
    // either end.
    image->SetFillAmount(0.4f);
    image->SetFillAmount(NAN);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.4f);
    EXPECT_TRUE(log.Contains(LogType::Error, "Image.fillAmount: NaN is not an amount; ignored."));
}

TEST(ImageTest, FillOriginBelongsToTheFillMethod)
{
    UITest::Scene ui;
    auto* image = ui.Add("Ring")->gameObject().AddComponent<Image>();
    EXPECT_EQ(image->fillMethod(), Image::FillMethod::Radial360);
    image->SetFillOrigin(static_cast<int>(Image::Origin360::Left));
    image->SetFillMethod(Image::FillMethod::Radial360);
    EXPECT_EQ(image->fillOrigin(), 3); // the same method keeps the origin
    // An origin index means something only together with its method, so changing the method resets
    // it to 0. The old 3 would not exist for Horizontal, which has just 0 and 1.
    image->SetFillMethod(Image::FillMethod::Horizontal);
    EXPECT_EQ(image->fillOrigin(), 0);

    LogCapture log;
    image->SetFillOrigin(2);
    EXPECT_EQ(image->fillOrigin(), 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "Image.fillOrigin: 2 is not an origin of fill method Horizontal; ignored."));
}

TEST(ImageTest, SpriteSizeGivesTheAspectAndThePreservedRect)
{
    UITest::Scene ui;
    auto* rt = ui.Add("Picture");
    rt->SetSizeDelta({200, 200});
    rt->SetPivot({0.5f, 0.0f});
    auto* image = rt->gameObject().AddComponent<Image>();
    EXPECT_FALSE(image->hasSprite());
    image->SetSprite("banner", 400, 100);
    EXPECT_FLOAT_EQ(image->spriteAspect(), 4.0f);
    EXPECT_TRUE(Near(image->drawnRect(), rt->rect())); // preserveAspect off

    image->SetPreserveAspect(true);
    // The 200 units of width at aspect 4 leave a height of 200 / 4 = 50. The spare height is
    // shared out by the pivot; with pivot y at 0 all of it lies above the picture.
    EXPECT_TRUE(Near(image->drawnRect(), {-100, 0, 200, 50})); // bottom pivot keeps it on the bottom edge
    // A sliced image stretches to its whole rectangle, so the aspect setting, still on, no longer
    // matters.
    image->SetType(Image::Type::Sliced);
    EXPECT_TRUE(Near(image->drawnRect(), rt->rect()));

    LogCapture log;
    image->SetSprite("broken", 0, 10);
    EXPECT_EQ(image->sprite(), "banner");
    EXPECT_TRUE(log.Contains(LogType::Error, "Image.SetSprite: picture \"broken\" has size 0x10; sizes must be positive. Sprite unchanged."));
    image->SetSprite("");
    EXPECT_FALSE(image->hasSprite());
}

TEST(ImageTest, SlicedBordersShrinkInProportionWhenTheyDoNotFit)
{
    UITest::Scene ui;
    RectTransform* rt = ui.Add("Panel");
    auto* image = rt->gameObject().AddComponent<Image>();
    image->SetType(Image::Type::Sliced);
    image->SetSpriteBorder({10.0f, 20.0f, 30.0f, 20.0f}); // left, bottom, right, top
    // The axes shrink separately. At 20 wide, 10 + 30 are scaled by 20 / 40 to 5 + 15, which
    // leaves a centre of width 0 at -10 + 5 = -5, while the vertical borders keep their 20. A
    // multiplier of 2 halves all four instead, so the centre grows to 200 - 5 - 15 = 180.
    const struct {
        Vector2 size;
        float multiplier;
        Vector4 borders;
        Rect centre; // pivot in the middle
    } cases[] = {
        {{200, 100}, 1.0f, {10, 20, 30, 20}, {-90, -30, 160, 60}},
        {{20, 100}, 1.0f, {5, 20, 15, 20}, {-5, -30, 0, 60}},    // 40 px of border in 20: halved
        {{200, 20}, 1.0f, {10, 10, 30, 10}, {-90, 0, 160, 0}},
        {{200, 100}, 2.0f, {5, 10, 15, 10}, {-95, -40, 180, 80}}, // twice the pixels per unit: thinner
    };
    for (const auto& c : cases) {
        rt->SetSizeDelta(c.size);
        image->SetPixelsPerUnitMultiplier(c.multiplier);
        const Vector4 b = image->adjustedBorders();
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(b[i], c.borders[i], 1e-4f) << c.size.x << "x" << c.size.y << " border " << i;
        EXPECT_TRUE(Near(image->slicedCenterRect(), c.centre)) << c.size.x << "x" << c.size.y;
    }
    LogCapture log;
    image->SetSpriteBorder({-1.0f, 0.0f, 0.0f, 0.0f});
    // The stored border is still the one first set: neither the fitting nor the multiplier of the
    // last row is written back to it.
    EXPECT_EQ(image->spriteBorder(), Vector4(10.0f, 20.0f, 30.0f, 20.0f));
    EXPECT_TRUE(log.Contains(LogType::Error, "Image.spriteBorder: (-1, 0, 0, 0) must be finite and 0 or more; ignored."));
}

TEST(ImageTest, FillShowsThePartItsMethodOriginAndAmountSay)
{
    UITest::Scene ui;
    RectTransform* rt = ui.Add("Ring");
    rt->SetSizeDelta({100.0f, 100.0f}); // local rect (-50, -50) to (50, 50)
    auto* image = rt->gameObject().AddComponent<Image>();
    image->SetType(Image::Type::Filled);
    using M = Image::FillMethod;
    const Vector2 left{-40, 0}, bottom{0, -40}, lowLeft{-40, -40}, upRight{40, 40};
    // Horizontal 0.3 fills 30 of 100 units, from -50 to -20, so -25 is inside and -15 is not. For
    // Radial360 from the bottom, the left point is a quarter turn away, so 0.2 misses it and 0.26
    // covers it. Radial180 turns about the middle of the bottom edge: (-40, 30) is about 63 of 180
    // degrees along and inside the half, (40, 30) about 117 and outside.
    const struct {
        M method;
        int origin;
        bool clockwise;
        float amount;
        Vector2 point;
        bool inside;
    } cases[] = {
        {M::Horizontal, 0, true, 0.3f, {-25, 0}, true},  {M::Horizontal, 0, true, 0.3f, {-15, 0}, false},
        {M::Horizontal, 1, true, 0.3f, {25, 0}, true},   {M::Horizontal, 1, true, 0.3f, {15, 0}, false},
        {M::Vertical, 0, true, 0.5f, bottom, true},      {M::Vertical, 1, true, 0.5f, bottom, false},
        // Radial360 from the bottom: clockwise the first quarter is the lower left.
        {M::Radial360, 0, true, 0.3f, lowLeft, true},    {M::Radial360, 0, true, 0.3f, {40, -40}, false},
        {M::Radial360, 0, false, 0.3f, {40, -40}, true}, {M::Radial360, 0, true, 0.2f, left, false},
        {M::Radial360, 0, true, 0.26f, left, true},      {M::Radial360, 2, true, 0.3f, upRight, true},
        {M::Radial360, 1, true, 0.3f, {40, -40}, true},  {M::Radial360, 0, true, 0.0f, lowLeft, false},
        // Radial180 from the bottom: a half disc, clockwise from the left over the top.
        {M::Radial180, 0, true, 0.5f, {-40, 30}, true},  {M::Radial180, 0, true, 0.5f, {40, 30}, false},
        {M::Radial180, 0, false, 0.5f, {40, 30}, true},
        // Radial90 from the bottom-left corner: clockwise from its left edge towards its bottom edge.
        {M::Radial90, 0, true, 0.5f, {-45, 40}, true},   {M::Radial90, 0, true, 0.5f, {40, -45}, false},
        {M::Radial90, 0, false, 0.5f, {40, -45}, true},  {M::Radial90, 2, true, 0.5f, {40, -45}, true},
        {M::Radial90, 2, true, 1.0f, lowLeft, true},
        // Outside the rectangle nothing is filled.
        {M::Horizontal, 0, true, 1.0f, {60, 0}, false},
    };
    for (const auto& c : cases) {
        // The method must be set before the origin: changing it resets the origin, and an origin
        // is checked against the method in force.
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        EXPECT_EQ(image->FillContains(c.point), c.inside)
            << "method " << static_cast<int>(c.method) << " origin " << c.origin << (c.clockwise ? " cw " : " ccw ") << c.amount
            << " at (" << c.point.x << ", " << c.point.y << ")";
    }
    image->SetFillMethod(M::Horizontal);
    image->SetFillOrigin(1);
    image->SetFillAmount(0.25f);
    // A quarter of the width, measured from the right edge at 50, covers x from 25 to 50 over the
    // full height.
    EXPECT_TRUE(Near(image->filledRect(), {25, -50, 25, 100}));
    image->SetType(Image::Type::Simple); // the fill only matters for Filled
    // This point is far from the filled quarter and counts as inside only because the type is now
    // Simple.
    EXPECT_TRUE(image->FillContains({-45, 0}));
}
