/*
 * Drives the player controller through whole runs, from the start pose through aiming, launch,
 * movement and water to the finish. A test spawns the player, launches it, advances the world by a
 * counted number of 0.02 s fixed steps and then compares state, velocity and distance with values
 * worked out by hand. The player's events feed counters in the fixture, and the test vehicle
 * writes down in a journal how its behaviours are created, entered, ticked and left. Counters and
 * journal run on across the launches of one test, so later checks compare with an earlier count or
 * reset it first.
 */
#include <cmath>
#include <vector>

#include "game/launch/IMoveInput.h"
#include "game/player/IWaterVolume.h"
#include "game/player/VisualOnlyVehicleData.h"
#include "platform/math/QuaternionMath.h"
#include "platform/physics/SphereCollider.h"
#include "tests/game/player/PlayerFixture.h"

using namespace PlayerTest;
using Kestova::CharacterState;
namespace QM = Platform::QuaternionMath;

namespace {

// The first argument is w, so this is no rotation: the player faces +Z.
const Quaternion Identity(1.0f, 0.0f, 0.0f, 0.0f);

// Unit heading `degrees` to the right of +Z.
Vector3 Heading(float degrees)
{
    const float r = degrees * 3.14159265358979f / 180.0f;
    // Sine goes to x and cosine to z, so 0 degrees is +Z, 90 is +X and negative angles lie towards
    // -X, the same signs that GetCourseAngle() returns.
    return {std::sin(r), 0.0f, std::cos(r)};
}

// The surface at 2 m lies far below the 50 m launch height, so a result taken from the water
// cannot be mistaken for the body's own height. The delay of 0.5 s is 25 fixed steps.
struct TestWater : Kestova::IWaterVolume {
    float surface = 2.0f, drag = 3.0f, sink = 1.0f, delay = 0.5f;
    float SurfaceHeight() const override { return surface; }
    float Drag() const override { return drag; }
    float SinkSpeed() const override { return sink; }
    float FinishDelay() const override { return delay; }
};

// Adds event counters and a launch without outside forces to the shared player world. Spawn() has
// to come before LaunchInVoid(), which uses the body made there.
class PlayerControllerTest : public PlayerWorld {
protected:
    int finished = 0;
    int splashes = 0;
    // Keeps the points themselves, so a test can check both how often the finish was reported and
    // where.
    std::vector<Vector3> finishPoints;

    // The subscriptions last as long as the player, through every reset, so one Spawn() serves
    // several launches. Subscribers that a test adds later work beside these.
    void Spawn(const PlayerOptions& options = {})
    {
        SpawnPlayer(options);
        player->OnRunFinished.Add([this] { ++finished; });
        player->OnSplashed.Add([this](Vector3) { ++splashes; });
        player->OnFinishReached.Add([this](Vector3 p) { finishPoints.push_back(p); });
    }

