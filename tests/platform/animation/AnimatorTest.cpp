// The rider's animator on a two-joint rig: states, cross-fades, triggers, bools and the events
// game code waits for.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/QuaternionMath.h"
#include "platform/render/TrailRenderer.h"

namespace {

using Platform::Vector3;
namespace QM = Platform::QuaternionMath;

float ArmAngle(Platform::Transform* arm) { return QM::Angle(QM::Identity(), arm->localRotation()); }

class AnimatorTest : public ::testing::Test {
protected:
    std::unique_ptr<Platform::Engine> engine = std::make_unique<Platform::Engine>();
    Platform::Animator* animator = nullptr;
    Platform::Transform* arm = nullptr;
    std::vector<std::string> log;

    void SetUp() override
    {
        auto* rig = Platform::GameObject::Create("Rig");
        auto* body = Platform::GameObject::Create("Body", &rig->transform());
        arm = &Platform::GameObject::Create("Arm", &body->transform())->transform();
        animator = rig->AddComponent<Platform::Animator>();
        animator->root = &rig->transform();

        auto sitting = std::make_shared<Platform::AnimationClip>();
        sitting->name = "Sitting";
        sitting->Track("Arm", {{0.0f, {0, 0, 0}}});
        auto wave = std::make_shared<Platform::AnimationClip>();
        wave->name = "Wave";
        wave->loop = false;
        wave->length = 1.0f;
        wave->Track("Arm", {{0.0f, {0, 0, 90}}, {1.0f, {0, 0, 90}}}).Event(0.5f, "WaveTop");
        animator->AddState({"Sitting", sitting, 1.0f, "", 0.0f});
        animator->AddState({"Wave", wave, 1.0f, "Sitting", 0.0f});
        animator->AddTransition({"", "Wave", "Wave", "", true, 0.5f});
        animator->AddTransition({"Sitting", "Wave", "", "Cheer", true, 0.0f});

        animator->OnStateEntered.Add([this](std::string_view s) { log.push_back("enter " + std::string(s)); });
        animator->OnStateFinished.Add([this](std::string_view s) { log.push_back("end " + std::string(s)); });
        animator->OnAnimationEvent.Add([this](std::string_view s) { log.push_back("event " + std::string(s)); });
        animator->Play("Sitting");
        log.clear();
    }
};

TEST_F(AnimatorTest, TriggerCrossFadesRaisesTheClipEventAndGoesOnWhenTheClipEnds)
{
    animator->SetTrigger("Wave");
    animator->Advance(0.25f); // the fade into the wave is half done
    EXPECT_EQ(animator->CurrentState(), "Wave");
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_FALSE(animator->IsTriggerSet("Wave")); // used up
    EXPECT_NEAR(ArmAngle(arm), 45.0f, 1.0f);
    animator->Advance(0.5f);
    EXPECT_NEAR(ArmAngle(arm), 90.0f, 0.5f);
    animator->Advance(0.5f);
    EXPECT_EQ(animator->CurrentState(), "Sitting");
    EXPECT_NEAR(ArmAngle(arm), 0.0f, 0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"enter Wave", "event WaveTop", "end Wave", "enter Sitting"}));
}

TEST_F(AnimatorTest, BoolTransitionsFireFromTheirStateOnlyAndResetTriggersDoNotFire)
{
    animator->SetTrigger("Wave");
    animator->ResetTrigger("Wave");
    animator->Advance(0.1f);
    EXPECT_EQ(animator->CurrentState(), "Sitting");

    animator->SetBool("Cheer", true);
    animator->Advance(0.1f);
    EXPECT_EQ(animator->CurrentState(), "Wave");
    EXPECT_NEAR(ArmAngle(arm), 90.0f, 0.5f); // no fade on this transition
    // The bool still holds, but the transition belongs to Sitting: the wave is not restarted.
    animator->Advance(0.2f);
    EXPECT_NEAR(animator->StateTime(), 0.3f, 1e-4f);
}

TEST_F(AnimatorTest, PlayJumpsIntoAStateAtATimeAndAnUnknownStateChangesNothing)
{
    animator->Play("Wave", 0.4f);
    EXPECT_NEAR(animator->NormalizedTime(), 0.4f, 1e-5f);
    animator->Advance(0.2f); // crosses the event at 0.5 s
    EXPECT_EQ(log, (std::vector<std::string>{"enter Wave", "event WaveTop"}));
    animator->Play("Nothing");
    EXPECT_EQ(animator->CurrentState(), "Wave");
}

TEST(TrailRendererTest, WidthAndColourFollowTheAgeOfAPoint)
{
    Platform::Engine engine;
    auto* trail = Platform::GameObject::Create("Trail")->AddComponent<Platform::TrailRenderer>();
    trail->time = 0.4f;
    trail->startWidth = 1.0f;
    trail->endWidth = 0.0f;
    trail->widthMultiplier = 0.25f;
    trail->startColor = {1, 1, 1, 0.8f};
    trail->endColor = {1, 1, 1, 0.0f};
    EXPECT_FLOAT_EQ(trail->WidthAt(0.0f), 0.25f);
    EXPECT_FLOAT_EQ(trail->WidthAt(0.2f), 0.125f);
    EXPECT_FLOAT_EQ(trail->WidthAt(5.0f), 0.0f);
    EXPECT_FLOAT_EQ(trail->ColorAt(0.1f).a, 0.6f);
    trail->time = 0.0f; // a trail without lifetime shows only its end
    EXPECT_FLOAT_EQ(trail->ColorAt(0.0f).a, 0.0f);
}

} // namespace
