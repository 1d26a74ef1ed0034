#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/QuaternionMath.h"
#include "tests/game/player/PlayerFixture.h"

using namespace PlayerTest;
namespace QM = Platform::QuaternionMath;

namespace {

class PlayerCameraTargetTest : public PlayerWorld {
protected:
    // Launched in empty space without gravity, facing +Z, then turned to `rotation` and held there.
    void LaunchTurned(Quaternion rotation, Vector3 velocity)
    {
        SpawnPlayer();
        player->courseBrake = 0.0f; // keep sideways velocities as they are
        ResetAndLaunch(velocity, {0.0f, 50.0f, 0.0f});
        body->SetUseGravity(false);
        Steps(1);
        body->SetRotation(rotation);
        body->SetAngularVelocity(Vector3(0.0f));
    }

    void ExpectLagsInsideSoftZone(float desired)
    {
        const float lag = std::abs(Platform::Mathf::DeltaAngle(player->CameraYaw(), desired));
        EXPECT_GT(lag, 5.0f - 1e-3f);
        EXPECT_LT(lag, 8.0f);
    }
};

TEST_F(PlayerCameraTargetTest, BeforeLaunchTheTargetSitsOnThePlayerWithItsYaw)
{
    SpawnPlayer();
    player->ResetToStart({1.0f, 2.0f, 3.0f}, QM::Euler(0.0f, 40.0f, 0.0f));
    Steps(1);
    EXPECT_EQ(player->CameraTarget()->localPosition(), Vector3(0.0f));
    EXPECT_NEAR(QM::Angle(player->CameraTarget()->localRotation(), QM::Identity()), 0.0f, 1e-3f);
    EXPECT_NEAR(player->CameraYaw(), 40.0f, 1e-3f);
}

TEST_F(PlayerCameraTargetTest, YawIgnoresSmallDeviationsAndFollowsLargeOnes)
{
    // A large difference is followed until it enters the soft zone, where the follow fades out
    // towards the dead zone: after 3 s the camera lags by a little more than 5 degrees.
    struct Case {
        float bodyYaw;
        bool turns;
    };
    const Case cases[] = {{3.0f, false}, {-4.9f, false}, {30.0f, true}, {-150.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bodyYaw);
        LaunchTurned(QM::Euler(0.0f, c.bodyYaw, 0.0f), {0.0f, 0.0f, 10.0f});
        Steps(150);
        if (c.turns)
            ExpectLagsInsideSoftZone(c.bodyYaw);
        else
            EXPECT_NEAR(player->CameraYaw(), 0.0f, 1e-4f);
        EXPECT_NEAR(QM::Angle(player->CameraTarget()->rotation(), QM::Euler(0.0f, player->CameraYaw(), 0.0f)), 0.0f, 1e-2f);
        Platform::Object::DestroyImmediate(&player->gameObject());
    }
}

TEST_F(PlayerCameraTargetTest, PartialFollowBetweenDeadAndSoftZone)
{
    // 12.5 degrees: half way through the zone, smoothstep 0.5, so the camera settles where the
    // remaining difference is only followed in part.
    LaunchTurned(QM::Euler(0.0f, 12.5f, 0.0f), {0.0f, 0.0f, 10.0f});
    Steps(300);
    EXPECT_GT(player->CameraYaw(), 2.0f);
    EXPECT_LT(player->CameraYaw(), 12.5f - 5.0f);
}

TEST_F(PlayerCameraTargetTest, NoseUpTakesTheHeadingFromTheFlatVelocityOrHolds)
{
    // Pitched 80 degrees up: the flat forward is too short to give a heading.
    LaunchTurned(QM::Euler(-80.0f, 0.0f, 0.0f), {10.0f, 5.0f, 0.0f});
    Steps(150);
    ExpectLagsInsideSoftZone(90.0f);
    Platform::Object::DestroyImmediate(&player->gameObject());

    // Too slow over the ground (1.9 m/s flat): the yaw holds.
    LaunchTurned(QM::Euler(-80.0f, 0.0f, 0.0f), {1.9f, 5.0f, 0.0f});
    Steps(150);
    EXPECT_NEAR(player->CameraYaw(), 0.0f, 1e-4f);
    Platform::Object::DestroyImmediate(&player->gameObject());

    // The hold keeps the yaw even with a behaviour's yaw offset: the held yaw already has it.
    vehicle->yawOffset = 30.0f;
    LaunchTurned(QM::Euler(-80.0f, 0.0f, 0.0f), {1.9f, 5.0f, 0.0f});
    Steps(150);
    const float held = player->CameraYaw();
    Steps(150);
    EXPECT_NEAR(player->CameraYaw(), held, 1e-3f);
}

TEST_F(PlayerCameraTargetTest, BehaviourCanAskForVelocityHeadingAndAddAYawOffset)
{
    vehicle->headingFromVelocity = true;
    vehicle->yawOffset = 10.0f;
    LaunchTurned(QM::Identity(), {-10.0f, 0.0f, 0.0f});
    Steps(200);
    ExpectLagsInsideSoftZone(-80.0f);
}

TEST_F(PlayerCameraTargetTest, UpsideDownPutsTheTargetAtTheCentreOfMassPivot)
{
    struct Case {
        Quaternion rotation;
        float share; // 1 = at the player's origin, 0 = at the pivot
    };
    const Case cases[] = {{QM::Identity(), 1.0f}, {QM::Euler(0.0f, 0.0f, 180.0f), 0.0f}, {QM::Euler(0.0f, 0.0f, 90.0f), 0.0f},
                          {QM::Euler(0.0f, 0.0f, 60.0f), (0.5f - 0.3f) / 0.7f}};
    for (const Case& c : cases) {
        LaunchTurned(c.rotation, Vector3(0.0f));
        body->SetCenterOfMass({0.0f, 0.6f, 0.2f});
        Steps(1);
        const Platform::Transform& t = player->transform();
        const Vector3 pivot = t.TransformPoint({0.0f, 0.6f, 0.2f}) - Vector3(0.0f, 0.6f, 0.0f);
        const Vector3 expected = pivot + c.share * (t.position() - pivot);
        EXPECT_NEAR(glm::length(player->CameraTarget()->position() - expected), 0.0f, 1e-4f);
        Platform::Object::DestroyImmediate(&player->gameObject());
    }
}

} // namespace