    // Launch with gravity off and nothing around: the velocity only changes by the player's rules.
    void LaunchInVoid(Vector3 velocity)
    {
        ResetAndLaunch(velocity, {0.0f, 50.0f, 0.0f});
        // Comes after the reset and launch because a reset can turn gravity back on, as the splash
        // test shows.
        body->SetUseGravity(false);
    }
};

TEST_F(PlayerControllerTest, RunCycleMovesThroughTheStatesAndFreshBehaviourEachRun)
{
    Spawn();
    EXPECT_EQ(player->State(), CharacterState::Idle);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(Kestova::PlayerController::Instance(), player);

    // A yaw of 90 degrees turns the start's forward from +Z to +X, so the course and the pulls
    // below run along x.
    const Quaternion start = QM::Euler(0.0f, 90.0f, 0.0f);
    player->ResetToStart({1.0f, 0.0f, 2.0f}, start);
    EXPECT_EQ(player->State(), CharacterState::Idle);
    EXPECT_NEAR(player->CourseForward().x, 1.0f, 1e-5f);

    // If the pull were accepted while idle, z would go from 2 to 1.
    player->SetAimPull({0.0f, 0.0f, -1.0f}, start); // ignored while idle
    EXPECT_NEAR(player->transform().position().z, 2.0f, 1e-5f);

    player->BeginAim();
    EXPECT_EQ(player->State(), CharacterState::Aiming);
    // The pull is an offset from the start position in world axes: x 1 - 1 = 0 and y 0 + 0.5 =
    // 0.5. Cancelling puts x back to 1.
    player->SetAimPull({-1.0f, 0.5f, 0.0f}, QM::Euler(-20.0f, 90.0f, 0.0f));
    EXPECT_NEAR(player->transform().position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(player->transform().position().y, 0.5f, 1e-5f);
    player->CancelAim();
    EXPECT_EQ(player->State(), CharacterState::Idle);
    EXPECT_NEAR(player->transform().position().x, 1.0f, 1e-5f);

    player->BeginAim();
    player->SetAimPull({-1.0f, 0.5f, 0.0f}, QM::Euler(-20.0f, 90.0f, 10.0f));
    // Counted right before the launch, because a reset creates a behaviour too. The launch itself
    // must add exactly one, and that one must be the last entered.
    const int createdBefore = vehicle->journal->created;
    player->Launch({8.0f, 4.0f, 0.0f});
    EXPECT_EQ(player->State(), CharacterState::Launched);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(body->interpolation(), Platform::RigidbodyInterpolation::Interpolate);
    EXPECT_NEAR(body->velocity().x, 8.0f, 1e-4f);
    // Pitch and roll of the aim pose are dropped, the yaw kept.
    EXPECT_NEAR(player->transform().up().y, 1.0f, 1e-4f);
    EXPECT_NEAR(player->transform().forward().x, 1.0f, 1e-4f);
    EXPECT_EQ(vehicle->journal->created, createdBefore + 1);
    EXPECT_EQ(vehicle->journal->events.back(), "enter " + std::to_string(createdBefore + 1));

    // The behaviour is ticked once per fixed step, so the count is an exact 3 and must still be 3
    // two steps after the finish.
    Steps(3);
    EXPECT_EQ(vehicle->journal->ticks, 3);
    player->FinishRun();
    EXPECT_EQ(player->State(), CharacterState::Finished);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(finished, 1);
    Steps(2);
    EXPECT_EQ(vehicle->journal->ticks, 3) << "no movement after the run";
}

TEST_F(PlayerControllerTest, DistanceIsAlongTheFlatLaunchDirectionAndNeverNegative)
{
    Spawn();
    // Straight up: no horizontal launch direction, so no distance however the body drifts.
    LaunchInVoid({0.0f, 10.0f, 0.0f});
    // This drift covers about 0.6 m on x and z in 10 steps, enough to show up if distance were
    // measured from displacement alone.
    body->SetVelocity({3.0f, 10.0f, 3.0f});
    Steps(10);
    EXPECT_EQ(player->LaunchForward(), Vector3(0.0f));
    EXPECT_EQ(player->DistanceTraveled(), 0.0f);

    // Forward along the launch direction, whatever the height.
    LaunchInVoid({0.0f, 5.0f, 10.0f});
    Steps(10);
    // The launch starts at z = 0 and points along +Z once flattened, so the body's z is the
    // expected distance; the 5 m/s upwards adds nothing.
    EXPECT_NEAR(player->DistanceTraveled(), body->position().z, 1e-3f);
    EXPECT_GT(player->DistanceTraveled(), 1.5f);

    // Ends behind the launch point: 0, not negative.
    LaunchInVoid({0.0f, 0.0f, 1.0f});
    // The reference direction is fixed by the launch at +Z. Turning the velocity round afterwards
    // does not turn it, so the projected distance goes negative and is cut to 0.
    body->SetVelocity({0.0f, 0.0f, -10.0f});
    Steps(20);
    EXPECT_LT(body->position().z, -1.0f);
    EXPECT_EQ(player->DistanceTraveled(), 0.0f);
}

TEST_F(PlayerControllerTest, SplashMeasuresToTheSurfacePointSinksAndFinishesOnceAfterTheDelay)
{
    Spawn();
    TestWater water;
    LaunchInVoid({0.0f, 0.0f, 10.0f});
    Steps(5);
    // LaunchInVoid() switched gravity off; it is turned on again so the check below shows that
    // entering the water is what clears it.
    body->SetUseGravity(true);
    player->EnterWater(water);
    const Vector3 at = body->position();
    EXPECT_EQ(player->State(), CharacterState::Sinking);
    EXPECT_FALSE(body->useGravity());
    EXPECT_EQ(splashes, 1);
    // x and z come from the body and the height from the water surface, so the run ends at 2 m
    // although the body is near 50 m.
    EXPECT_EQ(player->RunEndPosition(), Vector3(at.x, 2.0f, at.z));
    const float distance = player->DistanceTraveled();
    EXPECT_NEAR(distance, at.z, 1e-4f);

    player->EnterWater(water); // a second trigger of the same water
    EXPECT_EQ(splashes, 1);

    const int ticks = vehicle->journal->ticks;
    // 0.2 s, well inside the delay. With a drag of 3 the 10 m/s fall to roughly 5.5 (10 * e^-0.6),
    // hence the bound of 6.
    Steps(10);
    EXPECT_EQ(vehicle->journal->ticks, ticks) << "no movement while sinking";
    EXPECT_FLOAT_EQ(player->DistanceTraveled(), distance) << "the body drifts on, the distance stays";
    EXPECT_LT(body->velocity().z, 6.0f) << "the water's drag slows the body";
    EXPECT_LT(body->velocity().y, -0.3f) << "and pulls it down";
    EXPECT_EQ(finished, 0);
    // Together with the 10 steps before, this makes 0.6 s since the splash.
    Steps(20); // past the 0.5 s delay of game time
    EXPECT_EQ(player->State(), CharacterState::Finished);
    EXPECT_EQ(finished, 1);
    const int visualTicks = vehicle->journal->visualTicks;
    Steps(3);
    EXPECT_EQ(vehicle->journal->visualTicks, visualTicks) << "no vehicle visuals in the water";

    // The reset forgets the water: gravity back, distance measured to the body again.
    player->ResetToStart({0.0f, 50.0f, 0.0f}, Identity);
    EXPECT_TRUE(body->useGravity());
    EXPECT_NEAR(player->RunEndPosition().y, 50.0f, 1e-4f);
}

TEST_F(PlayerControllerTest, FinishingAnotherWayWhileSinkingCancelsTheDelayedFinish)
{
    Spawn();
    TestWater water;
    LaunchInVoid({0.0f, 0.0f, 10.0f});
    player->EnterWater(water);
    // Ends the run while the water's delay is still counting. The 40 steps after it last 0.8 s, so
    // a delayed finish that survived would raise the count to 2.
    player->FinishRun();
    Steps(40);
    EXPECT_EQ(finished, 1);

    // A splash subscriber that starts the next attempt at once: the old water must not end it.
    player->OnSplashed.Add([this](Vector3) { player->ResetToStart({0.0f, 50.0f, 0.0f}, Identity); });
    LaunchInVoid({0.0f, 0.0f, 10.0f});
    player->EnterWater(water);
    Steps(40);
    EXPECT_EQ(player->State(), CharacterState::Idle);
    EXPECT_EQ(finished, 1);
}

TEST_F(PlayerControllerTest, StopCheckCountsTheThresholdAsStoppedAndFinishesAtTheDelay)
{
    struct Case {
        Vector3 velocity;
        int stepsToFinish; // 0 = never within 40 steps
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 0.3f}, 20},  // exactly the threshold counts as stopped: 20 x 0.02 s = 0.4 s
        {{0.0f, 0.0f, 0.0f}, 20},
        {{0.0f, 0.0f, 0.31f}, 0},
        {{0.0f, 0.0f, -5.0f}, 20}, // rolling back finishes however fast
        {{5.0f, 0.0f, 0.0f}, 0},   // 90 degrees off but not backwards
    };
    Spawn();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "velocity z " << c.velocity.z << " x " << c.velocity.x);
        HoldVelocity(c.velocity);
        finished = 0;
        // The launch direction follows the case's velocity, but the course stays +Z from the start
        // rotation. That is why -5 along z counts as rolling back even though it is also the
        // launch direction.
        LaunchInVoid(c.velocity);
        int steps = 0;
        // The loop leaves on the step that finishes the run, which makes `steps` exact. The limit
        // of 40 is twice the delay, long enough to tell never from late.
        while (finished == 0 && steps < 40) {
            Steps(1);
            ++steps;
        }
        EXPECT_EQ(finished == 0 ? 0 : steps, c.stepsToFinish);
        // Ends the runs that did not stop by themselves. The extra count does no harm because
        // `finished` is set back to 0 before the next launch.
        player->FinishRun();
    }

    // 15 float steps of 0.02 s sum to a hair under 0.3: the timer still fires on the 15th.
    player->stopCheckDelay = 0.3f;
    HoldVelocity(Vector3(0.0f));
    finished = 0;
    LaunchInVoid(Vector3(0.0f));
    Steps(14);
    EXPECT_EQ(finished, 0);
    Steps(1);
    EXPECT_EQ(finished, 1);
}

