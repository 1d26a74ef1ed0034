#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "LaunchFixture.h"
#include "platform/math/QuaternionMath.h"

using namespace Platform;
using namespace Kestova;

namespace {

struct RopeTest : LaunchTest::World {
    RopeTest() : sling(MakeSlingshot()) {}

    // Largest distance between the band's points and its goals.
    float GoalError() const
    {
        float worst = 0.0f;
        const auto points = sling->RopePoints();
        const auto goals = sling->RopeGoals();
        for (std::size_t i = 0; i < points.size(); ++i)
            worst = std::max(worst, glm::length(points[i] - goals[i]));
        return worst;
    }
    // Largest distance of the band's points from the straight line between the anchors.
    float DistanceFromStraight() const
    {
        float worst = 0.0f;
        const Vector3 left = sling->leftRopeAnchor->position();
        const Vector3 right = sling->rightRopeAnchor->position();
        const Vector3 along = glm::normalize(right - left);
        for (const Vector3& p : sling->RopePoints()) {
            const Vector3 off = (p - left) - along * glm::dot(p - left, along);
            worst = std::max(worst, glm::length(off));
        }
        return worst;
    }
    Vector3 Middle() const { return sling->RopePoints()[sling->RopePoints().size() / 2]; }

    SlingshotLauncher* sling;
};

TEST(RopePoint, TheArcRunsFromTheLeftSideThroughThePointToTheRightSide)
{
    struct Case {
        Quaternion rotation;
        float t;
        Vector3 expected;
    };
    const Quaternion turned = QuaternionMath::Euler(0.0f, 90.0f, 0.0f); // forward is +X
    const Case cases[] = {
        {QuaternionMath::Identity(), 0.0f, {-2.0f, 0.0f, 2.0f}},
        {QuaternionMath::Identity(), 0.5f, {0.0f, 0.0f, 0.0f}},
        {QuaternionMath::Identity(), 1.0f, {2.0f, 0.0f, 2.0f}},
        {QuaternionMath::Identity(), 0.25f, {-std::sqrt(2.0f), 0.0f, 2.0f - std::sqrt(2.0f)}},
        {turned, 0.0f, {2.0f, 0.0f, 2.0f}},
        {turned, 1.0f, {2.0f, 0.0f, -2.0f}},
    };
    for (const Case& c : cases) {
        const Vector3 p = RopePointBehavior::GetArcPoint({0.0f, 0.0f, 0.0f}, c.rotation, 2.0f, c.t);
        EXPECT_LT(glm::length(p - c.expected), 1e-5f) << "t " << c.t << " got " << p.x << " " << p.y << " " << p.z;
    }
}

TEST_F(RopeTest, TheBandIsSizedByTheRopePointAndKeepsItsArraysForASameCount)
{
    EXPECT_EQ(sling->RopePointCount(), 23);
    EXPECT_EQ(sling->rope->positionCount(), 23);

    sling->Load(MakeRopePoint(16));
    EXPECT_EQ(sling->RopePointCount(), 29);
    EXPECT_EQ(sling->RopePoints().size(), 29u);
    EXPECT_EQ(sling->RopeVelocities().size(), 29u);
    EXPECT_EQ(sling->rope->positionCount(), 29);
    Frames(1);
    const Vector3* points = sling->RopePoints().data();
    const Vector3* drawn = sling->rope->GetPositions().data();

    // Aiming, releasing and loading again a point of the same size reuse everything.
    for (int i = 0; i < 60; ++i) {
        sling->SetAim(i / 60.0f, i / 60.0f, 0.0f);
        Frames(1);
    }
    sling->Release();
    Frames(30);
    sling->Load(MakeRopePoint(16));
    sling->RebuildRope();
    Frames(30);
    EXPECT_EQ(sling->RopePoints().data(), points);
    EXPECT_EQ(sling->rope->GetPositions().data(), drawn);
    EXPECT_EQ(sling->rope->positionCount(), 29);
    const auto shown = sling->rope->GetPositions();
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), sling->RopePoints().begin()));
}

TEST_F(RopeTest, ALoadedBandWrapsTheRopePointAndLiesOnItsGoalWhenPulled)
{
    RopePointBehavior* point = MakeRopePoint();
    sling->Load(point);
    sling->SetAim(1.0f, 1.0f, 0.0f);
    Frames(10);
    const auto goals = sling->RopeGoals();
    EXPECT_EQ(goals.front(), sling->leftRopeAnchor->position());
    EXPECT_EQ(goals.back(), sling->rightRopeAnchor->position());
    EXPECT_LT(glm::length(goals[6 + 5] - point->transform().position()), 1e-5f); // the arc's middle
    EXPECT_LT(GoalError(), 1e-4f); // full tension follows the goal shape

    // Slack: the wrapped arc stays pinned to the rope point while the free sides hang off their goal.
    sling->SetAim(0.1f, 0.1f, 0.0f);
    point->transform().SetPosition({0.0f, 1.0f, -0.5f});
    Frames(5);
    float arcError = 0.0f, sideError = 0.0f;
    for (int i = 0; i < sling->RopePointCount(); ++i) {
        const float error = glm::length(sling->RopePoints()[i] - goals[i]);
        float& worst = (i >= 6 && i <= 16) ? arcError : sideError;
        worst = std::max(worst, error);
    }
    EXPECT_LT(arcError, 1e-5f);
    EXPECT_GT(sideError, 1e-3f);
}

