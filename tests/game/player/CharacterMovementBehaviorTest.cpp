// The sled rider on a real body: carving, the soft landing, the crash into a steep obstacle with
// the whole ejection that follows, and the water ejection.
#include <algorithm>
#include <cmath>

#include "game/player/CharacterMovementBehavior.h"
#include "game/player/CharacterVehicleData.h"
#include "platform/physics/SphereCollider.h"
#include "platform/math/QuaternionMath.h"
#include "tests/game/player/VehicleFixture.h"

namespace {

using Kestova::CharacterEjectBehavior;
using Kestova::CharacterState;
using Platform::Vector3;

class SledTest : public VehicleTest::VehicleWorld {
protected:
    std::shared_ptr<Kestova::CharacterVehicleData> data = std::make_shared<Kestova::CharacterVehicleData>();
    int crashed = 0;
    int finished = 0;

    void SetUp() override
    {
        VehicleWorld::SetUp();
        MakeGround();
        Spawn(data);
        player->OnCrashed.Add([this] { ++crashed; });
        player->OnRunFinished.Add([this] { ++finished; });
    }
    Kestova::CharacterMovementBehavior* Sled() const { return Behavior<Kestova::CharacterMovementBehavior>(); }
};

TEST_F(SledTest, SteeringCarvesTheMotionAndTheBodyHeadingFollowsIt)
{
    stick->value = {1.0f, 0.0f};
    Launch({0.0f, 0.0f, 14.0f}, {0.0f, 0.02f, 0.0f});
    Steps(25);
    const Vector3 v = body->velocity();
    const float motionYaw = std::atan2(v.x, v.z) * 57.2958f;
    EXPECT_GT(motionYaw, 10.0f); // turned right by the turn rate and the carving offset
    EXPECT_NEAR(Sled()->AppliedSteerAngle(), 20.0f, 0.5f);
    const float bodyYaw = Platform::QuaternionMath::EulerAngles(body->rotation()).y;
    EXPECT_GT(bodyYaw, 2.0f);
    EXPECT_LT(bodyYaw, motionYaw); // the body points inside the carve
    EXPECT_NEAR(player->CameraTargetBehavior() ? Sled()->CameraYawOffset() : 0.0f, 6.0f, 0.2f);

    // Released, the offset decays.
    stick->value = {0.0f, 0.0f};
    Steps(25);
    EXPECT_LT(std::abs(Sled()->SteerAngle()), 1.0f);
}

TEST_F(SledTest, ALandingKeepsItsSpeedAlongTheGround)
{
    Launch({0.0f, -6.0f, 10.0f}, {0.0f, 1.0f, 0.0f});
    float before = 0.0f;
    for (int i = 0; i < 20 && !player->IsGrounded(); ++i) {
        before = HorizontalSpeed();
        Steps(1);
    }
    Steps(2);
    ASSERT_TRUE(player->IsGrounded());
    EXPECT_GT(HorizontalSpeed(), before - 0.5f); // only a step or two of sliding friction lost
    EXPECT_EQ(crashed, 0);                         // ground contacts never crash it
}

TEST_F(SledTest, ACrashIntoAWallThrowsTheRiderOverItWhoLandsSlidesGetsUpWavesAndEndsTheRun)
{
    Box("Log", {0.0f, 0.25f, 8.0f}, {6.0f, 0.5f, 1.0f});
    Platform::Transform* seatParent = rider->parent();
    Launch({0.0f, 0.0f, 10.0f}, {0.0f, 0.02f, 0.0f});
    for (int i = 0; i < 100 && crashed == 0; ++i)
        Steps(1);
    ASSERT_EQ(crashed, 1);
    EXPECT_EQ(player->State(), CharacterState::Crashed);
    EXPECT_TRUE(player->IsEjected());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(player->Capsule()->enabled());
    EXPECT_NE(rider->parent(), seatParent);
    EXPECT_EQ(player->CrashCameraTarget(), eject->CameraTarget());
    // The throw has flown one frame (gravity took 0.2 m/s of it) and clears the low log.
    EXPECT_GE(eject->Velocity().y, 5.8f);
    EXPECT_GE(eject->Velocity().z, 4.0f);

    float highest = 0.0f;
    while (eject->CurrentPhase() == CharacterEjectBehavior::Phase::Flying) {
        Steps(1);
        highest = std::max(highest, rider->position().y);
        ASSERT_LT(eject->FlightTime(), 4.0f);
    }
    EXPECT_GT(highest, 1.5f);
    ASSERT_EQ(eject->CurrentPhase(), CharacterEjectBehavior::Phase::Sliding);
    EXPECT_GT(eject->GroundPoint().z, 8.5f); // landed beyond the far face
    EXPECT_NEAR(eject->CameraTarget()->position().z, rider->position().z, 0.5f);

    const float landedAt = eject->GroundPoint().z;
    while (eject->CurrentPhase() == CharacterEjectBehavior::Phase::Sliding)
        Steps(1);
    EXPECT_GT(eject->GroundPoint().z, landedAt); // slid on
    EXPECT_EQ(eject->CurrentPhase(), CharacterEjectBehavior::Phase::Sequence);
    EXPECT_EQ(finished, 0);

    Steps(45); // getting up (0.8 s) ends in the wave
    EXPECT_NEAR(rider->position().y, 0.0f, 0.05f); // standing on the ground point
    EXPECT_NEAR(Platform::QuaternionMath::EulerAngles(rider->rotation()).x, 0.0f, 1.0f);
    EXPECT_EQ(riderStates.back(), "Wave");
    EXPECT_EQ(finished, 0);
    Steps(62); // the wave is held 1.2 s
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(player->State(), CharacterState::Finished);
    EXPECT_NEAR(player->DistanceTraveled(), rider->position().z, 0.01f); // measured to the rider

    player->ResetToStart(Vector3(0.0f), Platform::QuaternionMath::Identity());
    EXPECT_FALSE(player->IsEjected());
    EXPECT_EQ(rider->parent(), seatParent);
    EXPECT_TRUE(player->Capsule()->enabled());
    EXPECT_TRUE(player->GroundSphere()->enabled());
    EXPECT_EQ(riderAnimator->CurrentState(), "Sitting");
}

TEST_F(SledTest, TheThrowIsRaisedToClearATallObstacleButNeverAbove10MetresPerSecond)
{
    struct Case {
        float height;
        float minUp, maxUp;
    };
    for (const Case c : {Case{1.0f, 6.5f, 10.0f}, Case{3.0f, 10.0f, 10.0f}}) {
        SCOPED_TRACE(c.height);
        crashed = 0;
        auto* wall = Box("Wall", {0.0f, c.height * 0.5f, 6.0f}, {6.0f, c.height, 2.0f});
        Launch({0.0f, 0.0f, 10.0f}, {0.0f, 0.02f, 0.0f});
        for (int i = 0; i < 100 && crashed == 0; ++i)
            Steps(1);
        ASSERT_EQ(crashed, 1);
        // Read after one frame of flight: gravity took 0.2 m/s.
        EXPECT_GE(eject->Velocity().y + 0.2f, c.minUp);
        EXPECT_LE(eject->Velocity().y + 0.19f, c.maxUp);
        Platform::Object::DestroyImmediate(wall);
    }
}

TEST_F(SledTest, SlowHitsAndTheIronSkinDoNotCrash)
{
    struct Case {
        float speed;
        bool ironSkin;
    };
    for (const Case c : {Case{2.5f, false}, Case{10.0f, true}}) {
        SCOPED_TRACE(c.speed);
        auto* wall = Box("Wall", {0.0f, 0.75f, 3.0f}, {6.0f, 1.5f, 1.0f});
        player->SetIronSkinActive(c.ironSkin);
        Launch({0.0f, 0.0f, c.speed}, {0.0f, 0.02f, 0.0f});
        Steps(60);
        EXPECT_EQ(crashed, 0);
        EXPECT_FALSE(player->IsEjected());
        Platform::Object::DestroyImmediate(wall);
    }
}

TEST_F(SledTest, InWaterTheRiderPopsUpSinksAndTiltsWhileTheRunEndsAtTheSplash)
{
    VehicleTest::Water water;
    Launch({0.0f, 0.0f, 8.0f}, {0.0f, 20.0f, 0.0f});
    Steps(5);
    const Vector3 splash = body->position();
    player->EnterWater(water);
    EXPECT_EQ(player->State(), CharacterState::Sinking);
    ASSERT_EQ(eject->CurrentPhase(), CharacterEjectBehavior::Phase::Sinking);
    const float startY = rider->position().y;
    Steps(5);
    EXPECT_GT(rider->position().y, startY); // the pop
    Steps(45);
    EXPECT_EQ(player->State(), CharacterState::Finished);
    EXPECT_NEAR(player->RunEndPosition().z, splash.z, 0.2f); // the splash, not the drifting rider
    Steps(100);
    EXPECT_LT(rider->position().y, startY - 0.5f);
    EXPECT_EQ(finished, 1); // the water's delayed finish only, no ejection callback
    player->ResetToStart(Vector3(0.0f), Platform::QuaternionMath::Identity());
    EXPECT_FALSE(player->IsEjected());
}

TEST_F(SledTest, AChasmFailsTheSled)
{
    Launch({0.0f, 0.0f, 8.0f}, {0.0f, 0.02f, 0.0f});
    Steps(2);
    if (!player->CanFly())
        player->Fail(); // what the chasm prop does
    EXPECT_EQ(player->State(), CharacterState::Finished);
}

} // namespace
