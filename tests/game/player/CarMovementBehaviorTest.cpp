#include <cmath>

#include "economy/upgrades/CarUpgrade.h"
#include "economy/upgrades/UpgradesController.h"
#include "game/player/VisualOnlyVehicleData.h"
#include "game/world/SurfaceDatabase.h"
#include "platform/math/QuaternionMath.h"
#include "support/FixedProgression.h"
#include "tests/game/player/CarFixture.h"

using namespace CarTest;
using Kestova::CarMovementBehavior;
using Kestova::CharacterState;
using Kestova::SurfaceType;

namespace {

// Multiplying by this turns degrees into radians and dividing by it turns radians back; the
// steering angles here are in degrees, while the math functions take radians.
constexpr float Deg = 3.14159265358979f / 180.0f;

// Rolls the car about its forward axis: 180 degrees puts it on its roof, 90 on its side.
Quaternion AboutZ(float degrees) { return glm::angleAxis(degrees * Deg, Vector3(0.0f, 0.0f, 1.0f)); }

class CarMovementTest : public CarWorld {};

// The limits come from three locks. The speed lock fits 35 / (1 + v / 15): 17.5 degrees at 15 m/s
// and 11.667 at 30. The rate lock treats speeds below 15 m/s as 15, so it stays at 4.99 there. The
// grip lock shrinks with the square of the speed. normalMax is the smallest of the three, while
// driftMax leaves out the rate lock.
TEST_F(CarMovementTest, SteeringLimitsFollowSpeedGripAndYawRate)
{
    SpawnCar();
    CarMovementBehavior* behavior = Car();
    ASSERT_NE(behavior, nullptr);
    // The expected angles below are worked out for this wheelbase, so any other value would make
    // them meaningless.
    ASSERT_NEAR(behavior->Wheelbase(), 2.5f, 1e-4f);

    // Angles are in degrees. The -15 m/s row repeats the +15 one because only the size of the
    // speed counts. At 30 m/s the grip lock is atan(25.506 / 900) = 1.623 degrees, below the rate
    // lock of 2.50, so both maxima collapse onto it.
    struct Case {
        float speed, speedLock, rateLock, normalMax, driftMax;
    };
    // At standstill the grip term barely limits; at 15 m/s the drift max is the grip lock
    // atan(1.3 * 2.5 * 0.8 * 9.81 / 225); above 15 m/s the rate lock keeps the yaw rate at 30 deg/s.
    const Case cases[] = {
        {0.0f, 35.0f, 4.99f, 4.99f, 35.0f},
        {15.0f, 17.5f, 4.99f, 4.99f, 6.47f},
        {-15.0f, 17.5f, 4.99f, 4.99f, 6.47f},
        {30.0f, 11.667f, 2.50f, 1.623f, 1.623f}, // the grip lock takes over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        const CarMovementBehavior::SteeringLimits limits = behavior->GetSteeringLimits(c.speed, 1.0f);
        EXPECT_NEAR(limits.speedLock, c.speedLock, 0.01f);
        EXPECT_NEAR(limits.rateLock, c.rateLock, 0.01f);
        EXPECT_NEAR(limits.normalMax, c.normalMax, 0.01f);
        EXPECT_NEAR(limits.driftMax, std::max(c.normalMax, c.driftMax), 0.01f);
        if (std::abs(c.speed) > 15.0f) {
            // Turns the angle back into a yaw rate: the turn radius is wheelbase / tan(angle) and
            // the yaw rate is speed / radius. At 30 m/s, tan(2.50 deg) * 30 / 2.5 is about 0.524
            // rad/s, which is 30 deg/s.
            EXPECT_NEAR(std::tan(limits.rateLock * Deg) * std::abs(c.speed) / 2.5f / Deg, 30.0f, 0.05f);
        }
    }
    // Half the grip halves the available lateral acceleration.
    EXPECT_LT(behavior->GetSteeringLimits(15.0f, 0.5f).driftMax, 6.47f - 1.0f);
}

// The mapping has two straight pieces that meet at stick 0.85. Up to there the angle grows from 0
// to normalMax; from there to full stick it runs from normalMax to driftMax. Stick 0.925 is half
// way through the second piece, (0.925 - 0.85) / 0.15 = 0.5. The sign is kept, and -3 counts as
// -1.
TEST_F(CarMovementTest, StickMapsBelowThresholdLinearlyAndBeyondTowardsDrift)
{
    SpawnCar();
    // Standstill keeps the two maxima far apart, about 4.99 and 35 degrees, so a mix-up of the two
    // pieces would show: stick 0.5 gives about 2.9 degrees and 0.925 about 20.
    const CarMovementBehavior::SteeringLimits limits = Car()->GetSteeringLimits(0.0f, 1.0f);
    const struct {
        float stick, expected;
    } cases[] = {
        {0.0f, 0.0f},
        {0.5f, 0.5f / 0.85f * limits.normalMax},
        {-0.5f, -0.5f / 0.85f * limits.normalMax},
        {0.85f, limits.normalMax},
        {0.925f, 0.5f * (limits.normalMax + limits.driftMax)},
        {1.0f, limits.driftMax},
        {-3.0f, -limits.driftMax},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Car()->TargetSteerAngle(c.stick, limits), c.expected, 1e-4f) << c.stick;

    // With the drift range authored to start at 0 (or below) a centred stick still steers straight.
    for (float threshold : {0.0f, -0.5f}) {
        Kestova::CarSettings settings;
        settings.driftStickThreshold = threshold;
        // No player is needed here, as the angle follows from the settings and the limits passed
        // in.
        const CarMovementBehavior allDrift(settings, 0.8f, 0.4f, 0.003f, nullptr, {});
        // Dividing the stick by a threshold of 0 would give 0 / 0 here, and with a negative
        // threshold a centred stick already lies inside the drift range; both must still give
        // exactly 0.
        EXPECT_FLOAT_EQ(allDrift.TargetSteerAngle(0.0f, limits), 0.0f) << threshold;
        EXPECT_NEAR(allDrift.TargetSteerAngle(-1.0f, limits), -limits.driftMax, 1e-4f) << threshold;
    }
}

// In the void, gravity off and rotation frozen, the forward speed and so the limits stay fixed.
TEST_F(CarMovementTest, SteersOutAtSteerSpeedBackAtCentreSpeedWithAckermann)
{
    car->drag = 0.0f;
    SpawnCar();
    LaunchInVoid({0.0f, 0.0f, 10.0f});
    body->SetConstraints(Platform::RigidbodyConstraints::FreezeRotation);
    CarMovementBehavior* behavior = Car();
    const float drift = behavior->GetSteeringLimits(10.0f, 1.0f).driftMax;
    const float outStep = 0.02f * drift * 90.0f / 35.0f;
    const float backStep = 0.02f * drift * 150.0f / 35.0f;

    stick->value = {1.0f, 0.0f};
    Steps(1);
    EXPECT_NEAR(behavior->SteerAngle(), outStep, 1e-3f);
    Steps(40);
    EXPECT_NEAR(behavior->SteerAngle(), drift, 1e-3f);

    // Right turn: the right front wheel is the inner one and steers more; rear wheels do not.
    ASSERT_EQ(behavior->WheelCount(), 4);
    const float left = behavior->WheelSteer(0), right = behavior->WheelSteer(1);
    EXPECT_GT(right, drift);
    EXPECT_LT(left, drift);
    EXPECT_GT(left, 0.0f);
    const float radius = 2.5f / std::tan(drift * Deg);
    EXPECT_NEAR(right, std::atan(2.5f / (radius - 0.8f)) / Deg, 1e-3f);
    EXPECT_FLOAT_EQ(behavior->WheelSteer(2), 0.0f);
    EXPECT_FLOAT_EQ(behavior->GetWheelCollider(1)->steerAngle(), right);

    // Reversing the stick first centres at the centring rate, then steers out at the steering rate.
    stick->value = {-1.0f, 0.0f};
    Steps(1);
    EXPECT_NEAR(behavior->SteerAngle(), drift - backStep, 1e-3f);
    while (behavior->SteerAngle() > 0.0f)
        Steps(1);
    const float before = behavior->SteerAngle();
    Steps(1);
    EXPECT_NEAR(behavior->SteerAngle(), before - outStep, 1e-3f);
    EXPECT_LT(behavior->WheelSteer(0), behavior->SteerAngle()); // the left wheel is now inner
}

// The timer adds up step by step while the car is tipped over. Freezing the rotation holds the
// pose, and the 5 m/s keep the car moving, since a car that stands still has its run ended by the
// stop check instead.
TEST_F(CarMovementTest, RoofTimerEndsTheRunAfterThreeSecondsAndResetsWhenRighted)
{
    SpawnCar();
    LaunchInVoid({0.0f, 0.0f, 5.0f}, AboutZ(180.0f));
    body->SetConstraints(Platform::RigidbodyConstraints::FreezeRotation);

    Steps(100); // 2 s on the roof
    EXPECT_NEAR(Car()->FlippedTime(), 2.0f, 1e-3f);
    body->SetRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    Steps(1);
    EXPECT_FLOAT_EQ(Car()->FlippedTime(), 0.0f);

    body->SetRotation(AboutZ(90.0f)); // on its side counts too
    // 149 steps are 2.98 s, just short of the limit; the next one reaches 3 s. The 2 s from the
    // roof must not count, or the run would end after 50 steps.
    Steps(149);
    EXPECT_EQ(player->State(), CharacterState::Launched);
    Steps(1);
    EXPECT_EQ(player->State(), CharacterState::Finished);
}

// Neither height lets a wheel touch the ground, so the two cases differ only in the clearance
// below the car: at 0.6 m the ground is still near enough to block air control, at 5 m it is not.
TEST_F(CarMovementTest, AirControlOnlyWithoutGroundWithinClearance)
{
    MakeGround();
    SpawnCar();
    struct Case {
        float height;
        bool controlled;
    };
    for (const Case c : {Case{0.6f, false}, Case{5.0f, true}}) {
        SCOPED_TRACE(c.height);
        Launch({0.0f, 0.0f, 5.0f}, {0.0f, c.height, 0.0f});
        body->SetUseGravity(false);
        Steps(1);
        ASSERT_FALSE(Car()->GetWheelCollider(0)->isGrounded());
        // Over the 10 steps (0.2 s) damping at 4/s leaves about 2 * e^(-0.8) = 0.9 rad/s, under
        // the bound of 1.0. Without air control nearly all of the 2 rad/s remains.
        body->SetAngularVelocity({0.0f, 2.0f, 0.0f});
        Steps(10);
        const float yawRate = body->angularVelocity().y;
        if (c.controlled)
            EXPECT_LT(yawRate, 1.0f); // the released input damps the spin at 4/s
        else
            EXPECT_GT(yawRate, 1.8f); // only the body's angular drag
    }
}

// With no rear wheels the rear axle falls back to the model's origin, so front wheels at z = 1
// give a wheelbase of 1. Axles only 0.2 m apart give the minimum of 0.5, which keeps the steering
// formulas away from a near-zero length.
TEST_F(CarMovementTest, WheelLayoutGivesRearAxleAndWheelbase)
{
    struct Case {
        std::vector<WheelSpec> wheels;
        float rearAxleZ, wheelbase;
    };
    const Case cases[] = {
        {FourWheels(), -1.25f, 2.5f},
        {{{-0.8f, 1.0f, true}, {0.8f, 1.0f, true}}, 0.0f, 1.0f},
        {{{0.0f, 0.1f, true}, {0.0f, -0.1f, false}}, -0.1f, 0.5f}, // floor of the wheelbase
    };
    for (const Case& c : cases) {
        SpawnCar({0.0f, 0.0f, 0.0f}, c.wheels);
        EXPECT_NEAR(Car()->RearAxleZ(), c.rearAxleZ, 1e-4f);
        EXPECT_NEAR(Car()->Wheelbase(), c.wheelbase, 1e-4f);
        // Rest positions are measured along Z from the rear axle, so a front wheel at 1.25 with
        // the axle at -1.25 lies at 2.5. The wheelbase floor does not move them: the last case
        // gives 0.2, not 0.5.
        EXPECT_NEAR(Car()->WheelRestLocal(0).z, c.wheels[0].z - c.rearAxleZ, 1e-4f);
        // Each case spawns its own player, and the fixture holds only the latest one, so the old
        // car has to go before the next is made.
        Platform::Object::DestroyImmediate(&player->gameObject());
    }
}

// Instance ids tell a reused collider from a new one with the same name. With an equal wheel count
// the same four must survive the swap; with three wheels the whole set is replaced, not just cut
// down by one.
TEST_F(CarMovementTest, ModelSwapRecreatesWheelCollidersOnlyWhenTheCountDiffers)
{
    MakeGround();
    SpawnCar();
    Launch({0.0f, 0.0f, 5.0f});
    Steps(1);
    std::vector<std::uint64_t> ids;
    for (auto* wheel : WheelColliders())
        ids.push_back(wheel->GetInstanceId());
    ASSERT_EQ(ids.size(), 4u);

    player->SwapVisual(CarModelPrefab("Other Four", FourWheels()), false);
    Steps(1);
    std::vector<std::uint64_t> same;
    for (auto* wheel : WheelColliders())
        same.push_back(wheel->GetInstanceId());
    EXPECT_EQ(same, ids);

    player->SwapVisual(CarModelPrefab("Three", {{0.0f, 1.2f, true}, {-0.8f, -1.2f, false}, {0.8f, -1.2f, false}}), false);
    Steps(1);
    // Colliders already marked for destruction are left out, so the old four cannot inflate the
    // count.
    const auto three = WheelColliders();
    ASSERT_EQ(three.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(three[static_cast<std::size_t>(i)]->gameObject().GetName(), "Wheel Collider " + std::to_string(i));
        for (std::uint64_t id : ids)
            EXPECT_NE(three[static_cast<std::size_t>(i)]->GetInstanceId(), id);
    }
    EXPECT_EQ(Car()->WheelCount(), 3);
}

// A car swapped in rebuilds the colliders for its six wheels; the default car, re-entered while a
// model without wheels is shown, must not reach for the four colliders that were destroyed.
TEST_F(CarMovementTest, RevertAfterAnotherCarRebuiltTheWheelsLeavesTheDestroyedOnesAlone)
{
    MakeGround();
    SpawnCar();
    Launch({0.0f, 0.0f, 5.0f});
    Steps(1);
    auto sixWheeler = std::make_shared<Kestova::CarVehicleData>();
    sixWheeler->visualPrefab = CarModelPrefab("Six", {{-0.8f, 1.5f, true}, {0.8f, 1.5f, true}, {-0.8f, 0.0f, false},
                                                      {0.8f, 0.0f, false}, {-0.8f, -1.5f, false}, {0.8f, -1.5f, false}});
    player->SwapVehicle(sixWheeler);
    Steps(2);
    ASSERT_EQ(WheelColliders().size(), 6u);
    // The board changes only what is shown: a car behaviour stays active under it, and since the
    // new model has no wheels it reports a count of zero.
    auto board = std::make_shared<Kestova::VisualOnlyVehicleData>();
    board->visualPrefab = {"Board", [](Platform::GameObject& root) { root.AddComponent<Kestova::VehicleVisualBehavior>(); }};
    player->SwapVehicle(board);
    Steps(1);
    ASSERT_EQ(Car()->WheelCount(), 0);

    // The default car must end up with four live colliders again, because its first four went when
    // the six-wheeler built its own.
    player->RevertVehicle();
    Steps(1);
    EXPECT_EQ(Car()->WheelCount(), 4);
    EXPECT_EQ(WheelColliders().size(), 4u);
}

// Without wheels nothing drives the effects any more: a model swapped in mid-skid must not inherit
// the last slide (trails drawn and dust blown for the rest of the run).
TEST_F(CarMovementTest, AModelWithoutWheelsShowsNoEffects)
{
    MakeGround();
    SpawnCar();
    Launch({6.0f, 0.0f, 0.0f}); // sliding sideways
    Steps(3);
    // Proves that the slide was really running before the swap; otherwise the checks below would
    // pass without testing anything.
    ASSERT_TRUE(Car()->IsSkidding());

    player->SwapVisual(CarModelPrefab("Wheelless", {}), false);
    Steps(1);
    // The fixture's model pointer still refers to the first model, so the new one is fetched from
    // the player.
    auto* bare = dynamic_cast<Kestova::CarVisualBehavior*>(player->ActiveVisual());
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(Car()->WheelCount(), 0);
    EXPECT_FALSE(Car()->IsSkidding());
    EXPECT_FALSE(bare->skidTrails[0]->emitting);
    EXPECT_FLOAT_EQ(bare->dust->emissionRate, 0.0f);
}

// Nothing looks in a test: the wheels' turns are held until something measures the model. The
// rig's fit (run on a vehicle swap or after an eject) must see them turned as if written at once.
TEST_F(CarMovementTest, TheFitMeasuresWheelTurnsHeldWhileNothingLooks)
{
    MakeGround();
    SpawnCar();
    stick->value = {1.0f, 0.0f};
    Launch({0.0f, 0.0f, 8.0f});
    Steps(20);
    ASSERT_GT(std::abs(Car()->WheelSteer(0)), 1.0f);
    ASSERT_GT(std::abs(Car()->WheelSpin(2)), 1.0f);
    const Platform::Bounds held = rig->GetLocalBounds(&model->transform());

    for (int i = 0; i < model->WheelCount(); ++i)
        model->SetWheelPose(i, model->wheels[static_cast<std::size_t>(i)].Root()->position(), Car()->WheelSteer(i), Car()->WheelSpin(i));
    const Platform::Bounds written = rig->GetLocalBounds(&model->transform());
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(held.min()[axis], written.min()[axis], 1e-4f) << axis;
        EXPECT_NEAR(held.max()[axis], written.max()[axis], 1e-4f) << axis;
    }
}

