#include "platform/camera/CameraBrain.h"

#include "platform/camera/Transposer.h"
#include "platform/core/Time.h"
#include "tests/platform/camera/CameraTestSupport.h"

namespace {

using namespace CameraTest;
using Style = CameraBlendDefinition::Style;

using CameraBrainTest = CameraScene;

TEST_F(CameraBrainTest, HighestPriorityIsLiveAndTheMostRecentActivationWinsTies)
{
    brain->defaultBlend = {Style::Cut, 0.0f};
    VirtualCamera* a = MakeVcam("A");
    VirtualCamera* b = MakeVcam("B");
    Frames();
    EXPECT_EQ(brain->ActiveVirtualCamera(), b) << "enabled later among equals";
    EXPECT_TRUE(b->IsLive());
    EXPECT_FALSE(a->IsLive());

    a->priority = 20;
    Frames();
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);

    a->priority = 10; // back to a tie, but the change re-queued it
    Frames();
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);

    b->SetEnabled(false);
    b->SetEnabled(true);
    Frames();
    EXPECT_EQ(brain->ActiveVirtualCamera(), b) << "re-enabling is a new activation";

    a->MoveToTopOfPrioritySubqueue();
    Frames();
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);

    a->priority = 0;
    b->gameObject().SetActive(false);
    Frames();
    EXPECT_EQ(brain->ActiveVirtualCamera(), a) << "an inactive camera is out of the queue, whatever its priority";

    a->SetEnabled(false);
    const Vector3 last = Output();
    Frames();
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    ExpectNear(Output(), last);
}