TEST_F(PlayerControllerTest, StopTimerRestartsWhenTheBodyMovesAgain)
{
    Spawn();
    int step = 0;
    vehicle->tick = [&step](Kestova::IVehicleHost& p) {
        ++step;
        // The check sees the velocity set in the same step. The jump to 5 m/s on step 15 clears
        // the timer, so the 20 resting steps are 16 to 35: nothing after 34, finished on 35. A
        // timer that did not restart would fire on step 20.
        p.GetRigidbody()->SetVelocity({0.0f, 0.0f, step == 15 ? 5.0f : 0.0f});
    };
    LaunchInVoid({0.0f, 0.0f, 0.0f});
    Steps(34);
    EXPECT_EQ(finished, 0);
    Steps(1);
    EXPECT_EQ(finished, 1);
}

TEST_F(PlayerControllerTest, BehaviourEndingTheRunInItsStepFinishesOnlyOnce)
{
    // At rest for 19 steps, then the behaviour ends the run itself on the step where the stop
    // timer would also fire.
    int step = 0;
    vehicle->tick = [&step](Kestova::IVehicleHost& p) {
        p.GetRigidbody()->SetVelocity(Vector3(0.0f));
        // Step 20 is where 20 * 0.02 s reaches the 0.4 s delay, so both ways to end the run meet
        // in one step. Without a state check after the tick, `finished` would become 2.
        if (++step == 20)
            p.FinishRun();
    };
    Spawn();
    LaunchInVoid(Vector3(0.0f));
    Steps(25);
    EXPECT_EQ(finished, 1);

    // A subscriber that starts the next attempt at once drops the behaviour that is still running.
    vehicle->tick = [](Kestova::IVehicleHost& p) { p.FinishRun(); };
    // The reset happens while the behaviour's tick is still on the call stack, so the step has to
    // go on correctly after its behaviour was replaced. The player is idle from then on, and the
    // remaining steps must not finish again.
    player->OnRunFinished.Add([this] { player->ResetToStart({0.0f, 50.0f, 0.0f}, Identity); });
    LaunchInVoid({0.0f, 0.0f, 0.1f});
    Steps(3);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(player->State(), CharacterState::Idle);
}