// The body mesh is 0.7 m high around y = 0.85, so the fitted box spans 0.5 to 1.2 m and stays
// clear of the ground, leaving the weight to the wheels.
TEST_F(CarMovementTest, RestsOnItsFourWheelsWithTheBodyBoxFitted)
{
    MakeGround();
    SpawnCar();
    EXPECT_NEAR(bodyBox->center().y, 0.85f, 1e-3f);
    EXPECT_NEAR(bodyBox->size().x, 1.7f, 1e-3f);
    EXPECT_NEAR(bodyBox->size().y, 0.7f, 1e-3f);
    EXPECT_NEAR(bodyBox->size().z, 4.0f, 1e-3f);

    Launch(Vector3(0.0f));
    EXPECT_FLOAT_EQ(body->mass(), 1200.0f);
    Steps(15);
    for (auto* wheel : WheelColliders()) {
        Platform::WheelHit hit;
        ASSERT_TRUE(wheel->GetGroundHit(hit)) << wheel->gameObject().GetName();
        // Each wheel carries a quarter of the weight, 1200 * 9.81 / 4 = 2943 N, with 5 percent
        // (147 N) allowed for what is left of the settling.
        EXPECT_NEAR(hit.force, 1200.0f * 9.81f / 4.0f, 0.05f * 1200.0f * 9.81f / 4.0f);
    }
    EXPECT_NEAR(body->position().y, 0.0f, 0.01f);
    Steps(10);
    EXPECT_EQ(player->State(), CharacterState::Finished); // it stood still: the stop check ended the run
    EXPECT_NEAR(player->transform().up().y, 1.0f, 1e-3f);
}

