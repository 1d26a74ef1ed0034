/*
 * Covers the camera side of a run: which virtual camera is live, how a target is framed, and the
 * shake, field of view and speed line effects. Camera tests build four cameras and a controller in
 * a bare engine, call the static functions and read the results from priorities, bodies and
 * lenses. The effect tests advance time by hand, through engine ticks or direct steps, and compare
 * the values with worked numbers. Shake and field of view offset are shared static state, so tests
 * that change them put them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/geometric.hpp>

#include "game/flow/CameraController.h"
#include "game/flow/CameraShakeExtension.h"
#include "game/flow/SpeedFeedbackController.h"
#include "game/flow/SpeedFovExtension.h"
#include "platform/camera/CameraMath.h"
#include "platform/camera/Composer.h"
#include "platform/camera/ThirdPersonFollow.h"
#include "platform/camera/Transposer.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "game/world/CourseEvents.h"
#include "persistence/PlayerSettings.h"
#include "platform/math/Mathf.h"
#include "platform/math/QuaternionMath.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "support/VectorExpect.h"

using namespace Kestova;
using Platform::GameObject;
using Platform::Vector3;

namespace {

using Platform::Testing::ExpectNear;

// The size is the full edge length and the position is local to the parent. The renderer is
// returned so that a caller can disable it or reach its object.
Platform::MeshRenderer* AddBox(GameObject& parent, const char* name, Vector3 position, Vector3 size)
{
    GameObject* go = GameObject::Create(name, &parent);
    go->transform().SetLocalPosition(position);
    go->AddComponent<Platform::MeshFilter>()->sharedMesh = Platform::MeshBuilder::Box(size);
    return go->AddComponent<Platform::MeshRenderer>();
}

class CameraControllerTest : public ::testing::Test {
protected:
    Platform::Engine engine;
    CameraController* controller = nullptr;

    // The run camera gets a follow body and no aim; the others get a Transposer and a Composer,
    // the pair that the framing tests write their offsets into.
    Platform::VirtualCamera* MakeCamera(const char* name, bool follow)
    {
        auto* vcam = GameObject::Create(name)->AddComponent<Platform::VirtualCamera>();
        if (follow) {
            vcam->SetBody<Platform::ThirdPersonFollow>();
        } else {
            vcam->SetBody<Platform::Transposer>();
            vcam->SetAim<Platform::Composer>();
        }
        return vcam;
    }

    void SetUp() override
    {
        auto* aim = MakeCamera("Aim", false);
        auto* run = MakeCamera("Run", true);
        auto* upgrade = MakeCamera("Upgrade", false);
        auto* start = MakeCamera("Start", false);
        engine.BeginConstruction(); // wired before it wakes, as the scene builder does
        controller = GameObject::Create("Cameras")->AddComponent<CameraController>();
        controller->aimCamera = aim;
        controller->runCamera = run;
        controller->upgradeFocusCamera = upgrade;
        controller->startCamera = start;
        engine.EndConstruction();
    }
};

} // namespace

TEST_F(CameraControllerTest, EachStateRaisesExactlyItsCamera)
{
    struct Case {
        CameraState state;
        Platform::VirtualCamera* live;
    };
    // The states run in turn on one controller and all four priorities are checked each time, so a
    // camera left raised from the pass before fails the test.
    for (const Case& c : {Case{CameraState::Aim, controller->aimCamera}, Case{CameraState::Run, controller->runCamera},
                          Case{CameraState::UpgradeFocus, controller->upgradeFocusCamera},
                          Case{CameraState::Start, controller->startCamera}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        CameraController::SetState(c.state);
        for (Platform::VirtualCamera* vcam : {controller->aimCamera, controller->runCamera, controller->upgradeFocusCamera,
                                              controller->startCamera})
            EXPECT_EQ(vcam->priority, vcam == c.live ? CameraController::ActivePriority : CameraController::InactivePriority);
    }
}

TEST_F(CameraControllerTest, RunCameraTakesTheCharacterSettingsAndTarget)
{
    RunCameraSettings settings;
    settings.shoulderOffset = {0.0f, 4.0f, -7.0f};
    settings.cameraDistance = 5.0f;
    settings.fieldOfView = 70.0f;
    CameraController::SetRunCamera(settings);
    auto* follow = controller->runCamera->GetBody<Platform::ThirdPersonFollow>();
    ExpectNear(follow->shoulderOffset, settings.shoulderOffset);
    EXPECT_FLOAT_EQ(follow->cameraDistance, 5.0f);
    EXPECT_FLOAT_EQ(controller->runCamera->lens.fieldOfView, 70.0f);

    GameObject* target = GameObject::Create("Target");
    CameraController::SetRunTarget(&target->transform());
    EXPECT_EQ(controller->runCamera->Follow(), &target->transform());
    EXPECT_EQ(controller->runCamera->LookAt(), &target->transform());
    // Freezing clears both targets, so the camera no longer has anything to follow or look at.
    CameraController::FreezeRun();
    EXPECT_EQ(controller->runCamera->Follow(), nullptr);
    EXPECT_EQ(controller->runCamera->LookAt(), nullptr);
}

TEST_F(CameraControllerTest, VisualBoundsJoinOnlyActiveMeshRenderers)
{
    GameObject* root = GameObject::Create("Model");
    root->transform().SetPosition({10.0f, 0.0f, 0.0f});
    // With no mesh below the root, the result is a box of no size at the root's position, not at
    // the world origin.
    EXPECT_FALSE(glm::length(CameraController::GetVisualBounds(&root->transform()).extents) > 0.0f);
    ExpectNear(CameraController::GetVisualBounds(&root->transform()).center, {10.0f, 0.0f, 0.0f});

    AddBox(*root, "A", {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});  // x 9..11, y 0..2
    AddBox(*root, "B", {0.0f, 0.0f, 4.0f}, {1.0f, 1.0f, 2.0f});  // z 3..5
    // This box and the next would push x out to 60.5 and -40.5 if counted. One has its renderer
    // disabled, the other its whole object inactive, so both ways of hiding are covered.
    AddBox(*root, "Off", {50.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f})->SetEnabled(false);
    AddBox(*root, "Hidden", {-50.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f})->gameObject().SetActive(false);
    // A line is drawn too but is not a mesh; counting it would raise the top to y = 100.
    auto* line = GameObject::Create("Line", root)->AddComponent<Platform::LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(1, {0.0f, 100.0f, 0.0f});

    const Platform::Bounds bounds = CameraController::GetVisualBounds(&root->transform());
    // The lowest y comes from B, half a unit below the root, and the lowest z from A. The highest
    // y is A's and the highest z is B's.
    ExpectNear(bounds.min(), {9.0f, -0.5f, -1.0f});
    ExpectNear(bounds.max(), {11.0f, 2.0f, 5.0f});
}

TEST_F(CameraControllerTest, FramingDistanceFitsTheBoundingSphereInTheNarrowerAngle)
{
    Platform::Bounds box{Vector3(0.0f), {1.0f, 2.0f, 2.0f}}; // half-size length 3
    struct Case {
        float fov, aspect, expected;
    };
    // Half the horizontal angle when the picture is narrower than it is high: atan(0.577 * 0.5625)
    // is about 18 degrees, against 30 vertically.
    const float portraitHalf = std::atan(std::tan(30.0f * Platform::Mathf::Deg2Rad) * 0.5625f);
    // Distance is radius * margin / sin(half angle). At 60 degrees that is 3 * 1.1 / 0.5 = 6.6,
    // and a wide aspect of 2 changes nothing because the vertical angle stays the narrower one. In
    // portrait it grows to about 10.7. A zero field of view gives 0 instead of a division by zero.
    for (const Case& c : {Case{60.0f, 1.0f, 3.0f * 1.1f / 0.5f}, Case{60.0f, 2.0f, 3.0f * 1.1f / 0.5f},
                          Case{60.0f, 0.5625f, 3.0f * 1.1f / std::sin(portraitHalf)}, Case{0.0f, 1.0f, 0.0f}}) {
        SCOPED_TRACE(c.aspect);
        EXPECT_NEAR(CameraController::FramingDistance(box, 1.1f, c.fov, c.aspect), c.expected, 1e-3f);
    }
}

TEST_F(CameraControllerTest, FrameBoundsPlacesTheBodiesInTheTargetFrame)
{
    Platform::VirtualCamera* vcam = controller->startCamera;
    auto* transposer = vcam->GetBody<Platform::Transposer>();
    auto* composer = vcam->GetAim<Platform::Composer>();
    GameObject* target = GameObject::Create("Target");
    target->transform().SetPositionAndRotation({5.0f, 0.0f, 0.0f}, Platform::QuaternionMath::Euler(0.0f, 90.0f, 0.0f));
    // Has unit length (0.36 + 0.64 = 1), so the length of the resulting offset is the framing
    // distance itself.
    const Vector3 direction{0.0f, 0.6f, 0.8f};

    // A zero box at the target: distance 0, nothing to offset.
    CameraController::FrameBounds(vcam, transposer, composer, direction, &target->transform(),
                                  {{5.0f, 0.0f, 0.0f}, Vector3(0.0f)}, 1.1f);
    ExpectNear(transposer->followOffset, Vector3(0.0f));
    ExpectNear(composer->trackedObjectOffset, Vector3(0.0f));

    // A zero box 1 m along world +X, with the target turned to face +X: 1 m ahead in its frame.
    CameraController::FrameBounds(vcam, transposer, composer, direction, &target->transform(),
                                  {{6.0f, 0.0f, 0.0f}, Vector3(0.0f)}, 1.1f);
    ExpectNear(transposer->followOffset, {0.0f, 0.0f, 1.0f});
    ExpectNear(composer->trackedObjectOffset, {0.0f, 0.0f, 1.0f});

    // With size, the direction carries the distance (no main camera: aspect 1).
    CameraController::FrameBounds(vcam, transposer, composer, direction, &target->transform(),
                                  {{5.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 2.0f}}, 1.1f);
    // The box is centred on the target, so only the distance is left: 6.6 along the direction
    // gives (0, 3.96, 5.28). It is read in the target's frame and is not turned by the 90 degree
    // yaw.
    ExpectNear(transposer->followOffset, direction * 6.6f, 1e-3f);

    // Tilted targets: the position body reads its offset in the heading frame the transposer
    // uses, the aim body in the full rotation; both must land on the box centre in the world.
    for (const Vector3 euler : {Vector3(30.0f, 90.0f, 0.0f), Vector3(90.0f, 90.0f, 0.0f), Vector3(-90.0f, 40.0f, 20.0f)}) {
        SCOPED_TRACE(euler.x);
        // At pitches of 90 and -90 the forward axis is vertical and has no horizontal part to take
        // a heading from, which makes those two the hard cases.
        const Platform::Quaternion rotation = Platform::QuaternionMath::Euler(euler.x, euler.y, euler.z);
        target->transform().SetRotation(rotation);
        // The box below has no size, so the framing distance is 0 and both offsets must reproduce
        // this displacement alone.
        const Vector3 d{1.0f, 0.5f, -2.0f};
        CameraController::FrameBounds(vcam, transposer, composer, direction, &target->transform(),
                                      {Vector3(5.0f, 0.0f, 0.0f) + d, Vector3(0.0f)}, 1.1f);
        ExpectNear(Platform::CameraMath::Heading(rotation) * transposer->followOffset, d, 1e-4f);
        ExpectNear(rotation * composer->trackedObjectOffset, d, 1e-4f);
    }
}

TEST_F(CameraControllerTest, UpgradeFocusFramesFollowsAndSnaps)
{
    GameObject* target = GameObject::Create("Launcher");
    AddBox(*target, "Mesh", Vector3(0.0f), {2.0f, 2.0f, 2.0f});
    // The tick and the update give the camera a past before it is focused; without them the check
    // for an invalid previous state could pass for a camera that had not run yet.
    engine.Tick(0.02);
    Platform::VirtualCamera* vcam = controller->upgradeFocusCamera;
    vcam->UpdateCameraState(0.02f);

    CameraController::FocusOnUpgrade(&target->transform(), 2.0f);
    EXPECT_EQ(controller->State(), CameraState::UpgradeFocus);
    EXPECT_EQ(vcam->priority, CameraController::ActivePriority);
    EXPECT_EQ(vcam->Follow(), &target->transform());
    EXPECT_EQ(vcam->LookAt(), &target->transform());
    // With no valid previous state there is nothing to damp from, so the camera cuts to the new
    // framing instead of gliding there.
    EXPECT_FALSE(vcam->PreviousStateIsValid());
    // The box has half-size 1 on each axis, so its radius is sqrt(3). Times a margin of 1.2 and
    // the 2.0 passed in, over sin(30 degrees), this comes to about 8.31.
    const float distance = std::sqrt(3.0f) * 1.2f * 2.0f / 0.5f;
    ExpectNear(vcam->GetBody<Platform::Transposer>()->followOffset, glm::normalize(Vector3(0.0f, 2.5f, 7.0f)) * distance, 1e-3f);
}

// An engine exists but neither controller does. Null targets and default settings are passed as
// well, and none of the calls may create an instance.
TEST(CameraStaticsTest, DoNothingWithoutAController)
{
    Platform::Engine engine;
    CameraController::SetState(CameraState::Run);
    CameraController::SetRunTarget(nullptr);
    CameraController::SetRunCamera({});
    CameraController::FocusOnUpgrade(nullptr, 1.0f);
    SpeedFeedbackController::ResetFeedback();
    SpeedFeedbackController::Stop();
    EXPECT_EQ(CameraController::Instance(), nullptr);
}

TEST(SpeedFovExtensionTest, WidensTheLensOnceAtTheLastStage)
{
    Platform::Engine engine;
    GameObject* go = GameObject::Create("Run");
    auto* vcam = go->AddComponent<Platform::VirtualCamera>();
    go->AddComponent<SpeedFovExtension>();
    vcam->lens.fieldOfView = 60.0f;
    SpeedFovExtension::SetOffset(3.0f);
    vcam->UpdateCameraState(0.02f);
    // The second update would show 66 if the offset were added to the lens itself. It goes into
    // the computed state, so the lens stays at 60.
    vcam->UpdateCameraState(0.02f);
    EXPECT_FLOAT_EQ(vcam->State().lens.fieldOfView, 63.0f);
    SpeedFovExtension::SetOffset(0.0f);
    vcam->UpdateCameraState(0.02f);
    EXPECT_FLOAT_EQ(vcam->State().lens.fieldOfView, 60.0f);
}

TEST(CameraShakeExtensionTest, ACourseJoltShakesEveryCameraOnceThenSettlesAndFollowsTheComfortSetting)
{
    Platform::Engine engine;
    // The shake is shared between cameras and outlives a test, so the test starts from a known
    // rest.
    CameraShakeExtension::Reset();
    auto makeCamera = [](const char* name) {
        GameObject* go = GameObject::Create(name);
        auto* vcam = go->AddComponent<Platform::VirtualCamera>();
        go->AddComponent<CameraShakeExtension>();
        return vcam;
    };
    Platform::VirtualCamera* a = makeCamera("A");
    Platform::VirtualCamera* b = makeCamera("B");
    // Runs one camera update and measures how far the computed position lies from the object's
    // own; the transform is the unshaken reference.
    auto moved = [](Platform::VirtualCamera* vcam) {
        vcam->UpdateCameraState(0.02f);
        return glm::length(vcam->State().position - vcam->transform().position());
    };
    engine.Tick(0.02);
    // Compared exactly: at rest the shake must add nothing, not just very little.
    EXPECT_EQ(moved(a), 0.0f);

    CourseEvent hit;
    hit.kind = CourseEventKind::PropBreakThrough;
    hit.value = 30.0f;
    CourseEvents::Raise(hit); // both cameras hear it: still one jolt
    float peak = 0.0f;
    // Ten steps of 0.01 seconds sample the first tenth of a second, and the peak is kept because a
    // single sample may fall where the shake crosses zero.
    for (int i = 0; i < 10; ++i) {
        engine.Tick(0.01);
        peak = std::max(peak, moved(a));
        EXPECT_NEAR(moved(a), moved(b), 1e-5f) << "one shared shake";
    }
    EXPECT_GT(peak, 0.05f);
    // The one percent leaves room for rounding at the limit.
    EXPECT_LE(peak, CameraShakeExtension::MaxAmplitude * 1.01f);
    for (int i = 0; i < 100; ++i)
        engine.Tick(0.02);
    EXPECT_LT(moved(a), 1e-3f) << "settled after two seconds";

    // Off in the comfort settings: the same jolt moves nothing.
    ComfortSave comfort = PlayerSettings::Comfort();
    comfort.cameraShake = false;
    PlayerSettings::SetComfort(comfort);
    CourseEvents::Raise(hit);
    float off = 0.0f;
    for (int i = 0; i < 10; ++i) {
        engine.Tick(0.01);
        off = std::max(off, moved(a));
    }
    EXPECT_EQ(off, 0.0f);
    // The comfort setting and the shake are shared beyond this test, so both are restored for
    // those that follow.
    comfort.cameraShake = true;
    PlayerSettings::SetComfort(comfort);
    CameraShakeExtension::Reset();
}

class SpeedFeedbackTest : public ::testing::Test {
protected:
    Platform::Engine engine;
    SpeedFeedbackController* feedback = nullptr;
    Platform::ParticleSystem* lines = nullptr;

    void SetUp() override
    {
        GameObject* go = GameObject::Create("Speed Feedback");
        lines = GameObject::Create("Lines", go)->AddComponent<Platform::ParticleSystem>();
        // Off so that the particles playing later can only be the feedback's doing, not the
        // system's own start.
        lines->playOnAwake = false;
        feedback = go->AddComponent<SpeedFeedbackController>();
        feedback->speedLines = lines;
    }
    // The offset is static and would otherwise widen the lens in a later test.
    void TearDown() override { SpeedFovExtension::SetOffset(0.0f); }

    // Speeds up the spring towards `target` for `seconds` at 60 frames a second.
    void Drive(float target, float seconds)
    {
        // The cast drops a partial step; 0.1 seconds gives 6 steps. Step is called directly, so
        // the target is the one passed in and not one taken from a player.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
            feedback->Step(target, 1.0f / 60.0f);
    }
};

TEST_F(SpeedFeedbackTest, TargetFractionBetweenTheSpeedLimits)
{
    struct Case {
        float kmh, fraction;
    };
    // Linear from 30 to 120 km/h: 75 gives (75 - 30) / 90 = 0.5. Speeds outside the limits are
    // held at 0 and 1. The function takes metres per second, hence the division by 3.6.
    for (const Case& c : {Case{75.0f, 0.5f}, Case{30.0f, 0.0f}, Case{10.0f, 0.0f}, Case{120.0f, 1.0f}, Case{200.0f, 1.0f}}) {
        SCOPED_TRACE(c.kmh);
        EXPECT_NEAR(feedback->TargetFraction(c.kmh / 3.6f), c.fraction, 1e-5f);
    }
    // Equal limits leave no range to divide by. The answer is 0 even at 50 m/s, which is 180 km/h
    // and far above both.
    feedback->maxSpeedKmh = feedback->minSpeedKmh;
    EXPECT_EQ(feedback->TargetFraction(50.0f), 0.0f);
}

TEST_F(SpeedFeedbackTest, FovKickAndSpeedLinesFollowTheSmoothedFraction)
{
    // Six steps are too few for the spring to arrive, so the offset must lie strictly between rest
    // and its final 3 degrees.
    Drive(feedback->TargetFraction(75.0f / 3.6f), 0.1f);
    EXPECT_GT(SpeedFovExtension::Offset(), 0.0f);
    EXPECT_LT(SpeedFovExtension::Offset(), 3.0f) << "smoothed, not snapped";
    EXPECT_TRUE(lines->isPlaying());

    // Six seconds let the spring settle at a fraction of 0.5, which stands for 3 degrees of extra
    // view and an emission rate of 30.
    Drive(0.5f, 6.0f);
    EXPECT_NEAR(SpeedFovExtension::Offset(), 3.0f, 0.01f);
    EXPECT_NEAR(lines->emissionRate, 30.0f, 0.1f);

    // Back at rest the particles must be stopped, not merely left playing at a tiny rate.
    Drive(0.0f, 8.0f);
    EXPECT_NEAR(SpeedFovExtension::Offset(), 0.0f, 0.01f);
    EXPECT_FALSE(lines->isPlaying());
}

TEST_F(SpeedFeedbackTest, StopDecaysOverTheSmoothTimeAndResetSnaps)
{
    Drive(0.5f, 6.0f);
    SpeedFeedbackController::Stop();
    EXPECT_TRUE(feedback->IsStopped());
    // Without a launched player the live update aims at 0 as well; the spring carries the decay.
    engine.Tick(1.0 / 60.0);
    // One frame after the stop almost the whole offset is still there, which tells a decay from a
    // snap.
    EXPECT_GT(SpeedFovExtension::Offset(), 2.9f);
    // With the frame above this makes 36 frames, or 0.6 seconds, one smooth time; 3 * 0.406 is
    // about 1.22.
    for (int i = 0; i < 35; ++i)
        engine.Tick(1.0 / 60.0);
    // A critically damped spring keeps (1 + 2t/T) e^(-2t/T) of the way after t: 0.41 at t = T.
    EXPECT_NEAR(SpeedFovExtension::Offset(), 3.0f * 0.406f, 0.15f);
    for (int i = 0; i < 240; ++i)
        engine.Tick(1.0 / 60.0);
    EXPECT_LT(SpeedFovExtension::Offset(), 0.01f);

    Drive(0.5f, 6.0f);
    // Puts live particles in the system, so the count of 0 below shows that the reset clears them
    // as well as stopping emission.
    lines->Emit(10);
    // Unlike Stop, this takes effect within the call: no frame runs before the checks, and the
    // stopped flag is cleared too.
    SpeedFeedbackController::ResetFeedback();
    EXPECT_FALSE(feedback->IsStopped());
    EXPECT_EQ(feedback->SmoothedFraction(), 0.0f);
    EXPECT_EQ(SpeedFovExtension::Offset(), 0.0f);
    EXPECT_FALSE(lines->isPlaying());
    EXPECT_EQ(lines->particleCount(), 0);
}