TEST_F(PlayerControllerTest, CourseBrakeGrowsFromTheSoftToTheMaxAngle)
{
    struct Case {
        float degrees;
        float brake; // m/s per second
    };
    // The brake grows linearly between 40 and 75 degrees up to 4: at 57.5 it is (57.5 - 40) / 35 =
    // 0.5 of that, so 2. The sign of the angle does not matter, and beyond 75 it stays at 4.
    const Case cases[] = {{0.0f, 0.0f}, {40.0f, 0.0f}, {-57.5f, 2.0f}, {57.5f, 2.0f}, {75.0f, 4.0f}, {120.0f, 4.0f}};
    Spawn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        LaunchInVoid(Heading(c.degrees) * 10.0f);
        Steps(1);
        // One step at full brake takes 4 * 0.02 = 0.08 off, from 10 to 9.92; half brake gives
        // 9.96.
        EXPECT_NEAR(player->Speed(), 10.0f - c.brake * 0.02f, 1e-4f);
        EXPECT_NEAR(player->GetCourseAngle(body->velocity()), c.degrees, 1e-3f) << "the direction is kept";
    }
}

TEST_F(PlayerControllerTest, CourseAngleAndTurnLimit)
{
    Spawn();
    struct Case {
        float degrees, turn, expected;
    };
    // A turn away from the course is scaled by what is left up to the max angle: at 57.5 degrees
    // half of it, from 75 on nothing. Whether a turn leads away depends on the signs: 0.7 at -80
    // degrees points back to the course and passes whole.
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f},    {40.0f, 1.0f, 1.0f},   {57.5f, 1.0f, 0.5f},  {75.0f, 1.0f, 0.0f},
        {100.0f, 0.5f, 0.0f},  {-57.5f, -1.0f, -0.5f},
        // Turning back towards the course is never reduced.
        {100.0f, -1.0f, -1.0f}, {-80.0f, 0.7f, 0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_NEAR(player->GetCourseAngle(Heading(c.degrees)), c.degrees, 1e-3f);
        // The heading is given three times unit length to show that its angle counts and its
        // length does not.
        EXPECT_NEAR(player->LimitTurn(Heading(c.degrees) * 3.0f, c.turn), c.expected, 1e-4f);
    }
    EXPECT_EQ(player->GetCourseAngle({0.0f, -1.0f, 0.001f}), 0.0f) << "a vertical heading has no course angle";
    EXPECT_NEAR(player->GetCourseAngle({0.0f, 0.0f, -1.0f}), 180.0f, 1e-3f);

    // The course follows the start rotation; a start pointing straight up keeps the last course.
    player->ResetToStart({}, QM::Euler(0.0f, 90.0f, 0.0f));
    // The course now points along +X, so +Z lies 90 degrees to its left.
    EXPECT_NEAR(player->GetCourseAngle({0.0f, 0.0f, 1.0f}), -90.0f, 1e-3f);
    // Straight up has no flat forward to take a course from, so the +X of the previous reset
    // remains.
    player->ResetToStart({}, QM::Euler(-90.0f, 0.0f, 0.0f));
    EXPECT_NEAR(player->CourseForward().x, 1.0f, 1e-4f);
}