// The slingshot launches the car from the ground with its wheels still: it must drive off, not
// be stopped by the ground it touches or thrown into the air.
TEST_F(CarMovementTest, LaunchedAlongTheGroundDrivesOffOnItsWheels)
{
    MakeGround();
    SpawnCar();
    for (float speed : {5.0f, 14.0f, 20.0f}) {
        SCOPED_TRACE(speed);
        // Launch first resets the player to the origin, so one car serves all three speeds and z
        // is the distance covered in this run.
        Launch({0.0f, 0.0f, speed});
        float highest = 0.0f, fastestUp = 0.0f;
        for (int i = 0; i < 25; ++i) {
            Steps(1);
            highest = std::max(highest, body->position().y);
            fastestUp = std::max(fastestUp, body->velocity().y);
            EXPECT_GE(body->position().z, 0.0f) << "step " << i;
        }
        EXPECT_LT(highest, 0.1f);
        EXPECT_LT(fastestUp, 1.0f);
        // The 25 steps last 0.5 s, so the car must cover at least half the distance its launch
        // speed would give: at 20 m/s, 5 of 10 m.
        EXPECT_GT(body->position().z, 0.5f * speed * 0.5f);
        EXPECT_GT(player->transform().up().y, 0.99f);
    }
}

TEST_F(CarMovementTest, RollsDownASlope)
{
    auto* slope = Platform::GameObject::Create("Slope");
    slope->transform().SetRotation(glm::angleAxis(10.0f * Deg, Vector3(1.0f, 0.0f, 0.0f))); // falls towards +Z
    // The box is 1 m thick, so lowering its centre by half of that puts the tilted top within
    // about a centimetre of the origin; the car then drops onto it from 0.3 m.
    slope->transform().SetPosition({0.0f, -0.5f, 0.0f});
    slope->AddComponent<Platform::BoxCollider>()->SetSize({40.0f, 1.0f, 200.0f});
    SpawnCar();
    Launch(Vector3(0.0f), {0.0f, 0.3f, 0.0f});
    // In 3 s, 1.3 m/s^2 gives about 3.9 m/s, which the bounds below bracket with room for the drop
    // and the settling.
    Steps(150);
    EXPECT_EQ(player->State(), CharacterState::Launched);
    const float forward = glm::dot(body->velocity(), player->transform().forward());
    // g sin 10 deg - 0.4 rolling resistance is about 1.3 m/s^2.
    EXPECT_GT(forward, 2.5f);
    EXPECT_LT(forward, 5.0f);
    EXPECT_GT(body->position().z, 2.0f);
    int grounded = 0;
    for (auto* wheel : WheelColliders())
        grounded += wheel->isGrounded() ? 1 : 0;
    EXPECT_EQ(grounded, 4);
}

