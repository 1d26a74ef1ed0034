/*
 * Checks the layout arithmetic of a rect: anchors as fractions of the parent, offsets, pivot,
 * scale and rotation, and the conversion to canvas and screen units. The fixture gives each test a
 * fresh 800 x 600 scene, so the expected numbers can be worked out by hand from that size. Results
 * are read straight after the setters, with no engine tick in between. Local rects are measured
 * from the pivot, canvas rects from the lower-left corner of the canvas.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "UITestScene.h"
#include "platform/log/Log.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

using namespace Platform;
using UITest::Near;
using Edge = RectTransform::Edge;

namespace {

// A parent rect of 800 x 600 canvas units, the root canvas at scale 1.
class RectTransformTest : public ::testing::Test {
protected:
    UITest::Scene ui{800, 600};
};

} // namespace

TEST_F(RectTransformTest, RootCanvasRectIsTheWholeCanvasWhateverItsOwnValues)
{
    // The root canvas takes its size from the screen, so these values must have no effect. Its
    // local rect starts at (-400, -300) because it is measured from the centre.
    ui.root->SetSizeDelta({10, 10});
    ui.root->SetAnchoredPosition({50, 50});
    EXPECT_TRUE(Near(ui.root->rect(), {-400, -300, 800, 600}));
    EXPECT_TRUE(Near(ui.root->canvasRect(), {0, 0, 800, 600}));
    EXPECT_EQ(ui.root->parentRect(), nullptr);
    EXPECT_TRUE(Near(ui.root->parentSize(), {800, 600}));
}

TEST_F(RectTransformTest, StretchAnchorsFollowTheParentWithTheirOffsets)
{
    auto* panel = ui.Add("Panel");
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetOffsetMin({10, 20});
    panel->SetOffsetMax({-30, -40});
    // Left and bottom are the lower offsets, and the size is 800 - 30 - 10 = 760 by 600 - 40 - 20
    // = 540. The size delta is the upper offset minus the lower one: (-30 - 10, -40 - 20).
    EXPECT_TRUE(Near(panel->canvasRect(), {10, 20, 760, 540}));
    EXPECT_TRUE(Near(panel->sizeDelta(), {-40, -60}));

    // A child stretched over the middle half of the panel, and a resize from the top.
    auto* inner = ui.Add("Inner", panel);
    inner->SetAnchors({0.25f, 0.25f}, {0.75f, 0.75f});
    inner->SetSizeDelta({0, 0});
    // The lower-left corner is 10 + 0.25 * 760 = 200 and 20 + 0.25 * 540 = 155; half the panel's
    // size gives 380 x 270.
    EXPECT_TRUE(Near(inner->canvasRect(), {200, 155, 380, 270}));

    Screen::SetResolution(1000, 800);
    // The offsets stay as they are, so the panel grows by the full 200 units each way and the
    // inner rect by half of that.
    EXPECT_TRUE(Near(panel->canvasRect(), {10, 20, 960, 740}));
    EXPECT_TRUE(Near(inner->canvasRect(), {250, 205, 480, 370}));
}

TEST_F(RectTransformTest, PivotPlacesTheRectAroundTheAnchoredPosition)
{
    struct Case {
        Vector2 pivot;
        Rect local, canvas;
    };
    // Centre anchors, size 100 x 50, anchored position (10, 0): the pivot sits at (410, 300).
    const Case cases[] = {
        {{0.5f, 0.5f}, {-50, -25, 100, 50}, {360, 275, 100, 50}},
        {{0.0f, 0.0f}, {0, 0, 100, 50}, {410, 300, 100, 50}},
        {{1.0f, 1.0f}, {-100, -50, 100, 50}, {310, 250, 100, 50}},
        {{0.0f, 1.0f}, {0, -50, 100, 50}, {410, 250, 100, 50}},
    };
    auto* box = ui.Add("Box");
    box->SetSizeDelta({100, 50});
    box->SetAnchoredPosition({10, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pivot " << c.pivot.x << "," << c.pivot.y);
        // One box is reused, so a new pivot must leave the anchored position alone while the rect
        // shifts around that fixed point. With pivot (1, 1) it starts at 410 - 100 = 310 and 300 -
        // 50 = 250.
        box->SetPivot(c.pivot);
        EXPECT_TRUE(Near(box->rect(), c.local));
        EXPECT_TRUE(Near(box->canvasRect(), c.canvas));
        EXPECT_TRUE(Near(box->canvasPosition(), {410, 300}));
    }
}

TEST_F(RectTransformTest, OffsetSettersMoveOneCornerOnly)
{
    auto* box = ui.Add("Box");
    box->SetAnchors({0.2f, 0.1f}, {0.6f, 0.9f});
    box->SetPivot({0.25f, 0.75f});
    box->SetAnchoredPosition({5, 7});
    box->SetSizeDelta({30, -20});
    const auto before = box->GetWorldCorners();

    // Moving one corner has to change both the size delta and the anchored position, and the
    // off-centre pivot decides how the shift is shared. Corner 0 is the lower-left and corner 2
    // the upper-right.
    box->SetOffsetMin({1, 2});
    auto after = box->GetWorldCorners();
    EXPECT_TRUE(Near(after[0], {0.2f * 800 + 1, 0.1f * 600 + 2})); // lower-left = anchor + offset
    EXPECT_TRUE(Near(after[2], before[2]));                         // upper-right stays
    EXPECT_TRUE(Near(box->offsetMin(), {1, 2}));

    box->SetOffsetMax({-3, -4});
    const auto last = box->GetWorldCorners();
    EXPECT_TRUE(Near(last[2], {0.6f * 800 - 3, 0.9f * 600 - 4}));
    EXPECT_TRUE(Near(last[0], after[0]));
    EXPECT_TRUE(Near(box->offsetMax(), {-3, -4}));
    EXPECT_TRUE(Near(box->sizeDelta(), {-3 - 1, -4 - 2}));
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsKeepsTheAnchors)
{
    auto* bar = ui.Add("Bar");
    bar->SetAnchors({0.25f, 0}, {0.75f, 1});
    bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 50);
    EXPECT_TRUE(Near(bar->rect().size(), {300, 50}));
    // The anchors span 0.5 * 800 = 400 by the full 600, and the size delta is what has to be added
    // to that span to reach the requested size.
    EXPECT_TRUE(Near(bar->sizeDelta(), {300 - 400, 50 - 600}));
    EXPECT_TRUE(Near(bar->anchorMin(), {0.25f, 0}));
    EXPECT_TRUE(Near(bar->anchorMax(), {0.75f, 1}));
}

TEST_F(RectTransformTest, InsetAndSizeFromEachParentEdge)
{
    struct Case {
        Edge edge;
        float anchor;
        float start, length; // along the edge's axis, in canvas units
    };
    // Left and bottom count the inset from the start of the axis. Right and top count it back from
    // the far side, so the right case starts at 800 - 10 - 50 = 740.
    const Case cases[] = {
        {Edge::Left, 0, 10, 50},
        {Edge::Right, 1, 800 - 10 - 50, 50},
        {Edge::Bottom, 0, 10, 50},
        {Edge::Top, 1, 600 - 10 - 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.edge));
        auto* box = ui.Add("Box");
        box->SetPivot({0.3f, 0.6f}); // an off-centre pivot must not shift the result
        box->SetInsetAndSizeFromParentEdge(c.edge, 10, 50);
        const int axis = (c.edge == Edge::Left || c.edge == Edge::Right) ? 0 : 1;
        const Rect r = box->canvasRect();
        EXPECT_NEAR(axis == 0 ? r.x : r.y, c.start, 1e-3f);
        EXPECT_NEAR(axis == 0 ? r.width : r.height, c.length, 1e-3f);
        EXPECT_FLOAT_EQ(box->anchorMin()[axis], c.anchor);
        EXPECT_FLOAT_EQ(box->anchorMax()[axis], c.anchor);
    }
}

TEST_F(RectTransformTest, TransformScaleAndRotationActAboutThePivot)
{
    auto* panel = ui.Add("Panel");
    panel->SetPivot({0, 0});
    panel->SetSizeDelta({200, 100});
    panel->SetAnchoredPosition({50, 0}); // the offset itself is not scaled
    panel->transform().SetLocalScale({2, 2, 1});
    EXPECT_TRUE(Near(panel->canvasRect(), {450, 300, 400, 200}));

    auto* inner = ui.Add("Inner", panel);
    inner->Stretch();
    inner->SetOffsetMin({10, 10});
    inner->SetOffsetMax({-10, -10});
    // The insets are in the panel's own units, so its scale doubles them too: 450 + 2 * 10 = 470,
    // and the width is 2 * (200 - 20) = 360.
    EXPECT_TRUE(Near(inner->canvasRect(), {470, 320, 360, 160}));

    auto* turned = ui.Add("Turned");
    turned->SetSizeDelta({100, 50});
    turned->transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), Vector3(0, 0, 1)));
    // A quarter turn about the central pivot swaps the sides, so the 100 x 50 box covers 50 x 100
    // around (400, 300).
    EXPECT_TRUE(Near(turned->canvasRect(), {375, 250, 50, 100}));
    EXPECT_TRUE(Near(turned->canvasPosition(), {400, 300}));
}

TEST_F(RectTransformTest, ScreenSpaceUsesTheScaleFactor)
{
    ui.root->gameObject().AddComponent<CanvasScaler>()->SetScaleFactor(2.0f); // canvas is 400 x 300
    auto* box = ui.Add("Box");
    box->SetInsetAndSizeFromParentEdge(Edge::Left, 10, 100);
    box->SetInsetAndSizeFromParentEdge(Edge::Bottom, 20, 50);
    EXPECT_TRUE(Near(box->canvasRect(), {10, 20, 100, 50}));
    EXPECT_TRUE(Near(box->screenRect(), {20, 40, 200, 100}));
    EXPECT_TRUE(box->ContainsScreenPoint({25, 45}));
    // This point lies inside the box in canvas units but left of its screen edge at 20, so it
    // catches a hit test made without the scale factor.
    EXPECT_FALSE(box->ContainsScreenPoint({15, 45}));

    // Placing by a screen point under a scaled parent lands the pivot exactly there.
    auto* parent = ui.Add("Parent");
    parent->transform().SetLocalScale({0.5f, 0.5f, 1});
    auto* child = ui.Add("Child", parent);
    child->SetScreenPosition({300, 200});
    EXPECT_TRUE(Near(child->screenPosition(), {300, 200}));
    EXPECT_TRUE(Near(child->canvasPosition(), {150, 100}));
}

TEST_F(RectTransformTest, NonFiniteValuesAreRefusedWithAMessage)
{
    auto* box = ui.Add("Box");
    box->SetAnchorMin({0.1f, 0.2f});
    LogCapture log;
    box->SetAnchorMin({NAN, 0});
    box->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, INFINITY);
    EXPECT_TRUE(log.Contains(LogType::Error, "RectTransform.anchorMin: (nan, 0) is not a finite value; ignored."));
    EXPECT_TRUE(log.Contains(LogType::Error, "RectTransform.SetSizeWithCurrentAnchors: inf is not a finite size; ignored."));
    // The vector is refused as a whole, so the finite 0 for y is not stored either.
    EXPECT_TRUE(Near(box->anchorMin(), {0.1f, 0.2f}));
    EXPECT_TRUE(Near(box->sizeDelta(), {100, 100}));
}

TEST_F(RectTransformTest, PlainObjectsInBetweenAreTransparent)
{
    auto* panel = ui.Add("Panel");
    panel->SetSizeDelta({200, 100});
    auto* plain = GameObject::Create("Plain", &panel->transform());
    plain->transform().SetLocalScale({3, 3, 1}); // not a UI object: takes no part in the layout
    auto* child = RectTransform::Create("Child", &plain->transform());
    child->Stretch();
    EXPECT_EQ(child->parentRect(), panel);
    EXPECT_TRUE(Near(child->canvasRect(), {300, 250, 200, 100}));
}