TEST_F(PlayerControllerTest, RocketDrivesTheSpeedAndBoostsRaiseItsTarget)
{
    Spawn();
    LaunchInVoid({0.0f, 0.0f, 20.0f});
    player->StartRocket(30.0f);
    Steps(1);
    // The rocket adds 0.8 m/s in one step. The missing 10 m/s take 13 steps, so 20 more also show
    // that it settles on the target and does not overshoot.
    EXPECT_NEAR(player->Speed(), 20.8f, 1e-4f);
    Steps(20);
    EXPECT_NEAR(player->Speed(), 30.0f, 1e-4f);

    // The boost raises the velocity and the rocket's target together. With the target left at 30,
    // speed and target would disagree from the next step on.
    player->AddSpeed(5.0f);
    EXPECT_NEAR(player->Speed(), 35.0f, 1e-4f);
    EXPECT_FLOAT_EQ(player->RocketSpeed(), 35.0f);
    Steps(5);
    EXPECT_NEAR(player->Speed(), 35.0f, 1e-4f) << "the boost lasts under turbo";

    // Moving backwards: full course brake (2 - 0.08), then the rocket pushes along the body's
    // forward (+ 0.8).
    body->SetVelocity({0.0f, 0.0f, -2.0f});
    // The rocket works on the speed without its sign and lays it along the body's forward. The
    // result is therefore +2.72 (1.92 + 0.8) after a single step, not -1.92 + 0.8 = -1.12.
    Steps(1);
    EXPECT_NEAR(body->velocity().z, 2.72f, 1e-4f);

    player->StopRocket();
    Steps(3);
    EXPECT_NEAR(body->velocity().z, 2.72f, 1e-4f);
}

TEST_F(PlayerControllerTest, AddSpeedGoesAlongTheMotionOrForwardAndNeverMovesAKinematicBody)
{
    Spawn();
    // Before the launch the body is kinematic, so the boost must leave its velocity at zero.
    player->AddSpeed(5.0f);
    EXPECT_EQ(body->velocity(), Vector3(0.0f));

    LaunchInVoid({3.0f, 0.0f, 4.0f});
    // (3, 0, 4) has length 5, so 5 more doubles it to (6, 0, 8) with the direction unchanged. No
    // rocket is running, so its target has to stay 0.
    player->AddSpeed(5.0f);
    EXPECT_NEAR(body->velocity().x, 6.0f, 1e-4f);
    EXPECT_NEAR(body->velocity().z, 8.0f, 1e-4f);
    EXPECT_FLOAT_EQ(player->RocketSpeed(), 0.0f);

    // 0.05 m/s is too slow to give a direction. Forward is still +Z although the launch went
    // sideways, because the launch does not turn the body to its velocity.
    body->SetVelocity({0.05f, 0.0f, 0.0f});
    player->AddSpeed(2.0f);
    EXPECT_NEAR(body->velocity().z, 2.0f, 1e-4f) << "from near rest the boost goes forward";
}

TEST_F(PlayerControllerTest, KnockbackScalesTheVelocityUnlessIronSkinAndBreakThroughUndoesTheImpact)
{
    Spawn();
    LaunchInVoid({0.0f, 0.0f, 10.0f});
    Steps(1);
    player->SetIronSkinActive(true);
    // Ignored while the iron skin is on; the same call after it is off halves 10 to 5.
    player->ApplyKnockback(0.5f);
    EXPECT_NEAR(player->Speed(), 10.0f, 1e-4f);
    player->SetIronSkinActive(false);
    player->ApplyKnockback(0.5f);
    EXPECT_NEAR(player->Speed(), 5.0f, 1e-4f);

    // This step records the 5 m/s as the pre-step velocity, the value that BreakThrough() goes
    // back to.
    Steps(1);
    EXPECT_NEAR(player->PreStepVelocity().z, 5.0f, 1e-4f);
    body->SetVelocity({0.0f, 0.0f, 0.5f}); // the impact of a solid prop
    // 5 * 0.8 = 4: the factor applies to the velocity before the impact. Taken from the current
    // 0.5 it would give 0.4.
    player->BreakThrough(0.8f);
    EXPECT_NEAR(body->velocity().z, 4.0f, 1e-4f);
}