// The car stands across the border at z = 50: front wheels at z = 51.25 on grass, rear wheels at
// 48.75 on snow. The surface entries give grip first and resistance second, so snow has 0.5 and
// 1.5, grass 0.9 and 2.0.
TEST_F(CarMovementTest, WheelsTakeTheGripOfTheSurfaceUnderThemBlended)
{
    auto snow = std::make_shared<Platform::TerrainLayer>(Platform::TerrainLayer{"Snow"});
    auto grass = std::make_shared<Platform::TerrainLayer>(Platform::TerrainLayer{"Grass"});
    MakeTwoLayerTerrain(snow, grass);
    car->surfaceDatabase = std::make_shared<Kestova::SurfaceDatabase>();
    car->surfaceDatabase->terrainLayerMappings = {{snow, SurfaceType::Snow}, {grass, SurfaceType::Grass}};
    car->surfaces = {{SurfaceType::Snow, 0.5f, 1.5f, 0.0f, {}}, {SurfaceType::Grass, 0.9f, 2.0f, 0.0f, {}}};
    // Rear wheels on snow (z < 50), front wheels on grass.
    SpawnCar({50.0f, 0.0f, 50.0f});
    Launch(Vector3(0.0f), {50.0f, 0.0f, 50.0f});
    Steps(2);
    EXPECT_EQ(Car()->WheelSurface(0), SurfaceType::Grass);
    EXPECT_EQ(Car()->WheelSurface(3), SurfaceType::Snow);

    // Each step moves a wheel's multipliers by k = 1 - e^(-dt / 0.3 s) towards its surface's.
    const float k = 1.0f - std::exp(-0.02f / 0.3f);
    // Read after the blend has begun, so the next step can be predicted exactly from these values.
    // k is about 0.0645.
    const float rearGrip = Car()->WheelGripMultiplier(2), frontResistance = Car()->WheelResistanceMultiplier(0);
    EXPECT_LT(rearGrip, 1.0f);
    Steps(1);
    EXPECT_NEAR(Car()->WheelGripMultiplier(2), rearGrip + (0.5f - rearGrip) * k, 1e-5f);
    EXPECT_NEAR(Car()->WheelResistanceMultiplier(0), frontResistance + (2.0f - frontResistance) * k, 1e-5f);
    // The collider's sideways stiffness is the blended multiplier times the car's own grip of 0.8.
    EXPECT_NEAR(Car()->GetWheelCollider(2)->sidewaysFriction().stiffness, Car()->WheelGripMultiplier(2) * 0.8f, 1e-5f);
    Steps(15);
    // Share of the gap still open after 15 steps, 0.3 s or one time constant: about 0.37. Grip
    // starts from 1 at most, so the gap is at most 0.5 * 0.37 = 0.18 on snow and 0.1 * 0.37 =
    // 0.037 on grass.
    const float left = std::pow(1.0f - k, 15.0f);
    EXPECT_LT(Car()->WheelGripMultiplier(3) - 0.5f, 0.5f * left + 1e-4f);
    EXPECT_LT(Car()->WheelGripMultiplier(1) - 0.9f, 0.1f * left + 1e-4f);

    // Without a database every wheel counts as neutral.
    car->surfaceDatabase.reset();
    Launch(Vector3(0.0f), {50.0f, 0.0f, 50.0f});
    Steps(5);
    EXPECT_EQ(Car()->WheelSurface(2), SurfaceType::Normal);
    // Five steps of blending would close only about 28 percent of a gap, so an exact 1 shows that
    // the grip of the previous run is not carried over.
    EXPECT_FLOAT_EQ(Car()->WheelGripMultiplier(2), 1.0f);
}