TEST_F(CameraBrainTest, CutsOnTheFirstFrameThenEasesInOutOverTwoSeconds)
{
    VirtualCamera* a = MakeVcam("A", {0.0f, 0.0f, 0.0f});
    a->lens.fieldOfView = 40.0f;
    Frames();
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(Output(), {0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);

    VirtualCamera* b = MakeVcam("B", {10.0f, 0.0f, 0.0f}, 20);
    b->lens.fieldOfView = 80.0f;
    Frames();
    ASSERT_TRUE(brain->IsBlending());
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    EXPECT_FLOAT_EQ(brain->ActiveBlendDuration(), 2.0f);
    ExpectNear(Output(), {0.0f, 0.0f, 0.0f}); // the switching frame is time 0

    Frames(30); // 0.5 s of 2 s: weight 3(1/4)^2 - 2(1/4)^3
    EXPECT_NEAR(brain->ActiveBlendTimeInBlend(), 0.5f, 1e-4f);
    EXPECT_NEAR(brain->ActiveBlendWeight(), 0.15625f, 1e-4f);
    ExpectNear(Output(), {1.5625f, 0.0f, 0.0f}, 1e-3f);
    EXPECT_NEAR(camera->fieldOfView, 40.0f + 40.0f * 0.15625f, 1e-3f);
    EXPECT_TRUE(a->IsLive()) << "the outgoing camera stays live while blended";

    Frames(91);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_FALSE(a->IsLive());
    ExpectNear(Output(), {10.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(camera->fieldOfView, 80.0f);
}

TEST_F(CameraBrainTest, CustomBlendsMatchByNameWithTheMostSpecificFirst)
{
    auto blend = [](float time) { return CameraBlendDefinition{Style::Linear, time}; };
    const char* any = CameraCustomBlend::AnyCamera;
    brain->customBlends = {
        {any, any, blend(1.0f)},  {"Start", any, blend(2.0f)}, {any, "Run", blend(3.0f)},
        {"Start", "Run", blend(4.0f)}, {any, "Run", blend(5.0f)}, {"Aim", any, blend(6.0f)},
    };
    struct Case {
        const char *from, *to;
        float time;
    };
    const Case cases[] = {
        {"Start", "Run", 4.0f},  // both names beat one name
        {"Aim", "Run", 3.0f},    // one name each: the first listed wins
        {"Start", "Aim", 2.0f},
        {"Other", "Run", 3.0f},
        {"Other", "Other", 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(brain->LookupBlend(c.from, c.to).time, c.time) << c.from << " -> " << c.to;

    brain->customBlends.clear();
    brain->defaultBlend = blend(7.0f);
    EXPECT_FLOAT_EQ(brain->LookupBlend("Start", "Run").time, 7.0f);

    // Used on a real switch, by the cameras' object names.
    brain->customBlends = {{"Start", "Run", {Style::Cut, 0.0f}}};
    MakeVcam("Start", {0.0f, 0.0f, 0.0f});
    Frames();
    MakeVcam("Run", {5.0f, 0.0f, 0.0f}, 20);
    Frames();
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(Output(), {5.0f, 0.0f, 0.0f});
}

TEST_F(CameraBrainTest, ASwitchDuringABlendChainsFromTheBlendInProgress)
{
    brain->defaultBlend = {Style::Linear, 2.0f};
    VirtualCamera* a = MakeVcam("A", {0.0f, 0.0f, 0.0f});
    Frames();
    VirtualCamera* b = MakeVcam("B", {10.0f, 0.0f, 0.0f}, 20);
    Frames(61); // 1 s into A -> B
    ExpectNear(Output(), {5.0f, 0.0f, 0.0f}, 1e-3f);

    VirtualCamera* c = MakeVcam("C", {0.0f, 10.0f, 0.0f}, 30);
    Frames();
    // Running blends advance before the new one starts at time 0: no jump.
    ExpectNear(Output(), {5.0f + 5.0f / 60.0f, 0.0f, 0.0f}, 1e-3f);
    EXPECT_TRUE(a->IsLive() && b->IsLive() && c->IsLive());

    // The inner blend keeps running: at 1 s of B -> C it has reached B.
    Frames(60);
    ExpectNear(Output(), {5.0f, 5.0f, 0.0f}, 1e-3f);
    EXPECT_FALSE(a->IsLive());
    Frames(61);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(Output(), {0.0f, 10.0f, 0.0f});
}

TEST_F(CameraBrainTest, GoingBackToTheOutgoingCameraUndoesOnlyTheWayMade)
{
    VirtualCamera* a = MakeVcam("A", {0.0f, 0.0f, 0.0f});
    Frames();
    VirtualCamera* b = MakeVcam("B", {10.0f, 0.0f, 0.0f}, 20);
    Frames(31); // 0.5 s into the default 2 s blend

    b->priority = 0;
    Frames(); // the blend away from A advances to 31/60 s, then turns back
    const float made = 31.0f / 60.0f;
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    EXPECT_NEAR(brain->ActiveBlendDuration(), made, 1e-4f);
    ExpectNear(Output(), {10.0f * CameraBlendDefinition{}.Weight(made / 2.0f), 0.0f, 0.0f}, 1e-3f);
    Frames(30);
    EXPECT_TRUE(brain->IsBlending());
    Frames();
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(Output(), {0.0f, 0.0f, 0.0f});

    // A different blend back is not shortened.
    b->priority = 20;
    Frames(31);
    brain->customBlends = {{"B", "A", {Style::Linear, 2.0f}}};
    b->priority = 0;
    Frames();
    EXPECT_FLOAT_EQ(brain->ActiveBlendDuration(), 2.0f);
}

TEST_F(CameraBrainTest, BlendsRunOnScaledTimeUnlessTold)
{
    MakeVcam("A", {0.0f, 0.0f, 0.0f});
    Frames();
    MakeVcam("B", {10.0f, 0.0f, 0.0f}, 20);
    Frames();
    Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(brain->ActiveBlendTimeInBlend(), 0.0f);
    brain->ignoreTimeScale = true;
    Frames(30);
    EXPECT_NEAR(brain->ActiveBlendTimeInBlend(), 0.5f, 1e-4f);
}

TEST_F(CameraBrainTest, ADestroyedLiveCameraIsLeftFromItsLastPicture)
{
    brain->defaultBlend = {Style::Linear, 1.0f};
    MakeVcam("A", {0.0f, 0.0f, 0.0f});
    VirtualCamera* b = MakeVcam("B", {10.0f, 0.0f, 0.0f}, 20);
    Frames();
    Object::Destroy(&b->gameObject());
    Frames(); // destruction takes effect at the end of this frame
    Frames();
    EXPECT_TRUE(brain->IsBlending());
    ExpectNear(Output(), {10.0f, 0.0f, 0.0f});
    Frames(61);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(Output(), {0.0f, 0.0f, 0.0f});
}

} // namespace

// The live camera follows every frame; the standby ones take turns and catch up on their turn.
TEST_F(CameraBrainTest, StandbyCamerasUpdateInTurnWhileTheLiveOneRunsEveryFrame)
{
    brain->defaultBlend = {Style::Cut, 0.0f};
    Transform* target = MakeTarget({0.0f, 0.0f, 0.0f});
    VirtualCamera* cams[3] = {MakeVcam("Live", {}, 20), MakeVcam("Standby 1"), MakeVcam("Standby 2")};
    for (VirtualCamera* vcam : cams) {
        vcam->SetFollow(target);
        vcam->SetBody<Transposer>()->damping = Vector3(0.0f);
    }
    Frames(2);
    ASSERT_EQ(brain->ActiveVirtualCamera(), cams[0]);
    for (int frame = 1; frame <= 4; ++frame) {
        target->SetPosition({static_cast<float>(frame), 0.0f, 0.0f});
        Frames();
        EXPECT_NEAR(cams[0]->transform().position().x, static_cast<float>(frame), 1e-4f);
        const bool first = std::fabs(cams[1]->transform().position().x - static_cast<float>(frame)) < 1e-4f;
        const bool second = std::fabs(cams[2]->transform().position().x - static_cast<float>(frame)) < 1e-4f;
        EXPECT_NE(first, second) << "frame " << frame << ": exactly one standby camera took its turn";
    }
}
