/*
 * Checks the fade and scale animations of pages: where they start and end, and when they call
 * back. The service updates pass 0 as scaled time and move the animations by the second, unscaled
 * value. A callback comes once, when an animation reaches its end; replacing, cancelling or hiding
 * it, or destroying its object, drops the callback.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenService.h"
#include "platform/tween/UIPageAnimations.h"
#include "platform/ui/CanvasGroup.h"

using namespace Platform;

// Pages animate while the game's time scale is 0 (a pause), so only unscaled time may move them.
TEST(UIPageAnimationsTest, FadeRunsOnUnscaledTimeAndReportsOnce)
{
    UITest::Scene ui;
    TweenService service;
    RectTransform* rt = ui.Add("Page");
    UIFadeAnimation fade(rt->gameObject());
    // The page was created without a group, so the animation has to add one itself.
    ASSERT_NE(fade.Group(), nullptr);
    EXPECT_EQ(rt->gameObject().GetComponent<CanvasGroup>(), fade.Group());

    fade.SetShown(false);
    int opened = 0;
    fade.Show(0.2f, [&] { ++opened; });
    service.Update(0.0f, 0.1f);
    EXPECT_NEAR(fade.Group()->alpha(), 0.5f, 1e-4f);
    service.Update(0.0f, 0.1f);
    EXPECT_FLOAT_EQ(fade.Group()->alpha(), 1.0f);
    EXPECT_EQ(opened, 1);

    // A fade replaced half-way never reports; SetShown cancels without a report.
    int closed = 0;
    fade.Hide(0.2f, [&] { ++closed; });
    service.Update(0.0f, 0.1f);
    fade.Show(0.2f, [&] { ++opened; });
    fade.SetShown(true);
    // Long enough for either fade to finish, had one survived.
    service.Update(0.0f, 0.5f);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(opened, 1);

    // A zero duration finishes inside the call, without waiting for an update.
    fade.Hide(0.0f, [&] { ++closed; });
    EXPECT_EQ(closed, 1);
    EXPECT_FLOAT_EQ(fade.Group()->alpha(), 0.0f);
}

TEST(UIPageAnimationsTest, ScalePopsInFromItsMultiplierAndHidesAtOnce)
{
    UITest::Scene ui;
    TweenService service;
    RectTransform* rt = ui.Add("Panel");
    Transform& t = rt->gameObject().transform();
    t.SetLocalScale(Vector3(2.0f));
    // The rest scale of 2 is taken here, so it has to be set beforehand. Showing starts at 2 * 1.1
    // = 2.2 and passes 2.1 halfway.
    UIScaleAnimation scale(t);

    scale.Hide();
    EXPECT_FALSE(rt->gameObject().activeSelf());
    bool done = false;
    scale.Show(1.1f, 0.4f, [&] { done = true; }, Ease::Linear);
    EXPECT_TRUE(rt->gameObject().activeSelf());
    EXPECT_NEAR(t.localScale().x, 2.2f, 1e-5f);
    service.Update(0.0f, 0.2f);
    EXPECT_NEAR(t.localScale().x, 2.1f, 1e-4f);
    service.Update(0.0f, 0.2f);
    EXPECT_FLOAT_EQ(t.localScale().x, 2.0f);
    EXPECT_TRUE(done);

    // Hidden mid-animation: back at rest scale, no report.
    done = false;
    scale.Show(1.1f, 0.4f, [&] { done = true; });
    service.Update(0.0f, 0.1f);
    scale.Hide();
    service.Update(0.0f, 1.0f);
    EXPECT_FALSE(done);
    EXPECT_FLOAT_EQ(t.localScale().x, 2.0f);
}

TEST(UIPageAnimationsTest, NoReportAfterTheObjectIsDestroyed)
{
    UITest::Scene ui;
    TweenService service;
    RectTransform* rt = ui.Add("Page");
    UIFadeAnimation fade(rt->gameObject());
    UIScaleAnimation scale(rt->gameObject().transform());
    int reports = 0;
    fade.Hide(0.2f, [&] { ++reports; });
    scale.Show(1.1f, 0.2f, [&] { ++reports; });
    Object::DestroyImmediate(&rt->gameObject());
    service.Update(0.0f, 1.0f);
    // On a live object a zero duration reports at once; here the calls must do nothing, although
    // the animation objects outlive their target.
    fade.Show(0.0f, [&] { ++reports; });
    scale.ShowImmediately();
    scale.Hide();
    EXPECT_EQ(reports, 0);
}