TEST_F(PlayerControllerTest, SwapAndRevertVehicleBehaviours)
{
    Spawn();
    // Has its own journal, so its behaviours are numbered from 1 independently of the default
    // vehicle's.
    auto other = std::make_shared<TestVehicle>();
    other->hideCharacter = true;
    other->visualPrefab = ModelPrefab("Other Model", {1.0f, 1.0f, 1.0f}, {0.0f, 0.5f, 0.0f}, false);

    LaunchInVoid({0.0f, 0.0f, 10.0f});
    const int defaultNumber = vehicle->journal->created;
    // Kept to compare by address later: the revert must bring back this very object and not an
    // equal new one.
    Kestova::MovementBehavior* launched = player->ActiveBehavior();

    player->SwapVehicle(other);
    EXPECT_EQ(vehicle->journal->events.back(), "exit " + std::to_string(defaultNumber));
    EXPECT_EQ(other->journal->events, std::vector<std::string>{"enter 1"});
    EXPECT_EQ(player->CurrentVehicle(), other);
    EXPECT_FALSE(player->characterVisual->gameObject().activeSelf());

    // A visual-only vehicle changes the model and the rider, not the movement.
    auto visualOnly = std::make_shared<Kestova::VisualOnlyVehicleData>();
    visualOnly->visualPrefab = ModelPrefab("Balloon", {1.0f, 1.0f, 1.0f}, {0.0f, 0.5f, 0.0f}, false);
    Kestova::MovementBehavior* swapped = player->ActiveBehavior();
    player->SwapVehicle(visualOnly);
    EXPECT_EQ(player->ActiveBehavior(), swapped);
    // The rider is visible again because the new vehicle decides about it; the hiding asked for by
    // `other` must not carry over to the next model.
    EXPECT_TRUE(player->characterVisual->gameObject().activeSelf());

    // Makes a second behaviour from `other`, which is why the revert leaves number 2.
    player->SwapVehicle(other);
    player->RevertVehicle(); // launched: applied now
    EXPECT_EQ(player->ActiveBehavior(), launched);
    EXPECT_EQ(other->journal->events.back(), "exit 2");
    EXPECT_EQ(vehicle->journal->events.back(), "enter " + std::to_string(defaultNumber));
    EXPECT_EQ(player->CurrentVehicle(), vehicle);
    EXPECT_EQ(player->ActiveVisualOverride(), nullptr);
    EXPECT_TRUE(player->characterVisual->gameObject().activeSelf());
    // Nothing is compared afterwards; the step itself has to run on the restored behaviour.
    Steps(1);
}

TEST_F(PlayerControllerTest, RevertOutsideTheRunWaitsForTheNextReset)
{
    Spawn();
    auto other = std::make_shared<TestVehicle>();
    other->visualPrefab = ModelPrefab("Other Model", {1.0f, 1.0f, 1.0f}, {0.0f, 0.5f, 0.0f}, false);
    LaunchInVoid({0.0f, 0.0f, 10.0f});
    player->SwapVehicle(other);
    player->FinishRun();

    // The run is over, so the call just leaves a mark. Vehicle and model stay as they are, and
    // `other` gets no exit until the reset.
    player->RevertVehicle();
    EXPECT_TRUE(player->IsVehicleRevertPending());
    EXPECT_EQ(player->CurrentVehicle(), other);
    EXPECT_NE(player->ActiveVisualOverride(), nullptr);
    EXPECT_EQ(other->journal->events, std::vector<std::string>{"enter 1"});

    // Taken before the reset: this number belongs to the default behaviour put aside by the swap,
    // and the next one to the behaviour the reset creates.
    const int created = vehicle->journal->created;
    player->ResetToStart({}, Identity);
    EXPECT_FALSE(player->IsVehicleRevertPending());
    EXPECT_EQ(other->journal->events.back(), "exit 1");
    EXPECT_EQ(player->ActiveVisualOverride(), nullptr);
    EXPECT_EQ(player->CurrentVehicle(), vehicle);
    // The revert re-enters the old default behaviour, then the reset makes a fresh one.
    ASSERT_GE(vehicle->journal->events.size(), 2u);
    EXPECT_EQ(vehicle->journal->events.end()[-1], "enter " + std::to_string(created + 1));
    EXPECT_EQ(vehicle->journal->events.end()[-2], "enter " + std::to_string(created));
}

