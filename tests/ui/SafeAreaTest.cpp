/*
 * Checks how page content is fitted to the safe area of the screen and how a nested canvas follows
 * its page. Showing a page fits its safe area elements by moving their anchors to fractions of the
 * screen, and the adapter's static calls then add insets or refit. Expected anchors are written as
 * pixels over screen size, so the arithmetic stays visible. The linked canvas test uses the same
 * root but no safe area.
 */
#include <gtest/gtest.h>
#include <cmath>

#include "PageFixtures.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "startup/LogManager.h"
#include "ui/SafeAreaAdapter.h"
#include "ui/SafeAreaElement.h"
#include "ui/UIPageLinkedCanvas.h"

using namespace Kestova;
using namespace Platform;
using namespace PagesTest;

namespace {

::testing::AssertionResult Anchors(const RectTransform* rt, Vector2 min, Vector2 max)
{
    // The anchors are quotients in single precision, so exact comparison would be too strict; 1e-5
    // is about 0.02 px on a 2400 px side.
    const float tolerance = 1e-5f;
    const Vector2 a = rt->anchorMin(), b = rt->anchorMax();
    if (std::abs(a.x - min.x) < tolerance && std::abs(a.y - min.y) < tolerance && std::abs(b.x - max.x) < tolerance &&
        std::abs(b.y - max.y) < tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "anchors (" << a.x << ", " << a.y << ")-(" << b.x << ", " << b.y << ")";
}

// A notched phone: 1080 x 2400 with 100 px taken at the bottom and 132 px (the notch) at the top.
struct NotchedPhone : UIRoot {
    RectTransform* content = nullptr;
    NotchedPhone() : UIRoot(1080, 2400)
    {
        // The rectangle is position and size: it starts at 100 and is 2168 high, so it ends at
        // 2268, which leaves 132 of the 2400 px at the top.
        Screen::SetSafeArea(Rect{0.0f, 100.0f, 1080.0f, 2168.0f});
        auto* home = AddPage<HomePage>("Home");
        content = RectTransform::Create("SafeContent", &home->gameObject().transform());
        content->Stretch();
        content->gameObject().AddComponent<SafeAreaElement>();
        // The element has to be in place by now, because this prepares the page and what lies
        // under it.
        Start();
        // Lets ShowPage complete within the call, so no test here has to finish an animation.
        home->instant = true;
    }
};

} // namespace

TEST(SafeAreaAdapter, FitsPageContentToANotchedScreen)
{
    NotchedPhone phone;
    EXPECT_TRUE(Anchors(phone.content, {0.0f, 0.0f}, {1.0f, 1.0f})); // waits for its page
    UIController::ShowPage<HomePage>();
    EXPECT_TRUE(Anchors(phone.content, {0.0f, 100.0f / 2400.0f}, {1.0f, 2268.0f / 2400.0f}));
    EXPECT_FLOAT_EQ(UIController::ScaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(SafeAreaAdapter::GetBottomOffset(), 100.0f); // canvas units at scale 1
    EXPECT_FLOAT_EQ(SafeAreaAdapter::GetTopOffset(), 132.0f);
    // The fitted rectangle really sits inside the safe area on the screen.
    const Rect r = phone.content->screenRect();
    EXPECT_NEAR(r.y, 100.0f, 1e-2f);
    EXPECT_NEAR(r.y + r.height, 2268.0f, 1e-2f);

    // Extra insets add up by key, and removing one restores the rest.
    SafeAreaAdapter::SetOffset("banner", 150.0f, 0.0f);
    SafeAreaAdapter::SetOffset("header", 0.0f, 68.0f);
    // The bottom is 100 + 150 = 250 and the top is 2268 - 68 = 2200. Each SetOffset call refits
    // the content without a separate Refresh.
    EXPECT_TRUE(Anchors(phone.content, {0.0f, 250.0f / 2400.0f}, {1.0f, 2200.0f / 2400.0f}));
    EXPECT_FLOAT_EQ(SafeAreaAdapter::GetBottomOffset(), 250.0f);
    SafeAreaAdapter::RemoveOffset("banner");
    // The header's 68 px stay in force, so just the bottom edge moves back.
    EXPECT_TRUE(Anchors(phone.content, {0.0f, 100.0f / 2400.0f}, {1.0f, 2200.0f / 2400.0f}));

    // A landscape notch on the left.
    Screen::SetResolution(2400, 1080);
    Screen::SetSafeArea(Rect{132.0f, 0.0f, 2268.0f, 1080.0f});
    // Dropping the last inset also refits the content, this time to the new screen.
    SafeAreaAdapter::RemoveOffset("header");
    // The area runs from 132 to 132 + 2268 = 2400, so the right edge keeps anchor 1.
    EXPECT_TRUE(Anchors(phone.content, {132.0f / 2400.0f, 0.0f}, {1.0f, 1.0f}));
}

TEST(SafeAreaAdapter, RefreshesOnlyOnChangeUnlessForced)
{
    NotchedPhone phone;
    UIController::ShowPage<HomePage>();
    phone.content->Stretch(); // moved by hand: an unchanged screen does not undo it
    SafeAreaAdapter::Refresh();
    EXPECT_TRUE(Anchors(phone.content, {0.0f, 0.0f}, {1.0f, 1.0f}));
    // Forcing skips the comparison with the last screen state and overwrites the anchors set by
    // hand.
    SafeAreaAdapter::Refresh(true);
    EXPECT_TRUE(Anchors(phone.content, {0.0f, 100.0f / 2400.0f}, {1.0f, 2268.0f / 2400.0f}));

    // A changed safe area is enough for the plain Refresh below. The bottom inset is now 0 and the
    // top is 2300 of 2400.
    Screen::SetSafeArea(Rect{0.0f, 0.0f, 1080.0f, 2300.0f});
    SafeAreaAdapter::Refresh();
    EXPECT_TRUE(Anchors(phone.content, {0.0f, 0.0f}, {1.0f, 2300.0f / 2400.0f}));

    // Deactivated content is no longer fitted; destroyed content is dropped.
    phone.content->gameObject().SetActive(false);
    SafeAreaAdapter::Refresh(true);
    // Inactive content is out of the register by the end of the forced pass.
    EXPECT_FALSE(SafeAreaAdapter::Instance()->IsRegistered(phone.content));
}

TEST(SafeAreaAdapter, InsetsPastTheScreenChangeNothing)
{
    NotchedPhone phone;
    UIController::ShowPage<HomePage>();
    // 2268 - 3000 is -732, which leaves no valid rectangle. The earlier anchors and both reported
    // offsets are kept as they were.
    SafeAreaAdapter::SetOffset("huge", 0.0f, 3000.0f); // the top would come out below zero
    EXPECT_TRUE(Anchors(phone.content, {0.0f, 100.0f / 2400.0f}, {1.0f, 2268.0f / 2400.0f}));
    EXPECT_FLOAT_EQ(SafeAreaAdapter::GetTopOffset(), 132.0f);
    EXPECT_FLOAT_EQ(SafeAreaAdapter::GetBottomOffset(), 100.0f);
}

TEST(SafeAreaAdapter, WithoutAnAdapterWarnsAndReadsZero)
{
    Engine engine;
    LogManager::Capture log;
    SafeAreaAdapter::SetOffset("banner", 1.0f, 2.0f);
    SafeAreaAdapter::Refresh(true);
    EXPECT_EQ(SafeAreaAdapter::GetTopOffset(), 0.0f);
    EXPECT_EQ(SafeAreaAdapter::GetBottomOffset(), 0.0f);
    // One warning for each of the four calls, the two getters included; these still return 0.
    EXPECT_EQ(log.Count(LogLevel::Warning, SafeAreaAdapter::NotInitializedWarning), 4);
}

TEST(UIPageLinkedCanvas, FollowsItsPage)
{
    UIRoot ui;
    auto* home = ui.AddPage<HomePage>("Home");
    RectTransform* nested = RectTransform::Create("Overlay", &home->gameObject().transform());
    auto* nestedCanvas = nested->gameObject().AddComponent<Canvas>();
    nestedCanvas->SetOverrideSorting(true);
    auto* linked = nested->gameObject().AddComponent<UIPageLinkedCanvas>();
    ui.Start();
    // The test never assigns parentCanvas; the component finds the canvas of the page above it.
    EXPECT_EQ(linked->parentCanvas.Get(), home->Canvas());

    home->instant = true;
    UIController::ShowPage(home);
    EXPECT_TRUE(nestedCanvas->enabled());
    UIController::HidePage(home);
    EXPECT_FALSE(nestedCanvas->enabled());
    // The raycaster is switched off with the canvas, so hidden content takes no input. The test
    // itself adds none.
    EXPECT_FALSE(nested->gameObject().GetComponent<GraphicRaycaster>()->enabled());

    // Re-activated while its page is hidden, it stays off.
    nested->gameObject().SetActive(false);
    // Switched on by hand while inactive, so the last check can pass only if re-activation turns
    // the canvas off again.
    nestedCanvas->SetEnabled(true);
    nested->gameObject().SetActive(true);
    EXPECT_FALSE(nestedCanvas->enabled());
}
