// The course objects against a stand-in player: the pickup trigger, the boost ramp's push, the
// soft breakables' reach and cells, the solid breakable's threshold and the finish wall's crossing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/core/RunCoinsController.h"
#include "game/core/RunStateController.h"
#include "game/world/BoostRamp.h"
#include "game/world/BreakablePropBehavior.h"
#include "game/world/BreakablePropController.h"
#include "game/world/CoinPickup.h"
#include "game/world/CourseEvents.h"
#include "game/world/FinishWall.h"
#include "game/world/ICoursePlayer.h"
#include "game/world/PickupMotionController.h"
#include "game/world/Ring.h"
#include "game/world/SolidBreakableBehavior.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenService.h"
#include "support/TweenStepper.h"
#include "support/VectorExpect.h"

using namespace Kestova;
using Platform::GameObject;
using Platform::Vector3;

namespace PickupsAndPropsTest {

// Records what the course asks of the player.
class StandInPlayer : public Platform::Behaviour, public ICoursePlayer {
public:
    // Registers itself for as long as it lives, so course objects that ask for the current player
    // find it, whether it is a component from MakeBody or a local in a test.
    StandInPlayer() { SetCurrent(this); }
    ~StandInPlayer() override { ClearCurrent(this); }

    bool launched = true;
    // Set by the tests and not tied to the transform: a body from MakeBody moves while this stays
    // at zero. Tests that need a course position write it themselves.
    Vector3 position{0.0f};
    Vector3 preStepVelocity{0.0f};
    float speedAdded = 0.0f;
    int speedAdds = 0;
    std::vector<float> knockbacks, breakThroughs;
    std::vector<Vector3> finishes;

    bool IsLaunched() const override { return launched; }
    Vector3 CoursePosition() const override { return position; }
    Vector3 PreStepVelocity() const override { return preStepVelocity; }
    bool CanFly() const override { return false; }
    // Counts the calls beside the sum, so that two pushes in one step can be told from a single
    // stronger one.
    void AddSpeed(float amount) override
    {
        speedAdded += amount;
        ++speedAdds;
    }
    void Fail() override {}
    void EnterWater(IWaterVolume&) override {}
    void ApplyKnockback(float m) override { knockbacks.push_back(m); }
    void BreakThrough(float m) override { breakThroughs.push_back(m); }
    void ReachFinish(Vector3 p) override { finishes.push_back(p); }
};

// Gives each test its own engine and tween service, with the stepper registered as an engine
// system so that tweens advance with the same ticks as the course objects.
class CourseWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = std::make_unique<Platform::Engine>();
        tweens = std::make_unique<Platform::TweenService>();
        stepper.service = tweens.get();
        engine->AddSystem(&stepper);
        // Coins and run state are kept in static controllers and outlive the engine, so they are
        // cleared before the test builds its objects.
        RunCoinsController::ResetRun();
        RunStateController::ResetRun();
    }
    void TearDown() override
    {
        // The stepper is a member of the fixture, so it leaves the engine before the engine goes.
        // The tween service goes last, so that objects destroyed with the engine can still reach
        // it.
        engine->RemoveSystem(&stepper);
        engine.reset();
        tweens.reset();
        RunCoinsController::ResetRun();
    }
    void Steps(int count)
    {
        // The frame time equals the fixed step, so a tick carries the time of one physics step and
        // counts of frames and steps can be compared.
        for (int i = 0; i < count; ++i)
            engine->Tick(Platform::Time::fixedDeltaTime());
    }
    // A player body with two colliders a little apart, moving with `velocity`, gravity off.
    StandInPlayer* MakeBody(Vector3 at, Vector3 velocity)
    {
        GameObject* object = GameObject::Create("Player");
        object->transform().SetPosition(at);
        // The centres are 0.5 m apart and the radii add up to 0.6, so the spheres overlap. Both
        // have the same z, so a body flying along z brings them into a trigger centred on its path
        // in the same step.
        for (float x : {-0.25f, 0.25f}) {
            auto* sphere = object->AddComponent<Platform::SphereCollider>();
            sphere->SetRadius(0.3f);
            sphere->SetCenter({x, 0.0f, 0.0f});
        }
        auto* body = object->AddComponent<Platform::Rigidbody>();
        body->SetUseGravity(false);
        body->SetVelocity(velocity);
        return object->AddComponent<StandInPlayer>();
    }

    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<Platform::TweenService> tweens;
    Platform::Testing::TweenStepper stepper;
};

