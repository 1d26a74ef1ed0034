/*
 * Checks that a rect is resized to a given width-to-height ratio, either against its parent or
 * from one of its own sides. Each test builds a scene of a known screen size, adds a fitter to a
 * rect and compares the resulting size. Changes made through the fitter's setters must show at
 * once, while a new screen size shows only after the next engine tick.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "platform/log/Log.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Image.h"

using namespace Platform;
using UITest::Near;
using Mode = AspectRatioFitter::AspectMode;

TEST(AspectRatioFitterTest, EnvelopeAndFitForWideAndTallPictures)
{
    struct Case {
        const char* what;
        int w, h;
        float pictureW, pictureH;
        Mode mode;
        Vector2 size;
    };
    // Ratio 2 over 1080x1920: covering needs the full height, so 1920 * 2 = 3840 wide; fitting is
    // held by the width, so 1080 / 2 = 540 high. The tall rows mirror this with ratio 0.5.
    const Case cases[] = {
        {"wide picture covers a portrait screen", 1080, 1920, 2048, 1024, Mode::EnvelopeParent, {3840, 1920}},
        {"tall picture covers a landscape screen", 1920, 1080, 1024, 2048, Mode::EnvelopeParent, {1920, 3840}},
        {"wide picture fits a portrait screen", 1080, 1920, 2048, 1024, Mode::FitInParent, {1080, 540}},
        {"tall picture fits a landscape screen", 1920, 1080, 1024, 2048, Mode::FitInParent, {540, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UITest::Scene ui(c.w, c.h);
        auto* background = ui.Add("Background");
        auto* image = background->gameObject().AddComponent<Image>();
        image->SetSprite("background", c.pictureW, c.pictureH);
        image->SetPreserveAspect(false);
        auto* fitter = background->gameObject().AddComponent<AspectRatioFitter>();
        fitter->SetAspectMode(c.mode);
        fitter->SetAspectRatio(image->spriteAspect());

        const Rect r = background->canvasRect();
        EXPECT_TRUE(Near(r.size(), c.size));
        EXPECT_TRUE(Near(r.position() + r.size() * 0.5f, Vector2(c.w, c.h) * 0.5f)); // centred
    }
}

TEST(AspectRatioFitterTest, FollowsTheParentInLateUpdate)
{
    UITest::Scene ui(1080, 1920);
    auto* background = ui.Add("Background");
    auto* fitter = background->gameObject().AddComponent<AspectRatioFitter>();
    fitter->SetAspectRatio(2.0f);
    fitter->SetAspectMode(Mode::EnvelopeParent);
    EXPECT_TRUE(Near(background->rect().size(), {3840, 1920}));

    // Covering 4000x1000 at ratio 2 goes by the width: 4000 / 2 = 2000 high.
    Screen::SetResolution(4000, 1000);
    EXPECT_FALSE(Near(background->rect().size(), {4000, 2000})); // until the frame's late update
    ui.engine.Tick(1.0 / 60);
    EXPECT_TRUE(Near(background->rect().size(), {4000, 2000}));
    // A second tick must not change a size that already fits.
    ui.engine.Tick(1.0 / 60);
    EXPECT_TRUE(Near(background->rect().size(), {4000, 2000}));

    LogCapture log;
    fitter->SetAspectRatio(0.0f);
    EXPECT_FLOAT_EQ(fitter->aspectRatio(), 2.0f);
    EXPECT_TRUE(log.Contains(LogType::Error, "AspectRatioFitter.aspectRatio: 0 must be positive and finite; ignored."));
}

TEST(AspectRatioFitterTest, OneSideControlsTheOther)
{
    UITest::Scene ui(800, 600);
    auto* box = ui.Add("Box");
    box->SetSizeDelta({300, 10});
    auto* fitter = box->gameObject().AddComponent<AspectRatioFitter>();
    fitter->SetAspectRatio(1.5f);
    fitter->SetAspectMode(Mode::WidthControlsHeight);
    EXPECT_TRUE(Near(box->rect().size(), {300, 200}));

    // The width of 90 is overwritten: 200 * 1.5 = 300.
    box->SetSizeDelta({90, 200});
    fitter->SetAspectMode(Mode::HeightControlsWidth);
    EXPECT_TRUE(Near(box->rect().size(), {300, 200}));

    // With stretched anchors the controlling side comes from the parent.
    box->SetAnchors({0, 0}, {1, 0});
    // The parent is 800 wide, so the width is 800 - 200 = 600 and the height 600 / 1.5 = 400.
    box->SetSizeDelta({-200, 0});
    fitter->SetAspectMode(Mode::WidthControlsHeight);
    EXPECT_TRUE(Near(box->rect().size(), {600, 400}));
}