TEST_F(PlayerControllerTest, ReachFinishReportsButTheRunGoesOnUntilRest)
{
    Spawn();
    LaunchInVoid({0.0f, 0.0f, 10.0f});
    // Started so that the check below can show the finish line turning it off.
    player->StartRocket(20.0f);
    player->ReachFinish({0.0f, 0.0f, 100.0f});
    ASSERT_EQ(finishPoints.size(), 1u);
    EXPECT_EQ(finishPoints[0], Vector3(0.0f, 0.0f, 100.0f));
    EXPECT_EQ(player->RocketSpeed(), 0.0f);
    EXPECT_EQ(player->State(), CharacterState::Launched);
    Steps(5);
    EXPECT_EQ(finished, 0);
    // Rest for 25 steps passes the 20 steps of the stop check, which is what ends the run here and
    // not the finish line.
    body->SetVelocity(Vector3(0.0f));
    Steps(25);
    EXPECT_EQ(finished, 1);
    player->ReachFinish({});
    EXPECT_EQ(finishPoints.size(), 1u) << "only while launched";
}

TEST_F(PlayerControllerTest, FailAndCrashOnlyActWhileLaunched)
{
    Spawn();
    player->Fail();
    EXPECT_EQ(finished, 0);
    LaunchInVoid({0.0f, 0.0f, 10.0f});
    player->Crash(nullptr); // no ejection in this build: ignored, the run goes on
    EXPECT_EQ(player->State(), CharacterState::Launched);
    EXPECT_FALSE(player->IsEjected());
    player->Fail();
    EXPECT_EQ(player->State(), CharacterState::Finished);
    EXPECT_EQ(finished, 1);
}

TEST_F(PlayerControllerTest, GroundProbeSeesGroundButNotTriggersPickupsOrItself)
{
    MakeGround();
    auto* pickup = Platform::GameObject::Create("Pickup");
    // The box spans y 0 to 0.4, so the player's origin at y = 0 touches it. The expected ground
    // point at y = 0 on the ground's own collider shows that the probe passes through this layer.
    pickup->SetLayer(11);
    pickup->transform().SetPosition({5.0f, 0.2f, 0.0f});
    pickup->AddComponent<Platform::BoxCollider>()->SetSize({1.0f, 0.4f, 1.0f});
    auto* trigger = Platform::GameObject::Create("Trigger");
    trigger->transform().SetPosition({-5.0f, 0.2f, 0.0f});
    auto* box = trigger->AddComponent<Platform::BoxCollider>();
    box->SetSize({1.0f, 0.4f, 1.0f});
    // Same size and height as the pickup but on the default layer, so the trigger flag is the one
    // reason for the probe to skip it.
    box->SetIsTrigger(true);
    Spawn();

    struct Case {
        Vector3 position;
        bool grounded;
    };
    // Reach: 0.15 m below the origin. The airborne case comes last: it keeps the point before it.
    const Case cases[] = {{{0.0f, 0.0f, 0.0f}, true}, {{0.0f, 0.1f, 0.0f}, true}, {{5.0f, 0.0f, 0.0f}, true},
                          {{-5.0f, 0.0f, 0.0f}, true}, {{-5.0f, 0.3f, 0.0f}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position.x + c.position.y);
        // The player is reset but not launched, so this also shows that the probe runs while it is
        // idle. One step is needed before the results belong to the new position.
        player->ResetToStart(c.position, Identity);
        Steps(1);
        EXPECT_EQ(player->IsGrounded(), c.grounded);
        if (c.grounded) {
            EXPECT_EQ(player->GroundCollider(), ground->GetComponent<Platform::BoxCollider>());
            EXPECT_NEAR(player->GroundPoint().y, 0.0f, 1e-4f);
            EXPECT_NEAR(player->GroundPoint().x, c.position.x, 1e-4f);
        } else {
            EXPECT_EQ(player->GroundCollider(), nullptr);
            EXPECT_NEAR(player->GroundPoint().x, -5.0f, 1e-4f) << "the last ground point is kept";
        }
        EXPECT_NEAR(player->GroundNormal().y, 1.0f, 1e-5f);
    }

    // Ground destroyed under the player (a broken crate) before the next probe: track marks asked
    // for in a frame without a fixed step must not reach the dead collider.
    player->ResetToStart({0.0f, 0.0f, 0.0f}, Identity);
    Steps(1);
    ASSERT_EQ(player->GroundCollider(), ground->GetComponent<Platform::BoxCollider>());
    // No step follows, so the player still holds what the last probe found. GroundCollider() has
    // to notice by itself that the object is gone.
    Platform::Object::DestroyImmediate(ground);
    EXPECT_EQ(player->GroundCollider(), nullptr);
    std::vector<Kestova::TrackContact> contacts(1);
    EXPECT_EQ(player->GetTrackContacts(contacts), 1);
    EXPECT_FALSE(contacts[0].IsOnTerrain);
}

