// The airplane and the simple plane on a real body: stall, lift, fuel, the touchdown and impact
// crashes with their wreck, and the simple plane's speed along the nose.
#include <cmath>

#include "game/player/AirplaneMovementBehavior.h"
#include "game/player/AirplaneVehicleData.h"
#include "game/player/PlaneMovementBehavior.h"
#include "game/player/PlaneVehicleData.h"
#include "tests/game/player/VehicleFixture.h"

namespace {

using Platform::Vector3;

class AirplaneTest : public VehicleTest::VehicleWorld {
protected:
    std::shared_ptr<Kestova::AirplaneVehicleData> data = std::make_shared<Kestova::AirplaneVehicleData>();
    Kestova::AirplaneMovementBehavior* Plane() const { return Behavior<Kestova::AirplaneMovementBehavior>(); }

    int RunFinishedCount = 0;
    void SetUp() override
    {
        VehicleWorld::SetUp();
        Spawn(data);
        player->OnRunFinished.Add([this] { ++RunFinishedCount; });
    }

    std::vector<Platform::Rigidbody*> WreckBodies() const
    {
        return wreck->WreckRoot() ? wreck->WreckRoot()->GetComponentsInChildren<Platform::Rigidbody>() : std::vector<Platform::Rigidbody*>{};
    }
};

TEST_F(AirplaneTest, BelowStallSpeedThereIsNoLiftAndTheStalledNoseFallsTowardsTheFlightPath)
{
    // Climbing steeply at 5 m/s (below the 6 m/s stall speed): no lift, the nose drops.
    Launch({0.0f, 3.0f, 4.0f}, {0.0f, 200.0f, 0.0f});
    Steps(1);
    const float firstPitch = Plane()->Pitch();
    EXPECT_NEAR(firstPitch, 36.87f, 3.0f); // starts at the flight path
    Steps(10);
    EXPECT_FLOAT_EQ(Plane()->LiftShare(), 0.0f);
    // The hammerhead runs at up to 60 degrees/s, on top of the idle drop.
    EXPECT_LT(Plane()->Pitch(), firstPitch - 8.0f);
    EXPECT_LT(body->velocity().y, 3.0f); // gravity alone bends the path: nothing lifts it
}

TEST_F(AirplaneTest, LiftTurnsTheMotionTowardsAPulledUpNose)
{
    // The same level flight at 20 m/s, once with the stick pulled and once without.
    float climb[2];
    for (int pulled = 0; pulled < 2; ++pulled) {
        stick->value = {0.0f, pulled ? -1.0f : 0.0f};
        Launch({0.0f, 0.0f, 20.0f}, {0.0f, 200.0f, 0.0f});
        Steps(40);
        EXPECT_GT(Plane()->LiftShare(), 0.8f);
        climb[pulled] = body->velocity().y;
    }
    EXPECT_LT(climb[0], 0.5f);
    EXPECT_GT(climb[1], 5.0f);
    EXPECT_GT(Plane()->Pitch(), 20.0f);
}

TEST_F(AirplaneTest, FuelRunsOutAfterItsSecondsAndTheThrottleSpoolsDown)
{
    Launch({0.0f, 0.0f, 20.0f}, {0.0f, 500.0f, 0.0f});
    Steps(100); // 2 s
    EXPECT_NEAR(Plane()->FuelShare(), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(Plane()->Throttle(), 1.0f);
    EXPECT_TRUE(Plane()->HasFuel());
    Steps(101); // 4.02 s: the last fuel went in the step before
    EXPECT_FLOAT_EQ(Plane()->FuelShare(), 0.0f);
    EXPECT_LT(Plane()->Throttle(), 1.0f);
    EXPECT_GT(Plane()->Throttle(), 0.9f);
    Steps(30); // 0.6 s of spool-down
    EXPECT_FLOAT_EQ(Plane()->Throttle(), 0.0f);
}

TEST_F(AirplaneTest, AHardTouchdownBlowsTheModelApartAndTheNextRunRestoresIt)
{
    MakeGround();
    struct Case {
        float sinkSpeed;
        bool crashes;
    };
    for (const Case c : {Case{6.0f, true}, Case{2.5f, false}}) {
        SCOPED_TRACE(c.sinkSpeed);
        RunFinishedCount = 0;
        Launch({0.0f, -c.sinkSpeed, 12.0f}, {0.0f, 0.4f, 0.0f});
        for (int i = 0; i < 10 && !wreck->HasWreck(); ++i)
            Steps(1);
        Steps(c.crashes ? 0 : 10);
        EXPECT_EQ(RunFinishedCount, c.crashes ? 1 : 0);
        EXPECT_EQ(wreck->HasWreck(), c.crashes);
        if (!c.crashes)
            continue;
        EXPECT_EQ(player->State(), Kestova::CharacterState::Finished);
        const auto pieces = WreckBodies();
        ASSERT_EQ(pieces.size(), 3u + 10u); // fuselage, wing, propeller and the debris
        float speeds = 0.0f; // thrown apart: every piece gets at least 0.6 x 7 m/s outwards
        for (auto* piece : pieces)
            speeds += glm::length(piece->velocity());
        EXPECT_GT(speeds / static_cast<float>(pieces.size()), 4.0f);
        for (auto* renderer : model->gameObject().GetComponentsInChildren<Platform::MeshRenderer>())
            EXPECT_FALSE(renderer->enabled());
        EXPECT_FALSE(player->IsEjected()); // the airplane's rider stays in
        Steps(20); // the pieces fall onto the ground and stay there
        EXPECT_GT(pieces[0]->position().y, -0.5f);

        Launch({0.0f, 0.0f, 12.0f}, {0.0f, 50.0f, 0.0f});
        Steps(1);
        EXPECT_FALSE(wreck->HasWreck());
        for (auto* renderer : model->gameObject().GetComponentsInChildren<Platform::MeshRenderer>())
            EXPECT_TRUE(renderer->enabled());
    }
}

TEST_F(AirplaneTest, HittingAWallHardCrashesUnlessTheIronSkinIsOn)
{
    for (const bool ironSkin : {true, false}) {
        SCOPED_TRACE(ironSkin);
        auto* wall = Box("Wall", {0.0f, 100.0f, 6.0f}, {20.0f, 20.0f, 1.0f});
        player->SetIronSkinActive(ironSkin);
        RunFinishedCount = 0;
        Launch({0.0f, 0.0f, 15.0f}, {0.0f, 100.0f, 0.0f});
        Steps(25);
        EXPECT_EQ(wreck->HasWreck(), !ironSkin);
        EXPECT_EQ(RunFinishedCount, ironSkin ? 0 : 1);
        Platform::Object::DestroyImmediate(wall);
    }
}

TEST_F(AirplaneTest, WingTrailsEmitWhileLaunchedAndWidenInADive)
{
    auto* trail = model->wingTrails[0];
    Launch({0.0f, -10.0f, 10.0f}, {0.0f, 300.0f, 0.0f});
    Steps(1);
    EXPECT_TRUE(trail->emitting);
    EXPECT_NEAR(trail->widthMultiplier, 0.1f, 0.02f);
    Steps(50); // nose down, the dive accelerates
    EXPECT_GT(Plane()->DiveShare(), 0.2f);
    EXPECT_GT(trail->widthMultiplier, 0.11f);
    EXPECT_GT(trail->startColor.a, 0.31f);
    player->FinishRun();
    Steps(1);
    EXPECT_FALSE(trail->emitting);
}

TEST_F(AirplaneTest, TheAirplaneFliesOverAChasmThatFailsTheGroundVehicles)
{
    // The chasm prop ends a run unless the vehicle can fly.
    const auto chasm = [this] {
        if (!player->CanFly())
            player->Fail();
    };
    Launch({0.0f, 0.0f, 15.0f}, {0.0f, 100.0f, 0.0f});
    chasm();
    EXPECT_EQ(player->State(), Kestova::CharacterState::Launched);
    EXPECT_TRUE(std::make_shared<Kestova::PlaneVehicleData>()->CanFly());
}

class SimplePlaneTest : public VehicleTest::VehicleWorld {};

TEST_F(SimplePlaneTest, TheStickPitchesTheBodyAndTheSpeedFollowsTheNose)
{
    auto data = std::make_shared<Kestova::PlaneVehicleData>();
    Spawn(data);
    stick->value = {0.0f, 1.0f};
    Launch({0.0f, 0.0f, 20.0f}, {0.0f, 200.0f, 0.0f});
    body->SetUseGravity(false);
    Steps(25); // 0.5 s at 60 degrees/s: 30 degrees nose up
    auto* plane = Behavior<Kestova::PlaneMovementBehavior>();
    EXPECT_NEAR(plane->CurrentPitch(), -30.0f, 1.5f);
    const Vector3 forward = body->rotation() * Vector3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(glm::dot(glm::normalize(body->velocity()), forward), 1.0f, 1e-3f);
    EXPECT_NEAR(glm::length(body->velocity()), 20.0f, 0.05f);
    Steps(50);
    EXPECT_NEAR(plane->CurrentPitch(), -45.0f, 1e-3f); // held at the limit
}

} // namespace