// Contacts are written into the caller's buffer and the count is returned. By default the first
// one is the left rear wheel, at x = -0.8 and z = -1.25.
TEST_F(CarMovementTest, TrackContactsComeFromRearWheelsUnlessAllWheelsLeaveTracks)
{
    MakeGround();
    SpawnCar();
    Launch(Vector3(0.0f));
    Steps(3);
    Kestova::TrackContact contacts[4];
    ASSERT_EQ(player->GetTrackContacts(contacts), 2);
    EXPECT_NEAR(contacts[0].Point.x, -0.8f, 0.05f);
    EXPECT_NEAR(contacts[0].Point.z, -1.25f, 0.05f);
    EXPECT_NEAR(contacts[0].Point.y, 0.0f, 0.01f);
    EXPECT_FALSE(contacts[0].IsOnTerrain); // a box
    EXPECT_FLOAT_EQ(contacts[0].Width, 0.3f);
    // Two wheels have contacts, but a buffer with room for one limits the count to one.
    EXPECT_EQ(player->GetTrackContacts(std::span(contacts, 1)), 1);

    car->settings.allWheelTracks = true;
    Launch(Vector3(0.0f));
    Steps(3);
    EXPECT_EQ(player->GetTrackContacts(contacts), 4);
}

TEST_F(CarMovementTest, SwappingAwayDisablesTheWheelsAndTurnsEffectsOff)
{
    MakeGround();
    SpawnCar();
    Launch({0.0f, 0.0f, 5.0f});
    Steps(2);
    // Turns every effect on by hand, so the zeros below can only come from leaving the behaviour.
    model->UpdateEffects(1.0f, {}, 1.0f, true);
    // Called directly instead of through a vehicle swap, so the same model and colliders remain to
    // be inspected; the colliders are switched off, not destroyed.
    Car()->OnExit(*player);
    for (auto* wheel : WheelColliders())
        EXPECT_FALSE(wheel->enabled());
    EXPECT_FLOAT_EQ(model->dust->emissionRate, 0.0f);
    EXPECT_FLOAT_EQ(model->sparks->emissionRate, 0.0f);
    EXPECT_FALSE(model->skidTrails[0]->emitting);
}