TEST_F(CourseWorld, TwoCollidersOfThePlayerEnteringACoinInOneStepTakeItOnce)
{
    GameObject* coinObject = GameObject::Create("Coin");
    auto* trigger = coinObject->AddComponent<Platform::SphereCollider>();
    trigger->SetRadius(0.9f);
    trigger->SetIsTrigger(true);
    auto* coin = coinObject->AddComponent<CoinPickup>();
    coin->amount = 3;
    int taken = 0;
    // Adds 1 for a coin event and 0 for other kinds. The event source is static and the handler
    // refers to a local, so it has to be removed before the test returns.
    auto token = CourseEvents::OnEvent().Add([&](const CourseEvent& e) { taken += e.kind == CourseEventKind::CoinTaken; });

    // With a fixed step of 0.02 s, 20 steps at 20 m/s carry the body 8 m, from z = -3 to 5, right
    // through the coin.
    MakeBody({0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, 20.0f});
    Steps(20);
    CourseEvents::OnEvent().Remove(token);
    EXPECT_EQ(taken, 1);
    // Worth 3 once; 6 would mean that both colliders had been paid.
    EXPECT_EQ(RunCoinsController::Amount(), 3);
    EXPECT_TRUE(coin->IsCollected());
    EXPECT_EQ(RunStateController::DirtyCount(), 1) << "marked for the reset once";

    // The reset has to make the coin takeable again, which needs the trigger switched on as well
    // as the flag cleared.
    RunStateController::ResetRun();
    EXPECT_FALSE(coin->IsCollected());
    EXPECT_TRUE(trigger->enabled());
}

TEST_F(CourseWorld, ACoinBobsOnlyWhileSomethingLooksButItsCollectRunsEitherWay)
{
    CoinPickup* coin = nullptr;
    Platform::Instantiate(Platform::Prefab{"Coin", [&](GameObject& root) {
        auto* trigger = root.AddComponent<Platform::SphereCollider>();
        trigger->SetRadius(0.9f);
        trigger->SetIsTrigger(true);
        GameObject* visual = GameObject::Create("Visual", &root);
        visual->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        coin = root.AddComponent<CoinPickup>();
        coin->visual = visual;
        coin->model = &GameObject::Create("Model", visual)->transform();
    }});
    Platform::Transform& visual = coin->visual->transform();
    Platform::RenderSystem& render = Platform::RenderSystem::For(*engine);
    auto watchedSteps = [&](int count) {
        for (int i = 0; i < count; ++i) {
            (void)render.Drawn();
            Steps(1);
        }
    };

    watchedSteps(3);
    EXPECT_EQ(visual.position().y, 1.0f) << "still while its chunk sleeps";
    coin->OnChunkActivated();
    watchedSteps(3);
    // The offset is shared by the pickups and added to the visual's resting height of 1, so the
    // match can be exact.
    EXPECT_EQ(visual.position().y, 1.0f + PickupMotionController::BobOffset());
    EXPECT_EQ(coin->model->rotation(), PickupMotionController::Rotation());
    // With a zero offset the height check above would also pass for a coin that stands still.
    EXPECT_NE(PickupMotionController::BobOffset(), 0.0f);

    Steps(2); // nothing looks any more: the pose is left as it was
    const float frozen = visual.position().y;
    Steps(3);
    EXPECT_EQ(visual.position().y, frozen);

    // The body flies 1 m above the trigger's centre, so it touches where sqrt(0.25² + 1² + z²)
    // drops below 0.9 + 0.3, at about z = -0.61. At 0.4 m a step that is the sixth step, which
    // leaves the collect animation still running after twelve.
    MakeBody({0.0f, 1.0f, -3.0f}, {0.0f, 0.0f, 20.0f});
    Steps(12);
    ASSERT_TRUE(coin->IsCollected());
    EXPECT_TRUE(coin->IsCollecting());
    Steps(20); // past the squash and the rise
    EXPECT_FALSE(coin->IsCollecting());
    EXPECT_FALSE(coin->visual->activeSelf());
    EXPECT_EQ(engine->PhaseListSize(1), 0u) << "no coin has a frame update of its own";
}

