#include "platform/camera/ThirdPersonFollow.h"

#include <cmath>

#include "tests/platform/camera/CameraTestSupport.h"

namespace {

using namespace CameraTest;
using QuaternionMath::Euler;

using ThirdPersonFollowTest = CameraScene;

TEST_F(ThirdPersonFollowTest, RigWithoutDampingSitsOnTheShoulderBehindTheTarget)
{
    struct Case {
        Vector3 targetPosition;
        Vector3 targetEuler;
        Vector3 shoulderOffset;
        float side, distance;
        Vector3 expected;
        const char* why;
    };
    const Case cases[] = {
        // Yaw 90: heading +X. Shoulder right of it is -Z, the arm goes up 0.4, then 2 back along +X.
        {{1, 2, 3}, {0, 90, 0}, {0.5f, -0.4f, 0}, 1.0f, 2.0f, {-1.0f, 2.0f, 2.5f}, "right shoulder, yawed"},
        // Pitch 30 down: heading unchanged, the arm and the distance follow the pitch.
        {{0, 0, 0}, {30, 0, 0}, {0.5f, -0.4f, 0}, 0.0f, 2.0f, {-0.5f, 0.4f * std::cos(0.5236f) - 0.4f + 1.0f,
                                                             0.4f * 0.5f - 2.0f * std::cos(0.5236f)}, "left shoulder, pitched"},
        // The game's run settings with the target turned round.
        {{0, 0, 50}, {0, 180, 0}, {0, 6, -10}, 1.0f, 3.0f, {0.0f, 6.4f, 63.0f}, "run camera"},
    };
    VirtualCamera* vcam = MakeVcam("Run");
    auto* rig = vcam->SetBody<ThirdPersonFollow>();
    rig->damping = Vector3(0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Transform* target = MakeTarget(c.targetPosition, Euler(c.targetEuler));
        rig->shoulderOffset = c.shoulderOffset;
        rig->cameraSide = c.side;
        rig->cameraDistance = c.distance;
        vcam->SetFollow(target);
        Frames(2);
        ExpectNear(vcam->State().position, c.expected, 1e-3f);
        EXPECT_LT(QuaternionMath::Angle(vcam->State().rotation, target->rotation()), 0.01f);
        ExpectNear(Output(), c.expected, 1e-3f);
    }
}

TEST_F(ThirdPersonFollowTest, DampingLagsTheTargetsMotionInItsHeadingFrame)
{
    VirtualCamera* vcam = MakeVcam("Run");
    vcam->SetBody<ThirdPersonFollow>(); // damping (0.1, 0.5, 0.3)
    Transform* target = MakeTarget({0, 0, 0}, Euler(0, 90, 0));
    vcam->SetFollow(target);
    Frames();
    const Vector3 start = vcam->State().position;

    // 2 m along the heading (+X) and 1 m up: z correction lengthens the distance, y stretches the shoulder.
    target->SetPosition({2.0f, 1.0f, 0.0f});
    Frames();
    const float k = std::log(100.0f) * FrameTime;
    const float lagZ = -2.0f * std::exp(-k / 0.3f), lagY = -1.0f * std::exp(-k / 0.5f);
    ExpectNear(vcam->State().position, start + Vector3(2.0f + lagZ, 1.0f + lagY, 0.0f), 1e-3f);

    Frames(120);
    ExpectNear(vcam->State().position, start + Vector3(2.0f, 1.0f, 0.0f), 1e-3f);
}

} // namespace
