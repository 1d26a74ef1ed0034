/*
 * Checks a finish flag that is placed beyond the end of a course, swings its model upright by a
 * tween and can be hidden or destroyed halfway. The fixture builds engine, tween service and sound
 * service, and a stepper system advances the tweens on every engine tick. The tests call Show and
 * Hide, tick in 0.02 s frames and read the model's tilt, the sound log and the count of active
 * tweens.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/world/Flag.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/QuaternionMath.h"
#include "platform/services/SoundService.h"
#include "platform/tween/TweenService.h"
#include "support/TweenStepper.h"

using namespace Kestova;
using Platform::GameObject;
using Platform::Vector3;

namespace FlagTest {

class FlagWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = std::make_unique<Platform::Engine>();
        tweens = std::make_unique<Platform::TweenService>();
        sound = std::make_unique<Platform::SoundService>();
        stepper.service = tweens.get();
        engine->AddSystem(&stepper);
        GameObject* go = GameObject::Create("Flag");
        flag = go->AddComponent<Flag>();
        flag->model = &GameObject::Create("Model", go)->transform();
        flag->Hide(); // as the game controller does when it spawns the flag
    }
    void TearDown() override
    {
        // The stepper is a fixture member that the engine only refers to, so it is unhooked first.
        // The engine goes before the tween service, because destroying the flag can still cancel a
        // running raise.
        engine->RemoveSystem(&stepper);
        engine.reset();
        sound.reset();
        tweens.reset();
    }
    // Signed tilt of the model about its Z axis, degrees.
    float Tilt() const
    {
        // Rotates the up vector and measures its angle: a +90 degree turn about Z gives (-1, 0,
        // 0), and atan2(1, 0) is 90. A negative result means the model has swung past upright.
        const Vector3 up = flag->model->localRotation() * Vector3(0.0f, 1.0f, 0.0f);
        return glm::degrees(std::atan2(-up.x, up.y));
    }

    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<Platform::TweenService> tweens;
    std::unique_ptr<Platform::SoundService> sound;
    Platform::Testing::TweenStepper stepper;
    Flag* flag = nullptr;
};

TEST_F(FlagWorld, ShowPlacesTheFlagPastTheEndAndSwingsItUpWithAnOvershoot)
{
    ASSERT_FALSE(flag->gameObject().activeSelf());
    flag->Show({1.0f, 2.0f, 30.0f}, {0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(flag->gameObject().activeSelf());
    const Vector3 p = flag->transform().position();
    // The flag stands 1.5 beyond the given end along the direction: 30 + 1.5.
    EXPECT_NEAR(p.z, 31.5f, 1e-5f);
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(Tilt(), 90.0f, 1e-3f);
    ASSERT_EQ(sound->PlayedCount(), 1u);
    EXPECT_EQ(sound->Played()[0], (Platform::SoundRecord{"complete_checkpoint_chime", 1.0f, 1.0f, false}));

    float lowest = 90.0f;
    // Forty ticks cover 0.8 s. The lowest tilt is tracked because the overshoot is over by the
    // time the loop ends.
    for (int i = 0; i < 40; ++i) {
        engine->Tick(0.02);
        lowest = std::min(lowest, Tilt());
    }
    EXPECT_LT(lowest, -1.0f); // swung past upright
    EXPECT_NEAR(Tilt(), 0.0f, 1e-3f);
    EXPECT_FALSE(flag->IsRaising());
}

TEST_F(FlagWorld, HideStopsTheRaiseAndAnotherShowStartsFromLying)
{
    flag->Show({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 1.0f});
    for (int i = 0; i < 10; ++i)
        engine->Tick(0.02);
    flag->Hide();
    EXPECT_FALSE(flag->gameObject().activeSelf());
    EXPECT_FALSE(flag->IsRaising());
    const float stoppedAt = Tilt();
    // An extra tick after Hide would move the model if the raise were merely hidden and not
    // stopped.
    engine->Tick(0.02);
    EXPECT_EQ(Tilt(), stoppedAt);

    flag->Show({0.0f, 0.0f, 20.0f}, {1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(Tilt(), 90.0f, 1e-3f);
    EXPECT_NEAR(flag->transform().position().x, 1.5f, 1e-5f);
    // One chime per Show, and Hide adds none.
    EXPECT_EQ(sound->PlayedCount(), 2u);
}

TEST_F(FlagWorld, ARaiseNeverOutlivesTheModelOrTheFlag)
{
    // The model goes first: the raise ends instead of writing through a dead transform.
    flag->Show({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 1.0f});
    engine->Tick(0.02);
    Platform::Object::DestroyImmediate(&flag->model->gameObject());
    flag->model = nullptr;
    engine->Tick(0.02);
    EXPECT_FALSE(flag->IsRaising());

    // The flag goes mid-raise: nothing steps its raise afterwards.
    flag->model = &GameObject::Create("Model", &flag->gameObject())->transform();
    flag->Show({0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 1.0f});
    engine->Tick(0.02);
    Platform::Object::DestroyImmediate(&flag->gameObject());
    // Checked before the next tick, so the raise must be cancelled by the destruction itself.
    EXPECT_EQ(tweens->ActiveCount(), 0);
    engine->Tick(0.02);
}

} // namespace FlagTest
