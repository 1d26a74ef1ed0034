/*
 * Checks how a CanvasScaler turns the screen size into the scale factor of the canvas it sits on.
 * Each test builds its own scene, adds the scaler to the root object and reads the outcome back
 * through the canvas, so a setter that stored its value without passing it on would be caught. The
 * canvas size follows from the factor: screen pixels divided by scale. The later tests change the
 * screen, the enabled state or the settings on a live scaler, so the order of their steps matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UITestScene.h"
#include "platform/core/Screen.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

using namespace Platform;
using UITest::Near;
using Mode = CanvasScaler::ScreenMatchMode;

TEST(CanvasScalerTest, ScaleWithScreenSizeOnATableOfScreens)
{
    struct Case {
        const char* what;
        int w, h;
        Vector2 reference;
        Mode mode;
        float match;
        float expected;
    };
    // Match 0 uses the width ratio and match 1 the height ratio; values between blend them
    // geometrically. For 1600x300 against 800x600 the ratios are 2 and 0.5: halfway gives sqrt(2 *
    // 0.5) = 1, and a quarter gives 2^0.75 * 0.5^0.25 = sqrt(2), where a plain average would give
    // 1.625. Expand takes the smaller ratio, Shrink the larger.
    const Case cases[] = {
        {"portrait at reference, width", 1080, 1920, {1080, 1920}, Mode::MatchWidthOrHeight, 0.0f, 1.0f},
        {"portrait at reference, height", 1080, 1920, {1080, 1920}, Mode::MatchWidthOrHeight, 1.0f, 1.0f},
        {"taller phone, width", 1080, 2400, {1080, 1920}, Mode::MatchWidthOrHeight, 0.0f, 1.0f},
        {"taller phone, height", 1080, 2400, {1080, 1920}, Mode::MatchWidthOrHeight, 1.0f, 1.25f},
        {"tablet, height", 1536, 2048, {1080, 1920}, Mode::MatchWidthOrHeight, 1.0f, 2048.0f / 1920.0f},
        {"landscape, width", 1920, 1080, {1080, 1920}, Mode::MatchWidthOrHeight, 0.0f, 1920.0f / 1080.0f},
        {"landscape, height", 1920, 1080, {1080, 1920}, Mode::MatchWidthOrHeight, 1.0f, 0.5625f},
        {"landscape, halfway", 1920, 1080, {1080, 1920}, Mode::MatchWidthOrHeight, 0.5f, 1.0f},
        {"2x wide, 1/2 tall, halfway", 1600, 300, {800, 600}, Mode::MatchWidthOrHeight, 0.5f, 1.0f},
        {"2x wide, 1/2 tall, a quarter", 1600, 300, {800, 600}, Mode::MatchWidthOrHeight, 0.25f, std::sqrt(2.0f)},
        {"2x wide, 1/2 tall, expand", 1600, 300, {800, 600}, Mode::Expand, 0.0f, 0.5f},
        {"2x wide, 1/2 tall, shrink", 1600, 300, {800, 600}, Mode::Shrink, 0.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UITest::Scene ui(c.w, c.h);
        auto* scaler = ui.root->gameObject().AddComponent<CanvasScaler>();
        scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution(c.reference);
        scaler->SetScreenMatchMode(c.mode);
        scaler->SetMatchWidthOrHeight(c.match);

        EXPECT_NEAR(ui.canvas->scaleFactor(), c.expected, 1e-4f);
        // For the taller phone matched by height, 1080x2400 at 1.25 gives a canvas of 864x1920
        // units. The tolerance is wider here because sizes run into the thousands.
        EXPECT_TRUE(Near(ui.canvas->size(), Vector2(c.w, c.h) / c.expected, 0.05f));
        EXPECT_NEAR(scaler->ComputeScaleFactor(Vector2(c.w, c.h)), c.expected, 1e-4f);
    }
}

TEST(CanvasScalerTest, FollowsTheScreenAndResetsTheCanvasWhenDisabled)
{
    UITest::Scene ui(1080, 1920);
    auto* panel = ui.Add("Panel");
    panel->Stretch();
    auto* scaler = ui.root->gameObject().AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), 1.0f);

    Screen::SetResolution(2160, 3840);
    EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), 2.0f);
    // The stretched panel keeps its size in canvas units while its pixel size doubles, so a layout
    // made for the reference resolution still fits.
    EXPECT_TRUE(Near(panel->canvasRect(), {0, 0, 1080, 1920}));
    EXPECT_TRUE(Near(panel->screenRect(), {0, 0, 2160, 3840}));

    scaler->SetEnabled(false);
    EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), 1.0f);
    Screen::SetResolution(1080, 1920); // no longer listening
    EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), 1.0f);
    // The size changes while the scaler is disabled, so enabling it has to read the current screen
    // itself: 2160 / 1080 = 2 without another resize.
    Screen::SetResolution(2160, 3840);
    scaler->SetEnabled(true);
    EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), 2.0f);
}

TEST(CanvasScalerTest, ConstantPixelSizeAndGuardedSettings)
{
    UITest::Scene ui(800, 600);
    auto* scaler = ui.root->gameObject().AddComponent<CanvasScaler>();
    EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), 1.0f); // the default mode and factor
    scaler->SetScaleFactor(2.0f);
    EXPECT_TRUE(Near(ui.canvas->size(), {400, 300}));
    // Zero is raised to a small positive factor, since the canvas size is found by dividing by it.
    scaler->SetScaleFactor(0.0f);
    EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), 0.01f);

    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({0, 600}); // kept off zero: the ratio stays finite
    EXPECT_GT(scaler->referenceResolution().x, 0.0f);
    EXPECT_TRUE(std::isfinite(ui.canvas->scaleFactor()));

    LogCapture log;
    scaler->SetReferenceResolution({-800, 600});
    scaler->SetMatchWidthOrHeight(NAN);
    EXPECT_TRUE(log.Contains(LogType::Error, "CanvasScaler.referenceResolution: (-800, 600) must be positive and finite; ignored."));
    EXPECT_TRUE(log.Contains(LogType::Error, "CanvasScaler.matchWidthOrHeight: nan is not a finite value; ignored."));
    EXPECT_FLOAT_EQ(scaler->referenceResolution().y, 600.0f);
    // A finite value out of range is clamped, unlike the NaN above, which is refused and logged.
    scaler->SetMatchWidthOrHeight(3.0f);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 1.0f);
}

TEST(CanvasScalerTest, NestedCanvasIsLeftToItsRoot)
{
    UITest::Scene ui(800, 600);
    ui.root->gameObject().AddComponent<CanvasScaler>()->SetScaleFactor(2.0f);
    auto* page = ui.Add("Page");
    page->Stretch();
    auto* nested = page->gameObject().AddComponent<Canvas>();
    auto* nestedScaler = page->gameObject().AddComponent<CanvasScaler>();
    // The 4 has no effect on the nested canvas, which keeps the root's factor of 2 and, stretched
    // over the root, its 800 / 2 by 600 / 2 units.
    nestedScaler->SetScaleFactor(4.0f);
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_FLOAT_EQ(nested->scaleFactor(), 2.0f);
    EXPECT_TRUE(Near(nested->size(), {400, 300}));
}