TEST_F(PlayerControllerTest, CollisionsReachTheBehaviourOnlyWhileLaunched)
{
    auto* wall = Platform::GameObject::Create("Wall");
    // The wall's near face is at z = 3.5, which 10 m/s reaches in about 18 steps, so 30 are
    // enough.
    wall->transform().SetPosition({0.0f, 51.0f, 4.0f});
    wall->AddComponent<Platform::BoxCollider>()->SetSize({10.0f, 10.0f, 1.0f});
    Spawn();
    TestWater water;

    LaunchInVoid({0.0f, 0.0f, 10.0f});
    Steps(30);
    auto collisions = [this] {
        int n = 0;
        // Searching backwards from position 0 can match at the very start alone, so this tests for
        // the prefix; the comparison adds 1 or 0.
        for (const std::string& e : vehicle->journal->events)
            n += e.rfind("collision", 0) == 0;
        return n;
    };
    EXPECT_GE(collisions(), 1);

    // The journal keeps the hits of the first run, so the second is judged by the count not
    // growing.
    const int before = collisions();
    LaunchInVoid({0.0f, 0.0f, 10.0f});
    player->EnterWater(water);
    Steps(30);
    EXPECT_EQ(collisions(), before) << "a sinking player does not crash";
}

TEST_F(PlayerControllerTest, TrackContactsAreProjectedOntoTheGroundPlane)
{
    MakeGround();
    Spawn();
    Steps(1);
    // The size of the span limits how many contacts are written: two here although four track
    // points follow, and none for an empty span.
    std::vector<Kestova::TrackContact> contacts(2);
    // The default model has no track points: one contact at the ground point.
    EXPECT_EQ(player->GetTrackContacts(contacts), 1);
    EXPECT_NEAR(contacts[0].Point.y, 0.0f, 1e-4f);
    EXPECT_FALSE(contacts[0].IsOnTerrain);
    EXPECT_EQ(player->GetTrackContacts(std::span<Kestova::TrackContact>()), 0);

    auto* visual = player->ActiveVisual();
    ASSERT_NE(visual, nullptr);
    visual->trackWidth = 0.25f;
    for (int i = 0; i < 4; ++i) {
        auto* point = Platform::GameObject::Create("Track", &visual->transform());
        // Placed 0.7 m above the ground so that a contact height of 0 can only come from the
        // projection. The x values 0, 1, 2, 3 tell the points apart.
        point->transform().SetLocalPosition({i * 1.0f, 0.7f, 1.0f});
        visual->trackPoints.push_back(&point->transform());
    }
    EXPECT_EQ(player->GetTrackContacts(contacts), 2);
    EXPECT_NEAR(contacts[1].Point.x, 1.0f, 1e-4f);
    EXPECT_NEAR(contacts[1].Point.y, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(contacts[1].Width, 0.25f);
    EXPECT_EQ(visual->BoostPoints().size(), 4u) << "flames go to the track points without boost points";
}

// A steering stick as the UI builds it: a scene component.
class TestStick : public Platform::Behaviour, public Kestova::IMoveInput {
public:
    Platform::Vector2 GetMoveValue() const override { return {0.5f, 0.0f}; }
};

TEST_F(PlayerControllerTest, MoveValueComesFromTheStickWhileItExists)
{
    Spawn();
    EXPECT_EQ(player->MoveValue(), Platform::Vector2(0.0f));
    auto* stickObject = Platform::GameObject::Create("Stick");
    player->SetMoveInput(stickObject->AddComponent<TestStick>());
    EXPECT_EQ(player->MoveValue(), Platform::Vector2(0.5f, 0.0f));
    // The player still has the stick set when its object is destroyed, so MoveValue() must notice
    // this and fall back to zero.
    Platform::Object::DestroyImmediate(stickObject); // the page holding it went away
    EXPECT_EQ(player->MoveValue(), Platform::Vector2(0.0f));
}

TEST_F(PlayerControllerTest, MissingDefaultVehicleIsReportedAndTheRunStillWorks)
{
    // Has to exist before Spawn(), because the missing vehicle is reported while the player is
    // being set up.
    Platform::LogCapture log;
    PlayerOptions options;
    options.vehicle = false;
    Spawn(options);
    EXPECT_EQ(log.Count(Platform::LogType::Error, "[PlayerController]: defaultVehicle not assigned."), 1);
    EXPECT_EQ(player->ActiveBehavior(), nullptr);
    // Launched at rest without a behaviour: the stop check belongs to the player itself, so the
    // run still ends after 20 steps, within the 25 taken here.
    LaunchInVoid({0.0f, 0.0f, 0.0f});
    Steps(25);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(player->GetTrackContacts(std::span<Kestova::TrackContact>()), 0);
}

} // namespace
