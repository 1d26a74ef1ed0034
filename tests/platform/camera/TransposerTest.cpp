/*
 * Checks where a Transposer holds its camera relative to the followed target, for several binding
 * modes and for position and yaw damping. The tests set a pose, run frames and compare the virtual
 * camera's state with a position worked out by hand. A first frame after SetFollow settles the
 * camera without damping, so the lag is measured only from the second pose onwards.
 */
#include "platform/camera/Transposer.h"

#include <cmath>

#include "tests/platform/camera/CameraTestSupport.h"

namespace {

using namespace CameraTest;
using QuaternionMath::Euler;
using Mode = Transposer::BindingMode;

using TransposerTest = CameraScene;

// Full rotation, traced: roll 90 turns the offset (1, 2, -10) into (-2, 1, -10), yaw 90 turns that
// into (-10, 1, 2), and adding the target's (2, 0, 5) gives (-8, 1, 7). With yaw alone the offset
// becomes (-10, 2, -1), hence (-8, 2, 4).
TEST_F(TransposerTest, OffsetIsHeldInTheBindingModesFrame)
{
    struct Case {
        Mode mode;
        Vector3 targetEuler;
        Vector3 expected;
        const char* why;
    };
    // Target at (2, 0, 5), offset (1, 2, -10). Yaw 90 takes +Z to +X and +X to -Z.
    const Case cases[] = {
        {Mode::LockToTargetWithWorldUp, {30, 90, 15}, {-8, 2, 4}, "yaw only: pitch and roll dropped"},
        {Mode::LockToTargetNoRoll, {0, 90, 90}, {-8, 2, 4}, "forward kept, roll dropped"},
        {Mode::LockToTarget, {0, 90, 90}, {-8, 1, 7}, "full rotation"},
        {Mode::WorldSpace, {30, 90, 15}, {3, 2, -5}, "world axes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        VirtualCamera* vcam = MakeVcam("Start");
        auto* body = vcam->SetBody<Transposer>();
        body->followOffset = {1.0f, 2.0f, -10.0f};
        body->bindingMode = c.mode;
        vcam->SetFollow(MakeTarget({2, 0, 5}, Euler(c.targetEuler)));
        Frames(); // the first update snaps
        ExpectNear(vcam->State().position, c.expected, 1e-3f);
        ExpectNear(vcam->transform().position(), c.expected, 1e-3f);
        Frames(); // and holds
        ExpectNear(vcam->State().position, c.expected, 1e-3f);
        vcam->SetEnabled(false);
    }
}

TEST_F(TransposerTest, DefaultIsWorldUpWithOneSecondDampingPerAxis)
{
    VirtualCamera* vcam = MakeVcam("Start");
    auto* body = vcam->SetBody<Transposer>();
    EXPECT_EQ(body->bindingMode, Mode::LockToTargetWithWorldUp);
    Transform* target = MakeTarget({0, 0, 0});
    vcam->SetFollow(target);
    Frames();
    ExpectNear(vcam->State().position, {0, 0, -10});

    target->SetPosition({0, 0, 3});
    Frames();
    // One frame covers 1 - 0.01^(1/60), about 7.4 % of the way, so the camera moves roughly 0.22
    // of the 3 units.
    const float moved = 3.0f * (1.0f - std::exp(-std::log(100.0f) * FrameTime / 1.0f));
    ExpectNear(vcam->State().position, {0, 0, -10 + moved}, 1e-4f);

    vcam->InvalidatePreviousState();
    Frames();
    ExpectNear(vcam->State().position, {0, 0, -7}); // an invalid previous state snaps
}

TEST_F(TransposerTest, YawDampingTurnsTheOffsetFrameGradually)
{
    VirtualCamera* vcam = MakeVcam("Start");
    auto* body = vcam->SetBody<Transposer>();
    // With position damping off, any lag seen comes from the turning of the offset frame.
    body->damping = Vector3(0.0f);
    body->yawDamping = 1.0f;
    body->pitchDamping = 1.0f; // not an axis of the world-up mode
    Transform* target = MakeTarget({0, 0, 0});
    vcam->SetFollow(target);
    Frames();
    target->SetRotation(QuaternionMath::Euler(40, 90, 0));
    Frames();
    // About 6.65 of the 90 degrees after one frame, which puts the camera near (-1.16, 0, -9.93).
    // The target's pitch of 40 must not show, since this mode keeps only yaw.
    const float yaw = 90.0f * (1.0f - std::exp(-std::log(100.0f) * FrameTime));
    ExpectNear(vcam->State().position, QuaternionMath::Euler(0, yaw, 0) * Vector3(0, 0, -10), 1e-3f);
    Frames(180);
    ExpectNear(vcam->State().position, {-10, 0, 0}, 1e-3f);
}

TEST_F(TransposerTest, SimpleFollowKeepsItsBearingToAStillTarget)
{
    // The frame turns with the camera-to-target direction, so an offset with a sideways part must
    // not carry the camera further round every frame.
    VirtualCamera* vcam = MakeVcam("Start", {0, 0, -20});
    // The camera starts 20 behind the target because this mode takes its bearing from the camera's
    // own position; starting on the target would give no direction.
    auto* body = vcam->SetBody<Transposer>();
    body->bindingMode = Mode::SimpleFollowWithWorldUp;
    body->followOffset = {1.0f, 2.0f, -10.0f};
    body->damping = Vector3(0.0f);
    vcam->SetFollow(MakeTarget({0, 0, 0}));
    // Horizontal length of the offset, from 1 sideways and 10 back. The camera keeps this distance
    // along its old bearing, so x stays 0 instead of becoming 1.
    const float reach = std::sqrt(101.0f);
    Frames();
    ExpectNear(vcam->State().position, {0, 2, -reach}, 1e-3f);
    Frames(60);
    ExpectNear(vcam->State().position, {0, 2, -reach}, 1e-3f);
}

TEST_F(TransposerTest, LockOnAssignKeepsTheRotationTheTargetHadWhenAssigned)
{
    VirtualCamera* vcam = MakeVcam("Start");
    auto* body = vcam->SetBody<Transposer>();
    body->bindingMode = Mode::LockToTargetOnAssign;
    body->damping = Vector3(0.0f);
    Transform* target = MakeTarget({0, 0, 0}, Euler(0, 90, 0));
    vcam->SetFollow(target);
    // This frame runs before the target turns, so the first rotation is in use by then. Following
    // the later turn would move the camera to (0, 0, -10).
    Frames();
    target->SetRotation(Euler(0, 0, 0));
    Frames(3);
    ExpectNear(vcam->State().position, {-10, 0, 0}, 1e-3f);

    Transform* other = MakeTarget({0, 0, 0}, Euler(0, 180, 0));
    vcam->SetFollow(other);
    Frames();
    ExpectNear(vcam->State().position, {0, 0, 10}, 1e-3f); // a new target is a new assignment
}

} // namespace