// The vanish is stepped without a tween, but frame for frame as the linear one it stands for.
TEST_F(CourseWorld, ATakenRingVanishesFrameForFrameAsItsTweenWouldAndThenHidesItsVisual)
{
    Ring* ring = nullptr;
    Platform::MeshRenderer* bar = nullptr;
    Platform::Instantiate(Platform::Prefab{"Ring", [&](GameObject& root) {
        auto* trigger = root.AddComponent<Platform::SphereCollider>();
        trigger->SetRadius(1.0f);
        trigger->SetIsTrigger(true);
        GameObject* visual = GameObject::Create("Visual", &root);
        GameObject* model = GameObject::Create("Model", visual);
        bar = model->AddComponent<Platform::MeshRenderer>();
        Platform::MaterialPropertyBlock tint;
        tint.SetFloat("_Tint", 0.5f);
        bar->SetPropertyBlock(tint);
        ring = root.AddComponent<Ring>();
        ring->visual = visual;
        ring->model = &model->transform();
        ring->renderers.push_back(bar);
        ring->vanishDuration = 0.25f;
    }});
    Platform::MaterialPropertyBlock shown;
    bar->GetPropertyBlock(shown);
    EXPECT_EQ(shown.GetFloat("_Tint"), 0.5f) << "the renderer keeps its block through the load";

    // Negative until the reference tween has written its first value; the loop below uses this to
    // tell waiting from vanishing.
    float expected = -1.0f;
    Platform::TweenCase oracle;
    // Starts the reference tween from within the ring's own event, so that both begin in the same
    // frame and can be compared without an offset.
    auto token = CourseEvents::OnEvent().Add([&](const CourseEvent& e) {
        if (e.kind == CourseEventKind::RingBoost)
            oracle = Platform::TweenService::DoFloat(0.0f, 1.0f, ring->vanishDuration, [&](float v) { expected = v; })
                         .SetEase(Platform::Ease::Linear);
    });
    MakeBody({0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, 20.0f});
    int frames = 0;
    // Runs until both the tween and the ring are done. With steps of 0.02 s the body needs about 5
    // to reach the ring and the 0.25 s vanish about 13 more, so 60 is a limit that stops a ring
    // that is never taken.
    for (; frames < 60 && (expected < 0.0f || oracle.IsActive() || ring->IsVanishing()); ++frames) {
        Steps(1);
        if (expected < 0.0f)
            continue;
        bar->GetPropertyBlock(shown);
        ASSERT_EQ(shown.GetFloat(Ring::VanishProperty), expected) << "frame " << frames;
        ASSERT_EQ(ring->IsVanishing(), oracle.IsActive()) << "frame " << frames;
    }
    CourseEvents::OnEvent().Remove(token);
    // Also catches a ring that was never taken: the comparisons in the loop would all have been
    // skipped and `expected` would still be -1.
    EXPECT_EQ(expected, 1.0f);
    EXPECT_FALSE(ring->visual->activeSelf());

    RunStateController::ResetRun();
    EXPECT_TRUE(ring->visual->activeSelf());
    bar->GetPropertyBlock(shown);
    EXPECT_EQ(shown.GetFloat(Ring::VanishProperty), 0.0f);
}