TEST_F(RopeTest, AJumpOfTheLauncherReseedsTheBandWhileASmallMoveIsSimulated)
{
    Frames(1);
    EXPECT_TRUE(sling->IsRopeSimulated());
    EXPECT_LT(GoalError(), 1e-6f);
    Frames(30);

    sling->transform().SetPosition({0.5f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_GT(GoalError(), 0.3f); // the free middle lags behind its pinned ends

    sling->transform().SetPosition({6.0f, 0.0f, 3.0f});
    Frames(1);
    EXPECT_LT(GoalError(), 1e-6f);
    for (const Vector3& v : sling->RopeVelocities())
        EXPECT_EQ(v, Vector3(0.0f));
}

TEST_F(RopeTest, AfterReleaseTheBandSnapsBackPastTheLineAndSettlesOnIt)
{
    sling->Load(MakeRopePoint());
    sling->SetAim(1.0f, 1.0f, 0.0f);
    Frames(10);
    EXPECT_NEAR(Middle().z, -1.0f, 1e-4f);

    sling->Release();
    float farthestForward = -1.0f;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        farthestForward = std::max(farthestForward, Middle().z);
    }
    EXPECT_GT(farthestForward, 0.05f); // overshoots the anchors' line
    Frames(270); // free points lose their swing at air drag / 2 per second
    // At rest it lies in the anchors' line but for the small sag of a taut band under gravity.
    EXPECT_LT(DistanceFromStraight(), 0.02f);
    for (const Vector3& p : sling->RopePoints()) {
        EXPECT_LT(std::abs(p.z), 1e-3f);
        EXPECT_LE(p.y, 1.0f + 1e-5f);
    }
    for (const Vector3& v : sling->RopeVelocities())
        EXPECT_LT(glm::length(v), 0.05f);

    // Settled, the band is left alone until its anchors move or it is loaded again.
    Frames(600);
    ASSERT_TRUE(sling->IsRopeResting());
    const std::vector<Vector3> rested(sling->RopePoints().begin(), sling->RopePoints().end());
    Frames(5);
    EXPECT_TRUE(std::equal(rested.begin(), rested.end(), sling->RopePoints().begin()));
    sling->transform().SetPosition({0.2f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_FALSE(sling->IsRopeResting());
    EXPECT_GT(GoalError(), 0.05f); // simulated again: the free middle lags behind
    Frames(900);
    EXPECT_TRUE(sling->IsRopeResting());
    sling->Load(MakeRopePoint());
    Frames(1);
    EXPECT_FALSE(sling->IsRopeResting());
}

TEST_F(RopeTest, WhileNothingLooksTheBandIsLeftAloneAndIsLaidOnItsGoalsWhenSomethingDoes)
{
    sling->Load(MakeRopePoint());
    sling->SetAim(1.0f, 1.0f, 0.0f);
    Frames(10);
    sling->Release();
    Frames(3);
    engine.Tick(1.0f / 60.0f); // what was drawn last frame still counts in this one
    const std::vector<Vector3> swinging(sling->RopePoints().begin(), sling->RopePoints().end());
    for (int i = 0; i < 30; ++i)
        engine.Tick(1.0f / 60.0f); // headless: nothing asks what is drawn
    EXPECT_TRUE(std::equal(swinging.begin(), swinging.end(), sling->RopePoints().begin()));
    EXPECT_FALSE(sling->IsRopeSimulated());
    Frames(1);
    EXPECT_TRUE(sling->IsRopeSimulated());
    EXPECT_LT(GoalError(), 1e-6f);
}

TEST_F(RopeTest, LongFramesAreSimulatedAsTheLongestStepAndNonPositiveOnesNotAtAll)
{
    SlingshotLauncher* other = MakeSlingshot();
    for (SlingshotLauncher* s : {sling, other}) {
        s->Load(MakeRopePoint());
        s->SetAim(0.3f, 0.3f, 0.0f);
    }
    Frames(1); // both seeded alike
    sling->Release();
    other->Release();
    for (SlingshotLauncher* s : {sling, other})
        s->FillRopeGoals();
    sling->SimulateRope(2.0f);
    other->SimulateRope(SlingshotLauncher::RopeMaxDeltaTime);
    ASSERT_TRUE(std::equal(sling->RopePoints().begin(), sling->RopePoints().end(), other->RopePoints().begin()));

    const std::vector<Vector3> before(sling->RopePoints().begin(), sling->RopePoints().end());
    sling->SimulateRope(0.0f);
    sling->SimulateRope(-1.0f);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), sling->RopePoints().begin()));
}

TEST_F(RopeTest, ABandWithoutAnchorsOrRendererIsLeftAlone)
{
    SlingshotLauncher* bare = MakeSlingshot(false);
    bare->Load(MakeRopePoint(16));
    bare->SetAim(0.5f, 0.5f, 0.0f);
    Frames(2);
    EXPECT_TRUE(bare->RopePoints().empty());
    EXPECT_EQ(bare->RopePointCount(), 23); // the band is only resized with a renderer

    // Its look replaced by one without a slingshot visual: the anchors are gone, the band stops.
    sling->SetPermanentVisual(Prefab{"Plain", [](GameObject&) {}});
    Frames(2);
    const std::vector<Vector3> frozen(sling->RopePoints().begin(), sling->RopePoints().end());
    sling->transform().SetPosition({0.3f, 0.0f, 0.0f});
    Frames(2);
    EXPECT_TRUE(std::equal(frozen.begin(), frozen.end(), sling->RopePoints().begin()));
}

} // namespace