class CarVehicleDataTest : public CarWorld {
protected:
    // Loaded upgrades would otherwise outlive the test and change the values of cars created by
    // later ones.
    void TearDown() override
    {
        Kestova::Upgrades::UpgradesController::Clear();
        CarWorld::TearDown();
    }
};

TEST_F(CarVehicleDataTest, CreateBehaviorTakesTheCarStageOrDividesByEfficiency)
{
    car->grip = 0.7f;
    car->rollingResistance = 0.4f;
    car->drag = 0.004f;

    {
        // A vehicle-efficiency multiplier of 2, as a 100 % efficiency upgrade gives it.
        Kestova::Testing::FixedProgression progression(1.0f, 2.0f);
        auto plain = car->CreateBehavior();
        auto* plainCar = dynamic_cast<CarMovementBehavior*>(plain.get());
        ASSERT_NE(plainCar, nullptr);
        EXPECT_FLOAT_EQ(plainCar->Grip(), 0.7f);
        EXPECT_FLOAT_EQ(plainCar->RollingResistance(), 0.2f);
        EXPECT_FLOAT_EQ(plainCar->Drag(), 0.002f);
    }

    auto carUpgrade = std::make_shared<Kestova::Upgrades::CarUpgrade>();
    carUpgrade->upgradeType = Kestova::UpgradeType::VehicleEfficiency;
    carUpgrade->upgrades.resize(2);
    carUpgrade->upgrades[1].grip = 1.1f;
    carUpgrade->upgrades[1].rollingResistance = 0.3f;
    carUpgrade->upgrades[1].drag = 0.002f;
    carUpgrade->SetUpgradeLevel(1);
    Kestova::Upgrades::UpgradesController::LoadUpgrades({carUpgrade});
    auto staged = car->CreateBehavior();
    auto* stagedCar = dynamic_cast<CarMovementBehavior*>(staged.get());
    ASSERT_NE(stagedCar, nullptr);
    EXPECT_FLOAT_EQ(stagedCar->Grip(), 1.1f);
    EXPECT_FLOAT_EQ(stagedCar->RollingResistance(), 0.3f);
    EXPECT_FLOAT_EQ(stagedCar->Drag(), 0.002f);
}

