/*
 * Runs whole virtual cameras through the engine loop: update order, extension callbacks, loss of
 * the target and re-enabling while live. The tests compare the camera's state, and often the
 * output camera too, after a given number of frames. Much rests on whether the previous state is
 * valid: if it is, the pipeline damps with the real frame time, and if not, it gets -1 and snaps.
 */
#include "platform/camera/VirtualCamera.h"

#include <cmath>
#include <vector>

#include "platform/camera/CameraExtension.h"
#include "platform/camera/Composer.h"
#include "platform/camera/ThirdPersonFollow.h"
#include "platform/camera/Transposer.h"
#include "tests/platform/camera/CameraTestSupport.h"

namespace {

using namespace CameraTest;

// Logs the stage and delta of each callback in two parallel lists, and widens the view at Finalize
// only. The addition goes to the state passed in, not to the camera's own lens, so the next frame
// starts again from the unchanged 60 degrees.
struct FovKick : CameraExtension {
    float degrees = 5.0f;
    std::vector<CameraStage> stages;
    std::vector<float> deltas;

    void PostPipelineStageCallback(VirtualCamera&, CameraStage stage, CameraStateData& state, float deltaTime) override
    {
        stages.push_back(stage);
        deltas.push_back(deltaTime);
        if (stage == CameraStage::Finalize)
            state.lens.fieldOfView += degrees;
    }
};

// Moves its target in late update, as the game's camera target does.
struct LateMover : Behaviour {
    // Must be set before the first frame, since LateUpdate uses it unchecked.
    Transform* target = nullptr;
    float z = 0.0f;
    void LateUpdate() override { target->SetPosition({0.0f, 0.0f, z += 1.0f}); }
};

using VirtualCameraTest = CameraScene;

TEST_F(VirtualCameraTest, CamerasUpdateAfterTheLateUpdatesOfTheSameFrame)
{
    VirtualCamera* vcam = MakeVcam("Start");
    // With no damping the camera sits exactly 10 behind the target. After the first frame that is
    // -9; a camera updated before the late updates would still show -10.
    vcam->SetBody<Transposer>()->damping = Vector3(0.0f);
    Transform* target = MakeTarget({0, 0, 0});
    vcam->SetFollow(target);
    GameObject::Create("Mover")->AddComponent<LateMover>()->target = target;
    for (int frame = 1; frame <= 3; ++frame) {
        Frames();
        ExpectNear(vcam->State().position, {0, 0, frame - 10.0f});
        ExpectNear(Output(), {0, 0, frame - 10.0f});
    }
}

TEST_F(VirtualCameraTest, ExtensionsRunAfterEachStageAndFinalizeAdditionsDoNotAccumulate)
{
    VirtualCamera* vcam = MakeVcam("Run");
    auto* kick = vcam->gameObject().AddComponent<FovKick>();
    EXPECT_FALSE(vcam->PreviousStateIsValid());
    Frames();
    using S = CameraStage;
    EXPECT_EQ(kick->stages, (std::vector<CameraStage>{S::Body, S::Aim, S::Noise, S::Finalize}));
    EXPECT_EQ(kick->deltas, (std::vector<float>(4, -1.0f))) << "the first update snaps";
    EXPECT_TRUE(vcam->PreviousStateIsValid());

    // Ten frames have run by now; if the additions piled up, the view would be 110 degrees instead
    // of 65.
    Frames(9);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 65.0f);
    EXPECT_FLOAT_EQ(vcam->State().lens.fieldOfView, 65.0f);
    EXPECT_FLOAT_EQ(vcam->lens.fieldOfView, 60.0f);
    EXPECT_FLOAT_EQ(kick->deltas.back(), FrameTime);

    vcam->InvalidatePreviousState();
    Frames();
    EXPECT_FLOAT_EQ(kick->deltas.back(), -1.0f);

