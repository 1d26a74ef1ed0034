// The rolling wheel on a real body over a frictionless contact: rolling resistance and no side
// slip, the landing bounce, leaning to steer, and the topple below its stable speed.
#include <cmath>

#include "game/player/WheelMovementBehavior.h"
#include "game/player/WheelVehicleData.h"
#include "platform/math/QuaternionMath.h"
#include "tests/game/player/VehicleFixture.h"

namespace {

using Kestova::CharacterState;
using Platform::Vector3;

class WheelTest : public VehicleTest::VehicleWorld {
protected:
    std::shared_ptr<Kestova::WheelVehicleData> data = std::make_shared<Kestova::WheelVehicleData>();
    int finished = 0;

    void SetUp() override
    {
        VehicleWorld::SetUp();
        MakeGround();
        // The wheel rolls: the engine's sliding friction must not brake it.
        Spawn(data, Platform::PhysicsMaterial::Make("Wheel", 0.0f, 0.0f, 0.0f, Platform::PhysicMaterialCombine::Minimum));
        player->OnRunFinished.Add([this] { ++finished; });
    }
    Kestova::WheelMovementBehavior* Wheel() const { return Behavior<Kestova::WheelMovementBehavior>(); }
};

TEST_F(WheelTest, RollingResistanceAndDragSlowItAndItNeverSlidesSideways)
{
    // Launched at 10 m/s half sideways: the wheel keeps only its heading.
    Launch({4.0f, 0.0f, 10.0f}, {0.0f, 0.02f, 0.0f});
    Steps(2);
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-3f);
    const float start = Wheel()->SpeedAlongHeading();
    Steps(50);
    // 0.6 m/s^2 of resistance and 0.002 x v^2 of drag for a second.
    const float expected = start - 0.6f - 0.002f * 0.5f * (start * start + (start - 0.8f) * (start - 0.8f));
    EXPECT_NEAR(Wheel()->SpeedAlongHeading(), expected, 0.1f);
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-3f);
    EXPECT_NEAR(Wheel()->AngularSpeed(), Wheel()->SpeedAlongHeading() / 0.5f, 1e-3f);

    // After the run the spin runs down instead of stopping at once.
    const float spinning = Wheel()->AngularSpeed();
    player->FinishRun();
    Steps(5);
    EXPECT_LT(Wheel()->AngularSpeed(), spinning * 0.7f);
    EXPECT_GT(Wheel()->AngularSpeed(), spinning * 0.3f);
    Steps(100);
    EXPECT_FLOAT_EQ(Wheel()->AngularSpeed(), 0.0f);
}

TEST_F(WheelTest, AHardLandingBouncesAndASoftOneDoesNot)
{
    struct Case {
        float fallSpeed;
        bool bounces;
    };
    for (const Case c : {Case{10.0f, true}, Case{2.0f, false}}) {
        SCOPED_TRACE(c.fallSpeed);
        Launch({0.0f, -c.fallSpeed, 10.0f}, {0.0f, 0.4f, 0.0f});
        float impact = 0.0f;
        for (int i = 0; i < 10 && !player->IsGrounded(); ++i) {
            impact = -body->velocity().y;
            Steps(1);
        }
        ASSERT_TRUE(player->IsGrounded());
        if (c.bounces)
            EXPECT_NEAR(body->velocity().y, 0.4f * impact, 0.5f); // 40 % of the landing speed, back up
        else
            EXPECT_LT(body->velocity().y, 0.5f);
    }
}

TEST_F(WheelTest, LeaningSteersTheHeadingAtSpeed)
{
    stick->value = {1.0f, 0.0f};
    Launch({0.0f, 0.0f, 15.0f}, {0.0f, 0.02f, 0.0f});
    Steps(50);
    EXPECT_NEAR(Wheel()->Lean(), 25.0f, 1e-3f);
    const float yaw = Platform::QuaternionMath::EulerAngles(body->rotation()).y;
    EXPECT_GT(yaw, 15.0f); // up to 30 degrees/s once fully leaned at full speed
    EXPECT_LT(yaw, 30.0f);
    const Vector3 v = body->velocity();
    EXPECT_NEAR(std::atan2(v.x, v.z) * 57.2958f, yaw, 1.0f); // the motion follows the heading
    EXPECT_FALSE(Wheel()->IsFalling());
}

TEST_F(WheelTest, BelowHalfItsStableSpeedItTopplesToItsLeanSideAndTheRunFails)
{
    // Leaning left while it slows from 3 m/s; it falls below 2 m/s (half of 4).
    stick->value = {-1.0f, 0.0f};
    Launch({0.0f, 0.0f, 3.0f}, {0.0f, 0.02f, 0.0f});
    for (int i = 0; i < 200 && !Wheel()->IsFalling(); ++i)
        Steps(1);
    ASSERT_TRUE(Wheel()->IsFalling());
    EXPECT_LT(Wheel()->SpeedAlongHeading(), 2.0f);
    EXPECT_GT(Wheel()->SpeedAlongHeading(), 1.9f);
    EXPECT_EQ(Wheel()->FallSide(), -1);
    EXPECT_EQ(player->State(), CharacterState::Launched);
    int steps = 0;
    while (!Wheel()->IsFallen() && steps < 200) {
        Steps(1);
        ++steps;
        EXPECT_LE(Wheel()->FallAngle(), 90.0f);
    }
    ASSERT_TRUE(Wheel()->IsFallen());
    EXPECT_FLOAT_EQ(Wheel()->VisualRoll(), -90.0f);
    EXPECT_EQ(finished, 0);
    Steps(19); // lying flat 0.35 s
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(player->State(), CharacterState::Finished);
}

TEST_F(WheelTest, AFastToppleReboundsFromTheGround)
{
    Launch({0.0f, 0.0f, 1.0f}, {0.0f, 0.02f, 0.0f});
    Steps(1);
    ASSERT_TRUE(Wheel()->IsFalling());
    bool rebounded = false;
    for (int i = 0; i < 60 && !Wheel()->IsFallen(); ++i) {
        Steps(1);
        rebounded = rebounded || Wheel()->FallVelocity() < 0.0f;
    }
    EXPECT_TRUE(rebounded); // 3000 degrees/s^2 reaches the ground far faster than 20 degrees/s
    EXPECT_TRUE(Wheel()->IsFallen()); // and settles: a rebound too slow to leave the ground ends it
    EXPECT_FLOAT_EQ(Wheel()->FallAngle(), 90.0f);
}

} // namespace