// Dust and sparks are scaled from their authored rates of 40 and 80, not from the current ones,
// which are already 0 when the model has been made. Both come out at 20: 40 * 0.5 and 80 * 0.25.
TEST(CarVisualBehaviorTest, WheelsDeriveRootRadiusAndPoseAndEffectsScaleTheFullRates)
{
    Platform::Engine engine;
    engine.Tick(0.02);
    Platform::GameObject* object = Platform::Instantiate(CarModelPrefab("Model", FourWheels()));
    auto* visual = object->GetComponent<Kestova::CarVisualBehavior>();
    // Made with effects off, the authored rates kept as the full rates.
    EXPECT_FLOAT_EQ(visual->dust->emissionRate, 0.0f);
    EXPECT_FALSE(visual->skidTrails[1]->emitting);
    visual->UpdateEffects(0.5f, {0.2f, 0.3f, 0.4f, 1.0f}, 0.25f, true);
    EXPECT_FLOAT_EQ(visual->dust->emissionRate, 20.0f);
    EXPECT_EQ(visual->dust->startColor, (Platform::Color{0.2f, 0.3f, 0.4f, 1.0f}));
    EXPECT_FLOAT_EQ(visual->sparks->emissionRate, 20.0f);
    EXPECT_TRUE(visual->skidTrails[0]->emitting);

    EXPECT_TRUE(visual->IsFrontWheel(0));
    EXPECT_FALSE(visual->IsFrontWheel(3));
    // There are only four wheels; an index past the end answers false.
    EXPECT_FALSE(visual->IsFrontWheel(7));
    EXPECT_FLOAT_EQ(visual->GetWheelRadius(0), WheelRadius);

    // Radius: the mesh's half height times its world y scale; 0.3 m without a mesh.
    auto* scaled = Platform::GameObject::Create("Scaled", object);
    // The scale sits on the parent of the spinning part, so only its world scale shows it: half of
    // 0.5 m times 2 gives the radius 0.5.
    scaled->transform().SetLocalScale({1.0f, 2.0f, 1.0f});
    auto* scaledSpin = Platform::GameObject::Create("Spin", scaled);
    scaledSpin->AddComponent<Platform::MeshFilter>()->sharedMesh = PlayerTest::BoxMesh({0.2f, 0.5f, 0.5f});
    auto* bare = Platform::GameObject::Create("Bare", object);
    auto* bareSpin = Platform::GameObject::Create("Spin", bare);
    visual->wheels.push_back({nullptr, &scaledSpin->transform(), false});
    visual->wheels.push_back({nullptr, &bareSpin->transform(), false});
    EXPECT_FLOAT_EQ(visual->GetWheelRadius(4), 0.5f);
    EXPECT_FLOAT_EQ(visual->GetWheelRadius(5), 0.3f);

    // Pose: root to the world point, steer yaw, spin pitch; reset puts everything back.
    object->transform().SetPosition({10.0f, 0.0f, 0.0f});
    EXPECT_NEAR(visual->GetWheelRestWorldPosition(1).x, 10.8f, 1e-5f);
    visual->SetWheelPose(1, {11.0f, 0.2f, 1.0f}, 20.0f, 90.0f);
    Platform::Transform* root = visual->wheels[1].Root();
    EXPECT_NEAR(root->position().y, 0.2f, 1e-5f);
    const Vector3 steered = visual->wheels[1].steer->localRotation() * Vector3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(steered.x, std::sin(20.0f * Deg), 1e-5f); // positive steer turns right
    const Vector3 rolled = visual->wheels[1].spin->localRotation() * Vector3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(rolled.y, -1.0f, 1e-5f); // forward rolling turns the front down
    // The wheel root returns to its authored height, 0.35 m in the car's own space, wherever the
    // car now stands.
    visual->ResetWheels();
    EXPECT_NEAR(root->localPosition().y, WheelRadius, 1e-6f);
    EXPECT_NEAR(visual->wheels[1].steer->localRotation().w, 1.0f, 1e-6f);
}

} // namespace