    kick->SetEnabled(false);
    Frames();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(VirtualCameraTest, WithoutATargetOrWithADestroyedOneTheCameraStaysWhereItIs)
{
    VirtualCamera* vcam = MakeVcam("Start");
    vcam->SetBody<Transposer>();
    vcam->SetAim<Composer>();
    Transform* target = MakeTarget({0, 0, 0});
    vcam->SetFollow(target);
    vcam->SetLookAt(target);
    Frames();
    // The goal is now z = -6, and five damped frames bring the camera only to about -8.7. It is
    // still moving when the target goes, so any further glide would show up.
    target->SetPosition({0, 0, 4});
    Frames(5); // on its way, damped

    Object::Destroy(&target->gameObject());
    Frames(); // still followed in the frame it is destroyed in
    // Copied after the frame in which the target dies, because that frame may still move the
    // camera.
    const CameraStateData before = vcam->State();
    Frames(3);
    EXPECT_EQ(vcam->Follow(), nullptr);
    EXPECT_EQ(vcam->LookAt(), nullptr);
    ExpectNear(vcam->State().position, before.position);
    EXPECT_LT(QuaternionMath::Angle(vcam->State().rotation, before.rotation), 0.01f);
    ExpectNear(Output(), before.position);

    // A target after none starts at its framing rather than gliding from the frozen pose.
    Transform* next = MakeTarget({5, 0, 0});
    vcam->SetFollow(next);
    Frames();
    ExpectNear(vcam->State().position, {5, 0, -10});

    // The run camera frozen on purpose, its old target still moving.
    VirtualCamera* run = MakeVcam("Run", {}, 20);
    run->SetBody<ThirdPersonFollow>();
    Transform* car = MakeTarget({0, 0, 0});
    run->SetFollow(car);
    run->SetLookAt(car);
    Frames();
    const CameraStateData frozen = run->State();
    run->SetFollow(nullptr);
    run->SetLookAt(nullptr);
    // The move and the turn would both show if the rig still held the car.
    car->SetPositionAndRotation({0, 0, 30}, QuaternionMath::Euler(0, 45, 0));
    Frames(10);
    ExpectNear(run->State().position, frozen.position);
    EXPECT_LT(QuaternionMath::Angle(run->State().rotation, frozen.rotation), 0.01f);
}

} // namespace

namespace {

using namespace CameraTest;
using VirtualCameraLiveTest = CameraScene;

// Re-enabling a camera that a brain still shows must not snap it: the output would jump.
TEST_F(VirtualCameraLiveTest, ReEnablingACameraThatIsStillLiveKeepsItsDamping)
{
    VirtualCamera* vcam = MakeVcam("Start");
    vcam->SetBody<Transposer>(); // damping 1 s per axis
    Transform* target = MakeTarget({0, 0, 0});
    vcam->SetFollow(target);
    Frames();
    target->SetPosition({0, 0, 3});
    Frames();
    // About 7.4 % per frame, so the first damped step goes from -10 to about -9.78.
    const float share = 1.0f - std::exp(-std::log(100.0f) * FrameTime);
    const float z = -10.0f + 3.0f * share;
    ExpectNear(vcam->State().position, {0, 0, z}, 1e-4f);

    // No frame runs between the two calls, so the brain has not yet let go of the camera and its
    // previous state stays valid.
    vcam->SetEnabled(false);
    vcam->SetEnabled(true);
    EXPECT_TRUE(vcam->PreviousStateIsValid());
    Frames();
    // The second step covers the same share of what remains, to about -9.57; a snap would land on
    // -7.
    ExpectNear(vcam->State().position, {0, 0, z + (-7.0f - z) * share}, 1e-4f);
    ExpectNear(Output(), vcam->State().position);

    // Once no brain shows it any more, enabling it again snaps.
    vcam->SetEnabled(false);
    // The brain needs a frame with the camera disabled to stop showing it; only then does enabling
    // invalidate the previous state.
    Frames();
    vcam->SetEnabled(true);
    EXPECT_FALSE(vcam->PreviousStateIsValid());
    Frames();
    ExpectNear(vcam->State().position, {0, 0, -7});
}

} // namespace