TEST_F(CourseWorld, ABoostRampPushesOncePerStepWhateverTheColliders)
{
    GameObject* rampObject = GameObject::Create("Ramp");
    auto* box = rampObject->AddComponent<Platform::BoxCollider>();
    // The body rests at the centre of a box 40 m long, so both of its colliders stay inside for
    // the whole test.
    box->SetSize({10.0f, 10.0f, 40.0f});
    box->SetIsTrigger(true);
    auto* ramp = rampObject->AddComponent<BoostRamp>();
    StandInPlayer* player = MakeBody({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    Steps(1); // the enter
    const float wave = ramp->WaveStartTime();
    EXPECT_TRUE(std::isfinite(wave));
    // The counts start after the enter step, so whatever entering adds is kept out of the rate
    // measured below.
    const float added = player->speedAdded;
    const int adds = player->speedAdds;
    const float step = Platform::Time::fixedDeltaTime();
    // Rounded and not cut off: 0.5 / 0.02 in floats may land just below 25, and truncating would
    // lose a step.
    const int steps = static_cast<int>(std::lround(0.5f / step));
    Steps(steps);
    // One push per physics step though both colliders stay inside: 40 m/s per second, so half a
    // second on the ramp adds 20 m/s.
    const int pushes = player->speedAdds - adds;
    // One push fewer is allowed, since a tick at either end of the count may fall short of a
    // physics step.
    EXPECT_GE(pushes, steps - 1);
    EXPECT_LE(pushes, steps);
    // Dividing by the pushes that really came keeps the check independent of that missing one.
    // With a step of 0.02 s each push is 0.8 m/s.
    EXPECT_NEAR((player->speedAdded - added) / static_cast<float>(pushes), 40.0f * step, 1e-4f);
    EXPECT_NEAR(40.0f * step * static_cast<float>(steps), 20.0f, 1e-3f);
}

TEST_F(CourseWorld, ASoftBreakableIsTouchedWithinItsReachAndHeightAndFoundAcrossACellBorder)
{
    GameObject* object = GameObject::Create("Crate");
    object->transform().SetPosition({0.0f, 0.0f, 20.0f}); // on the border of cells 0 and 1
    auto* prop = object->AddComponent<BreakablePropBehavior>();
    struct Case {
        Vector3 at;
        bool touching;
    };
    // The reach is measured as a horizontal distance, character radius included, and stops short
    // of 1.25 m. An offset of 0.8 on both axes is 1.13 m away and touches, while 0.9 on both is
    // 1.27 m and does not. The height limit lies between 1.0 and 1.2 m.
    for (const Case& c : {Case{{0.0f, 1.2f, 20.5f}, false}, Case{{0.0f, 1.0f, 20.5f}, true}, Case{{0.0f, 0.0f, 21.25f}, false},
                          Case{{0.0f, 0.0f, 21.24f}, true}, Case{{0.8f, 0.0f, 20.8f}, true}, Case{{0.9f, 0.0f, 20.9f}, false}}) {
        EXPECT_EQ(prop->IsTouching(c.at, BreakablePropController::CharacterRadius), c.touching)
            << c.at.x << " " << c.at.y << " " << c.at.z;
    }

    StandInPlayer player;
    player.position = {0.0f, 0.5f, 19.5f}; // cell 0, 0.5 m before the prop in cell 1
    BreakablePropController::Tick(player);
    EXPECT_FALSE(prop->IsBurst()) << "not registered before its chunk is active";
    prop->OnChunkActivated();
    BreakablePropController::Tick(player);
    EXPECT_TRUE(prop->IsBurst());
    EXPECT_EQ(player.knockbacks, std::vector<float>{0.97f});
    BreakablePropController::Tick(player);
    EXPECT_EQ(player.knockbacks.size(), 1u) << "bursts once";
    // The reset mends the prop but does not unregister it; that takes the deactivation of its
    // chunk, after which the static registry is empty again.
    RunStateController::ResetRun();
    EXPECT_FALSE(prop->IsBurst());
    prop->OnChunkDeactivated();
    EXPECT_EQ(BreakablePropController::RegisteredCount(), 0);
}

TEST_F(CourseWorld, ASolidBreakableGivesWayFromItsBreakSpeedOn)
{
    GameObject* object = GameObject::Create("Wall");
    auto* box = object->AddComponent<Platform::BoxCollider>();
    object->AddComponent<Platform::MeshFilter>()->sharedMesh = Platform::MeshBuilder::Box({3.0f, 2.0f, 0.5f});
    auto* renderer = object->AddComponent<Platform::MeshRenderer>();
    auto* solid = object->AddComponent<SolidBreakableBehavior>();
    StandInPlayer player;
    // The test is on the velocity from before the physics step, because the impact itself has
    // already slowed the body by the time it is reported. The threshold is inclusive: 19.9 m/s
    // leaves the wall standing and 20 breaks it.
    player.preStepVelocity = {0.0f, 0.0f, 19.9f};
    EXPECT_FALSE(solid->TryBreak(player));
    EXPECT_TRUE(player.breakThroughs.empty());
    EXPECT_TRUE(box->enabled());
    player.preStepVelocity = {0.0f, 0.0f, 20.0f};
    EXPECT_TRUE(solid->TryBreak(player));
    EXPECT_EQ(player.breakThroughs, std::vector<float>{0.25f});
    EXPECT_FALSE(box->enabled());
    EXPECT_FALSE(renderer->enabled());
    EXPECT_TRUE(solid->TryBreak(player)) << "a second collider's report of the same impact is ignored too";
    EXPECT_EQ(player.breakThroughs.size(), 1u);
    RunStateController::ResetRun();
    EXPECT_TRUE(box->enabled());
    EXPECT_TRUE(renderer->enabled());
}

TEST_F(CourseWorld, TheFinishWallReportsACrossingOnTheWallOnceWhereverTheStepsFall)
{
    struct Case {
        const char* name;
        Vector3 from, to;
        bool crossed;
        Vector3 point;
    };
    // The crossing is detected on a plane 3 m before the wall, and the point is then reported on
    // the wall at z = 0. In the 100 m case z = -3 is 47 % of the way from -50 to 50, so x is 0.47
    // x 20 = 9.4.
    const Case cases[] = {
        {"straight through", {0, 1, -3.5f}, {0, 1, -2.5f}, true, {0, 1, 0}},
        {"100 m in one step", {0, 2, -50}, {20, 2, 50}, true, {9.4f, 2, 0}},
        {"beside the wall", {250, 1, -3.5f}, {250, 1, -2.5f}, false, {}},
        {"above the wall", {0, 70, -3.5f}, {0, 70, -2.5f}, false, {}},
        {"first sample already past", {0, 1, -2.0f}, {0, 1, 5.0f}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A wall stays crossed once it has been, so each case gets a new one.
        auto* wall = GameObject::Create("Finish")->AddComponent<FinishWall>();
        StandInPlayer player;
        player.position = c.from;
        // The first sample has nothing to compare with and just records where the player is; the
        // second tests the path between the two.
        wall->Sample(&player);
        player.position = c.to;
        wall->Sample(&player);
        ASSERT_EQ(player.finishes.size(), c.crossed ? 1u : 0u);
        EXPECT_EQ(wall->IsCrossed(), c.crossed);
        if (c.crossed) {
            EXPECT_NEAR(player.finishes[0].x, c.point.x, 1e-3f);
            EXPECT_NEAR(player.finishes[0].y, c.point.y, 1e-3f);
            EXPECT_NEAR(player.finishes[0].z, c.point.z, 1e-3f);
            // Back before the wall and through again: crossed once per level load.
            player.position = {0, 1, -10};
            wall->Sample(&player);
            player.position = {0, 1, 10};
            wall->Sample(&player);
            EXPECT_EQ(player.finishes.size(), 1u);
            // The hole pops to 2 m, is 12 m at the end of the dissolve and covers the farthest corner at the end.
            EXPECT_NEAR(wall->RadiusAt(wall->burstDuration), 2.0f + 10.0f * wall->burstDuration / 1.5f, 1e-3f);
            EXPECT_NEAR(wall->RadiusAt(1.5f), 12.0f, 1e-3f);
            EXPECT_NEAR(wall->RadiusAt(2.1f), wall->MaxRadius(), 1e-2f);
        }
        // Removed at once, so that the wall of one case is gone before the next is made.
        Platform::Object::DestroyImmediate(&wall->gameObject());
    }
}

TEST_F(CourseWorld, AFinishWallForgetsItsSampleWhileThePlayerIsNotLaunched)
{
    auto* wall = GameObject::Create("Finish")->AddComponent<FinishWall>();
    StandInPlayer player;
    player.position = {0, 1, -10};
    wall->Sample(&player);
    player.launched = false; // reset to the start behind the wall, then launched again past it
    // Sampling a player who is not launched drops the stored position. If it were kept, the path
    // from z = -10 to 5 would count as a crossing.
    wall->Sample(&player);
    player.launched = true;
    player.position = {0, 1, 5};
    // Acts as a first sample again, already past the plane, so there is no path to test.
    wall->Sample(&player);
    EXPECT_TRUE(player.finishes.empty());
}

} // namespace PickupsAndPropsTest
