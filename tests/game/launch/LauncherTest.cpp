/*
 * Checks how the two launchers turn aim or power into a launch velocity, and the state around it:
 * stretch sound, current instance, look and band style. The aiming tests set a rotation and an
 * aim, then Measure splits the velocity into speed, elevation and yaw to compare with a table.
 * Expected numbers assume the launchers' default ranges, so changing a default means reworking the
 * tables. Destruction through Object::Destroy and the start-up choice of look take effect only as
 * frames run, which is why tests step frames before checking them. The last test repeats the
 * basics through Launcher pointers, to hold both kinds to one interface.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "LaunchFixture.h"
#include "game/launch/TimingLauncher.h"
#include "platform/math/QuaternionMath.h"
#include "support/FixedProgression.h"

using namespace Platform;
using namespace Kestova;
using LaunchTest::Measure;

namespace {

// A struct, so the table lambdas that receive a LauncherTest& can reach the inherited members,
// such as engine and MakeRopePoint.
struct LauncherTest : LaunchTest::World {};

TEST_F(LauncherTest, TheSlingshotLaunchesAlongItsAim)
{
    struct Case {
        const char* name;
        float tension, angle01, side;
        float launcherYaw;   // degrees
        float launcherPitch; // degrees, negative is nose up
        LaunchTest::Shot expected;
    };
    // Tension maps linearly to a speed of 8 to 20, angle01 to 20 to 45 degrees and side to 20
    // degrees either way: half tension gives 8 + 0.5 * 12 = 14, half angle 20 + 0.5 * 25 = 32.5.
    // Inputs are clamped first, so 3, -2 and -7 count as 1, 0 and -1. With the launcher turned by
    // 90 degrees, half a side adds 10 and gives 100. In the last row the 20 degrees of yaw turn
    // about the tilted up axis, so the world elevation falls below 55 and the world yaw grows
    // beyond 20.
    const Case cases[] = {
        {"at rest", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, {8.0f, 20.0f, 0.0f}},
        {"half", 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, {14.0f, 32.5f, 0.0f}},
        {"full", 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, {20.0f, 45.0f, 0.0f}},
        {"side +1", 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, {20.0f, 45.0f, 20.0f}},
        {"side -1", 1.0f, 1.0f, -1.0f, 0.0f, 0.0f, {20.0f, 45.0f, -20.0f}},
        {"beyond the ranges", 3.0f, -2.0f, -7.0f, 0.0f, 0.0f, {20.0f, 20.0f, -20.0f}},
        {"turned launcher", 0.5f, 0.5f, 0.5f, 90.0f, 0.0f, {14.0f, 32.5f, 100.0f}},
        // Elevation and yaw are taken about the launcher's own axes.
        {"tilted launcher", 1.0f, 1.0f, 0.0f, 0.0f, -10.0f, {20.0f, 55.0f, 0.0f}},
        {"tilted launcher, side +1", 1.0f, 1.0f, 1.0f, 0.0f, -10.0f, {20.0f, 54.26697f, 24.46336f}},
    };
    // One slingshot serves all rows, so each SetAim must fully replace the aim that the row before
    // released.
    SlingshotLauncher* sling = MakeSlingshot(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sling->transform().SetRotation(QuaternionMath::Euler(c.launcherPitch, c.launcherYaw, 0.0f));
        sling->SetAim(c.tension, c.angle01, c.side);
        sling->Release(); // keeps the released aim
        const LaunchTest::Shot shot = Measure(sling->GetLaunchVelocity());
        EXPECT_NEAR(shot.speed, c.expected.speed, 1e-4f);
        EXPECT_NEAR(shot.elevation, c.expected.elevation, 1e-3f);
        EXPECT_NEAR(shot.yaw, c.expected.yaw, 1e-3f);
    }
}

TEST_F(LauncherTest, ThePullDrawsThePlayerBackAgainstTheAim)
{
    SlingshotLauncher* sling = MakeSlingshot(false);
    // Half tension gives half of the full 1.5 pull, hence 0.75 below. No rope point is needed for
    // the offset to follow the aim.
    sling->SetAim(0.5f, 1.0f, 1.0f);
    const Vector3 offset = sling->PullOffset();
    EXPECT_NEAR(glm::length(offset), 0.75f, 1e-5f);
    const Vector3 aimForward = sling->AimRotation() * Vector3(0.0f, 0.0f, 1.0f);
    // A dot product of minus the full length is possible only if the offset points exactly
    // opposite to the aim.
    EXPECT_NEAR(glm::dot(offset, aimForward), -0.75f, 1e-5f);
    EXPECT_LT(offset.x, 0.0f); // aimed right, drawn back to the left

    // Loading clears tension and side, so code that loads must set its aim afterwards.
    sling->Load(MakeRopePoint());
    EXPECT_EQ(sling->PullOffset(), Vector3(0.0f));
    EXPECT_EQ(sling->Yaw(), 0.0f);
    EXPECT_EQ(sling->Angle(), 45.0f); // the angle survives a load
}

TEST_F(LauncherTest, TheTimingLauncherShootsAtItsFixedAngleAboveTheWorldHorizontal)
{
    auto* launcher = GameObject::Create("Timing")->AddComponent<TimingLauncher>();
    struct Case {
        float power;
        float pitch; // degrees, negative is nose up
        float speed;
        float elevation;
    };
    // Power is clamped to 0 to 1 and maps to the speed alone: 0.5 gives 14, and 4 gives the same
    // 20 as 1. In the tilted row, cos 35 of the forward axis plus sin 35 of the world's up is
    // longer than 1, about 1.08, so the sum has to be normalised for the speed to stay 20. Its
    // elevation is atan(0.716 / 0.807), about 41.58 degrees, not 45.
    const Case cases[] = {
        {1.0f, 0.0f, 20.0f, 35.0f}, {0.0f, 0.0f, 8.0f, 35.0f}, {0.5f, 0.0f, 14.0f, 35.0f}, {4.0f, 0.0f, 20.0f, 35.0f},
        // Tilted nose up by 10 degrees: the 35 degrees are added against the world's up, not its own.
        {1.0f, -10.0f, 20.0f, 41.58381f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.power << " pitch " << c.pitch);
        // The yaw of -30 is the same in each row and must come out unchanged, since neither power
        // nor pitch may turn the shot sideways.
        launcher->transform().SetRotation(QuaternionMath::Euler(c.pitch, -30.0f, 0.0f));
        launcher->SetPower(c.power);
        const LaunchTest::Shot shot = Measure(launcher->GetLaunchVelocity());
        EXPECT_NEAR(shot.speed, c.speed, 1e-4f);
        EXPECT_NEAR(shot.elevation, c.elevation, 1e-3f);
        EXPECT_NEAR(shot.yaw, -30.0f, 1e-3f);
    }
}

TEST_F(LauncherTest, TheProgressionsLauncherPowerScalesBothLaunchers)
{
    // 1.7 as a 70 % launcher power upgrade gives it; the flow's tests cover that part.
    Kestova::Testing::FixedProgression progression(1.7f, 1.0f);
    // The launchers are never handed the progression, so it has to stay in scope until both are
    // measured. Full tension and full power each give 20 * 1.7 = 34.
    SlingshotLauncher* sling = MakeSlingshot(false);
    sling->SetAim(1.0f, 1.0f, 0.0f);
    EXPECT_NEAR(glm::length(sling->GetLaunchVelocity()), 34.0f, 1e-4f);

    auto* timing = GameObject::Create("Timing")->AddComponent<TimingLauncher>();
    timing->SetPower(1.0f);
    EXPECT_NEAR(glm::length(timing->GetLaunchVelocity()), 34.0f, 1e-4f);
}

TEST_F(LauncherTest, AZeroAimDirectionGivesNoVelocity)
{
    auto* timing = GameObject::Create("Timing")->AddComponent<TimingLauncher>();
    // Facing straight down at 45 degrees: the forward and up shares cancel.
    timing->transform().SetRotation(QuaternionMath::FromToRotation({0.0f, 0.0f, 1.0f}, {0.0f, -1.0f, 0.0f}));
    // At 45 degrees the sine and cosine shares are equal, so the downward forward and the world's
    // up add up to nothing. Normalising that sum would divide by zero and put NaN into the
    // player's velocity.
    timing->angle = 45.0f;
    timing->SetPower(1.0f);
    const Vector3 v = timing->GetLaunchVelocity();
    EXPECT_EQ(v, Vector3(0.0f));
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
}

TEST_F(LauncherTest, TheStretchSoundStartsOnceAndStopsInEveryListedCase)
{
    SlingshotLauncher* sling = MakeSlingshot(false);
    sling->SetAim(0.3f, 0.3f, 0.0f);
    sling->SetAim(0.6f, 0.6f, 0.2f);
    sling->SetAim(0.9f, 0.9f, 0.0f);
    // Three aims with tension above zero must share one loop. This first slingshot keeps its loop
    // playing through all the cases below, so the counts there start from 1.
    ASSERT_EQ(sound.PlayingLoops(), (std::vector<SoundRecord>{{"rubber_stretch", 1.0f, 1.0f, true}}));
    EXPECT_EQ(sound.PlayedCount(), 1u);

    struct Case {
        const char* name;
        // The pointer is passed by reference so that the destroying case can null it, which tells
        // the loop below to skip the restart.
        std::function<void(LauncherTest&, SlingshotLauncher*&)> stop;
    };
    const Case cases[] = {
        {"zero tension", [](LauncherTest&, SlingshotLauncher*& s) { s->SetAim(0.0f, 0.5f, 0.0f); }},
        {"load", [](LauncherTest& t, SlingshotLauncher*& s) { s->Load(t.MakeRopePoint()); }},
        {"release", [](LauncherTest&, SlingshotLauncher*& s) { s->Release(); }},
        {"stop", [](LauncherTest&, SlingshotLauncher*& s) { s->StopStretchLoop(); }},
        {"deactivated", [](LauncherTest&, SlingshotLauncher*& s) { s->gameObject().SetActive(false); }},
        {"destroyed", [](LauncherTest& t, SlingshotLauncher*& s) {
             Object::Destroy(&s->gameObject());
             // Destroy is deferred, so a tick has to pass before the object is gone and its loop
             // has ended.
             t.engine.Tick(1.0f / 60.0f);
             s = nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlingshotLauncher* s = MakeSlingshot(false);
        s->SetAim(0.5f, 0.5f, 0.0f);
        ASSERT_EQ(sound.PlayingLoops().size(), 2u);
        c.stop(*this, s);
        EXPECT_EQ(sound.PlayingLoops().size(), 1u);
        if (s) {
            // Needed after the deactivated case, and changes nothing for the others, which never
            // left the active state.
            s->gameObject().SetActive(true);
            s->SetAim(0.5f, 0.5f, 0.0f); // starts again after a stop
            EXPECT_EQ(sound.PlayingLoops().size(), 2u);
            // Removes the object and its restarted loop at once, so the next case counts from 1
            // again.
            Object::DestroyImmediate(&s->gameObject());
        }
    }
    EXPECT_EQ(sound.PlayingLoops().size(), 1u); // the first slingshot's loop is untouched
}

TEST_F(LauncherTest, InstanceIsTheLastCreatedUntilThatOneIsDestroyed)
{
    SlingshotLauncher* first = MakeSlingshot(false);
    EXPECT_EQ(Launcher::Instance(), first);
    auto* second = GameObject::Create("Timing")->AddComponent<TimingLauncher>();
    EXPECT_EQ(Launcher::Instance(), second);
    // Destroying a launcher that is no longer the current one must not clear the instance, or the
    // newer launcher would be lost.
    Object::Destroy(&first->gameObject());
    Frames(1);
    EXPECT_EQ(Launcher::Instance(), second);
    Object::Destroy(&second->gameObject());
    Frames(1);
    // There is no falling back to an earlier launcher: the instance is simply null until another
    // is created.
    EXPECT_EQ(Launcher::Instance(), nullptr);
}

TEST_F(LauncherTest, TheFocusAndUpgradeTargetsFollowTheLook)
{
    SlingshotLauncher* sling = MakeSlingshot(false);
    EXPECT_EQ(sling->FocusPoint(), sling->visualRoot);
    EXPECT_EQ(sling->UpgradeFocusPadding(), 1.0f);
    const auto fx = sling->UpgradeFxPoints();
    ASSERT_EQ(fx.size(), 2u);
    EXPECT_EQ(fx[0]->GetName(), "LeftAnchor");
    const auto scaled = sling->UpgradeScaleTargets();
    ASSERT_EQ(scaled.size(), 2u);
    EXPECT_EQ(scaled[1]->GetName(), "RightPole");

    // A look without a slingshot visual drops the old one: its anchors and poles go with it.
    sling->SetPermanentVisual(Prefab{"Plain", [](GameObject&) {}});
    Frames(1);
    EXPECT_TRUE(sling->UpgradeFxPoints().empty());
    // Without poles to scale, the visual root stands in as the single target.
    EXPECT_EQ(sling->UpgradeScaleTargets(), std::vector<Transform*>{sling->visualRoot});

    auto* timing = GameObject::Create("Timing")->AddComponent<TimingLauncher>();
    EXPECT_EQ(timing->FocusPoint(), &timing->transform());
    EXPECT_TRUE(timing->UpgradeFxPoints().empty());
    EXPECT_EQ(timing->UpgradeScaleTargets(), std::vector<Transform*>{&timing->transform()});
}

// Stage visuals are named after their stage; each carries a slingshot look with its own width.
Prefab StageVisual(int stage)
{
    // The stage is captured by value because the lambda outlives this call and runs when the
    // prefab is built. Stage 1 gets a width of 0.2 and stage 2 gets 0.3, so a test can tell from
    // the band which look was applied.
    return Prefab{"Stage" + std::to_string(stage), [stage](GameObject& root) {
                      LaunchTest::BuildSlingshotVisual(root, 0.1f * static_cast<float>(stage + 1));
                  }};
}

TEST_F(LauncherTest, AtStartTheHighestBoughtStageWithAVisualDressesTheLauncher)
{
    struct Case {
        const char* name;
        std::vector<bool> hasVisual; // per stage
        int level;
        const char* expected; // the look in place after start
    };
    // The level is clamped to the stages, then the search goes downwards only. Level 1000000000
    // becomes 2, which has no visual, so stage 1 is taken. At level 0 the visuals of stages 1 and
    // 2 are not considered, because they have not been bought.
    const Case cases[] = {
        {"only stage 0 has one", {true, false, false}, 2, "Stage0"},
        {"the current stage has one", {true, false, true}, 2, "Stage2"},
        {"a lower stage has one", {false, true, false}, 2, "Stage1"},
        {"a damaged level above the stages", {false, true, false}, 1000000000, "Stage1"},
        {"a damaged level below 0 is stage 0", {true, true, false}, -3, "Stage0"},
        {"no stage has one", {false, false, false}, 2, "DefaultVisual"},
        {"nothing bought yet", {false, true, true}, 0, "DefaultVisual"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto upgrade = RegisterPower({0.0f, 10.0f, 20.0f}, c.level);
        // The prefabs must be in place before the frames below, as the launcher picks its look at
        // its start.
        for (std::size_t i = 0; i < c.hasVisual.size(); ++i)
            if (c.hasVisual[i])
                upgrade->upgrades[i].visualPrefab = StageVisual(static_cast<int>(i));
        SlingshotLauncher* sling = MakeSlingshot();
        Frames(2); // start, then the replaced look is gone

        ASSERT_EQ(sling->visualRoot->childCount(), 1);
        Transform* look = sling->visualRoot->GetChild(0);
        EXPECT_EQ(look->GetName(), c.expected);
        // The effect points must belong to the look now shown, not to the one it replaced.
        EXPECT_EQ(sling->UpgradeFxPoints().at(0)->parent(), look);
        Object::DestroyImmediate(&sling->gameObject());
        // The registered upgrades outlive the launcher, so they are cleared before the next case
        // registers its own.
        Upgrades::UpgradesController::Clear();
    }
}

TEST_F(LauncherTest, WithoutARegisteredUpgradeTheDefaultLookStays)
{
    SlingshotLauncher* sling = MakeSlingshot();
    GameObject* look = sling->defaultVisual;
    Frames(2);
    EXPECT_EQ(sling->defaultVisual, look);
    // The default look does not count as an active visual; only one set through SetPermanentVisual
    // does.
    EXPECT_EQ(sling->ActiveVisual(), nullptr);
}

TEST_F(LauncherTest, ANewLookReplacesTheLastAndCarriesItsBandStyle)
{
    // Made with its band renderer, whose widths are read below.
    SlingshotLauncher* sling = MakeSlingshot();
    sling->SetPermanentVisual(StageVisual(1));
    GameObject* first = sling->ActiveVisual();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().parent(), sling->visualRoot);
    EXPECT_FLOAT_EQ(sling->rope->startWidth, 0.2f);
    EXPECT_FLOAT_EQ(sling->rope->endWidth, 0.2f);

    sling->SetPermanentVisual(StageVisual(2));
    // The replaced look leaves the root only once a frame has run, so the children are counted
    // after it.
    Frames(1);
    ASSERT_EQ(sling->visualRoot->childCount(), 1);
    EXPECT_EQ(sling->visualRoot->GetChild(0)->GetName(), "Stage2");
    EXPECT_FLOAT_EQ(sling->rope->startWidth, 0.3f);

    // Without a visual root the look is dropped and nothing new is made.
    sling->visualRoot = nullptr;
    sling->SetPermanentVisual(StageVisual(3));
    EXPECT_EQ(sling->ActiveVisual(), nullptr);
    Frames(1);
    // Stage 3 would have set 0.4, so an unchanged 0.3 shows that its look was never built.
    EXPECT_FLOAT_EQ(sling->rope->startWidth, 0.3f);
}

} // namespace

// The controller drives either kind through the base class alone.
TEST_F(LauncherTest, BothKindsAnswerTheOneLauncherInterface)
{
    Launcher* sling = MakeSlingshot(false);
    RopePointBehavior* rope = MakeRopePoint();
    sling->Load(rope);
    // Comes after Load, which would otherwise reset the tension and leave no pull to measure.
    sling->SetAim(1.0f, 1.0f, 0.0f);
    EXPECT_TRUE(sling->HoldsPlayer());
    EXPECT_NEAR(glm::length(sling->PullOffset()), 1.5f, 1e-4f) << "drawn back by maxPullBack at full tension";
    sling->Release();
    // The cast is valid because MakeSlingshot made this object.
    EXPECT_EQ(static_cast<SlingshotLauncher*>(sling)->LoadedTarget(), nullptr);
    EXPECT_NEAR(glm::length(sling->GetLaunchVelocity()), 20.0f, 1e-4f) << "the released aim is kept";

    Launcher* timing = GameObject::Create("Timing")->AddComponent<TimingLauncher>();
    timing->transform().SetRotation(QuaternionMath::Euler(0.0f, -30.0f, 0.0f));
    timing->Load(rope); // nothing to load
    // Angle and side are set well away from neutral on purpose: if the timing launcher used them,
    // the elevation and yaw below would move off 35 and -30.
    timing->SetAim(0.5f, 0.9f, 1.0f);
    timing->Release();
    const LaunchTest::Shot shot = Measure(timing->GetLaunchVelocity());
    EXPECT_NEAR(shot.speed, 14.0f, 1e-4f) << "the tension slot carries the power";
    EXPECT_NEAR(shot.elevation, 35.0f, 1e-3f) << "its angle is fixed";
    EXPECT_NEAR(shot.yaw, -30.0f, 1e-3f) << "and it has no side";
    EXPECT_FALSE(timing->HoldsPlayer());
    EXPECT_EQ(timing->PullOffset(), Vector3(0.0f));
}
