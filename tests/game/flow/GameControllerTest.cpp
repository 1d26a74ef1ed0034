/*
 * Drives attempts through the game controller in a small game scene and checks what pages,
 * cameras, HUD, sounds and wallet show along the way. A test boots the fixture, raises page events
 * or injects pointer input, then steps frames until a state or delay is reached. A finished run
 * can be paid by the continue of a result page or by a restart, and several tests prove that it is
 * paid once. Options have to be set before content and scenes are built from them, so tests
 * looping over setups shut the process down and rebuild it per case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "economy/upgrades/LauncherPowerUpgrade.h"
#include "economy/upgrades/VehicleEfficiencyUpgrade.h"
#include "game/boosters/PreRunModifierController.h"
#include "game/boosters/PreRunModifierDatabase.h"
#include "game/player/CarMovementBehavior.h"
#include "game/player/CarVehicleData.h"
#include "startup/overlay/IOverlayPanel.h"
#include "game/flow/LevelSelectionController.h"
#include "game/flow/ProgressionController.h"
#include "game/flow/RunCoinsController.h"
#include "platform/math/Mathf.h"
#include "platform/services/ParticleService.h"
#include "platform/services/SoundService.h"

using namespace GameTest;
using Kestova::CameraState;
using Kestova::CharacterState;
using Kestova::GameController;

namespace {

// Counts plays of one clip since the sound service began recording, so a test can prove that a
// sound came exactly once or not at all, which a check for presence could not.
int CountSound(const Platform::SoundService& sound, const std::string& clip)
{
    // Kept in one local so that begin and end belong to the same sequence, even if Played returns
    // a fresh copy per call.
    const auto played = sound.Played();
    return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const auto& r) { return r.clip == clip; }));
}

// The particle twin of CountSound: it matches the effect by name and ignores where it was played.
int CountParticle(const Platform::ParticleService& particles, const std::string& name)
{
    const auto played = particles.Played();
    return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const auto& r) { return r.name == name; }));
}

} // namespace

using GameControllerTest = GameWorld;

TEST_F(GameControllerTest, AnAttemptRunsFromTheStartScreenThroughTheResultToTheNextAttempt)
{
    // Booted with the overlay, because the continue at the end of this test must wait behind it
    // before the next attempt is prepared.
    Boot();
    GameController* game = Game();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->IsRunnable());
    ASSERT_TRUE(game->IsLevelReady());
    // The start point sits at z 0 and the finish at the fixture's default finishZ of 150, so the
    // course is 150 m long. The progress and record fractions below divide by this.
    EXPECT_FLOAT_EQ(game->LevelLength(), 150.0f);

    // Start screen: the player one metre behind the launcher at the start point.
    EXPECT_TRUE(Shown<StartScreen>());
    EXPECT_EQ(Page<StartScreen>()->gemOfferResets, 1);
    EXPECT_EQ(Page<ProgressionPage>()->currentLevel, 0);
    EXPECT_EQ(Page<ProgressionPage>()->unlocks, 0) << "the first level never unlocks";
    EXPECT_EQ(State(), CharacterState::Idle);
    EXPECT_NEAR(Player()->transform().position().z, -1.0f, 1e-4f);
    EXPECT_NEAR(game->Launcher()->transform().position().z, 0.0f, 1e-4f);
    EXPECT_EQ(Cameras()->State(), CameraState::Start);
    EXPECT_EQ(Cameras()->runCamera->Follow(), Player()->CameraTarget());
    EXPECT_EQ(HudView()->distance, 0.0f);
    EXPECT_EQ(HudView()->record, 0.0f);
    EXPECT_FALSE(game->Flag()->gameObject().activeSelf());
    EXPECT_FALSE(Stick()->enabled());

    // Aiming: the launch page with the pull indicator of the drag input.
    TapToStart();
    EXPECT_EQ(State(), CharacterState::Aiming);
    EXPECT_TRUE(Shown<LaunchPage>());
    EXPECT_FALSE(Shown<StartScreen>());
    // The page stores every call, so comparing with a one-element vector checks both the value and
    // that the controller set it once.
    EXPECT_EQ(Page<LaunchPage>()->indicator, std::vector<bool>{true});
    EXPECT_EQ(Cameras()->State(), CameraState::Aim);

    // A real drag: the page follows the pull, its chrome hides while the finger is down.
    PointerDown(DragPress);
    PointerMove(DragPress + Vector2(0.0f, -120.0f));
    PointerMove(DragPress + Vector2(0.0f, -240.0f));
    ASSERT_FALSE(Page<LaunchPage>()->pulls.empty());
    // The drag is 240 px down and 300 px is full tension, so the last pull reported is 240 / 300 =
    // 0.8.
    EXPECT_NEAR(Page<LaunchPage>()->pulls.back(), 0.8f, 1e-4f);
    // One entry after a press and two moves: the chrome is hidden once for the drag, not again for
    // each move.
    EXPECT_EQ(Page<LaunchPage>()->chrome, std::vector<bool>{false});
    EXPECT_GT(glm::length(static_cast<Kestova::SlingshotLauncher*>(game->Launcher())->PullOffset()), 0.0f);
    EXPECT_EQ(State(), CharacterState::Aiming);

    PointerUp(DragPress + Vector2(0.0f, -240.0f));
    ASSERT_EQ(State(), CharacterState::Launched);
    const Vector3 launch = Player()->GetRigidbody()->velocity();
    // The body must carry exactly the launcher's velocity. This also relies on the launcher still
    // answering with the released aim after the launch.
    EXPECT_NEAR(glm::length(launch - game->Launcher()->GetLaunchVelocity()), 0.0f, 1e-3f);
    EXPECT_GT(launch.z, 5.0f);
    EXPECT_GT(launch.y, 0.0f);
    EXPECT_NEAR(launch.x, 0.0f, 1e-3f);
    EXPECT_TRUE(Shown<GamePage>());
    EXPECT_FALSE(Shown<LaunchPage>());
    EXPECT_EQ(Cameras()->State(), CameraState::Run);
    EXPECT_TRUE(Stick()->enabled());
    EXPECT_EQ(CountSound(*process.sound, "whoosh_swing"), 1);

    // Running: the HUD follows, the speed widens the view, until the player comes to rest.
    float hudSpeed = 0.0f, fovKick = 0.0f;
    // The condition runs before each frame, so it doubles as a sampler: the peaks of speed and
    // view offset are gathered while waiting for the flag, whose activation marks the end of the
    // run.
    ASSERT_TRUE(RunUntil([&] {
        hudSpeed = std::max(hudSpeed, HudView()->speed);
        fovKick = std::max(fovKick, Kestova::SpeedFovExtension::Offset());
        return game->Flag()->gameObject().activeSelf();
    }));
    EXPECT_GT(hudSpeed, 5.0f);
    EXPECT_GT(fovKick, 0.0f);
    const float distance = game->RunDistance();
    EXPECT_GT(distance, 5.0f);
    // The HUD shows a fraction of the course, not metres; the tolerance of 0.02 stands for 3 m of
    // 150.
    EXPECT_NEAR(HudView()->progress, distance / 150.0f, 0.02f);
    // The two factors are the money per metre and the income multiplier, both 1 here since the
    // income upgrade is at stage 0. A rest at 30.4 m would pay 30.
    EXPECT_EQ(game->RunReward(), Platform::Mathf::RoundToInt(distance * 1.0f * 1.0f));
    EXPECT_FLOAT_EQ(game->RecordWall()->RecordDistance(), distance) << "the first run is the record";
    EXPECT_FALSE(Stick()->enabled());
    EXPECT_NEAR(game->TopSpeed(), glm::length(launch), 1.0f);

    // The result page opens 0.75 s after the run ended, not before.
    Seconds(0.6f);
    EXPECT_FALSE(Shown<RunResultPage>());
    Seconds(0.25f);
    ASSERT_TRUE(Shown<RunResultPage>());
    EXPECT_FALSE(Shown<GamePage>());
    EXPECT_FLOAT_EQ(Page<RunResultPage>()->distance, distance);
    EXPECT_EQ(Page<RunResultPage>()->Reward(), game->RunReward());

    // The page asks; the controller's video doubles the reward, and the page counts up to it.
    InstallAds(0.2f);
    const int reward = game->RunReward() * 2;
    Page<RunResultPage>()->Double();
    // The variable holds the doubled value, so halving it gives the original reward without a
    // remainder.
    EXPECT_EQ(game->RunReward(), reward / 2) << "nothing doubles before the video is watched";
    Seconds(0.3f);
    EXPECT_EQ(game->RunReward(), reward);
    EXPECT_TRUE(Page<RunResultPage>()->IsDoubled());
    // Raising the event directly goes past the page's own button handling, so it is the controller
    // that has to refuse a second doubling.
    Page<RunResultPage>()->OnDoublePressed.Invoke(); // a second video is not a second doubling
    Seconds(0.3f);
    EXPECT_EQ(game->RunReward(), reward);

    // Continue: credited at once, then the overlay, the next attempt and the coins flown.
    Page<RunResultPage>()->Continue();
    Page<RunResultPage>()->OnContinuePressed.Invoke(); // a second press is not a second reward
    EXPECT_EQ(Coins(), reward);
    EXPECT_TRUE(Shown<RunResultPage>()) << "the reset waits for the overlay";
    Seconds(0.5f);
    EXPECT_FALSE(Shown<RunResultPage>());
    EXPECT_TRUE(Shown<StartScreen>());
    // One cloud carrying the full reward, while the balance checked next is unchanged: the coins
    // were credited at the press and the cloud only shows them.
    EXPECT_EQ(Page<StartScreen>()->clouds, std::vector<int>{reward});
    EXPECT_EQ(Coins(), reward);
    EXPECT_EQ(game->RunReward(), 0);
    EXPECT_EQ(State(), CharacterState::Idle);
    EXPECT_FALSE(game->Flag()->gameObject().activeSelf());
    // The record is given to the HUD as a fraction of the level length, whereas the record wall
    // holds metres.
    EXPECT_NEAR(HudView()->record, distance / 150.0f, 1e-4f);
    // The offset is static, so a value left from the last run would widen the view of the start
    // screen.
    EXPECT_EQ(Kestova::SpeedFovExtension::Offset(), 0.0f);
    EXPECT_EQ(Cameras()->State(), CameraState::Start);

    // Proves that the reset leaves the controller ready to aim again, not just looking like the
    // start screen.
    TapToStart();
    EXPECT_EQ(State(), CharacterState::Aiming);
}

// Covers the gap between the end of a run and the result page. The restart has to pay the pending
// reward itself and also cancel the page that is due to open.
TEST_F(GameControllerTest, RestartBeforeTheResultPageCreditsAtOnceAndNeverOpensIt)
{
    Boot();
    LaunchRun();
    ASSERT_TRUE(RunUntil([&] { return Game()->Flag()->gameObject().activeSelf(); }));
    const int reward = Game()->RunReward();
    ASSERT_GT(reward, 0);

    // 0.3 s falls inside the 0.75 s before the result page, so the reward exists but no page has
    // offered it yet.
    Seconds(0.3f);
    Page<GamePage>()->OnRestartPressed.Invoke();
    EXPECT_EQ(Coins(), reward);
    EXPECT_EQ(Game()->RunReward(), 0);
    EXPECT_TRUE(Shown<StartScreen>());
    EXPECT_FALSE(Shown<GamePage>());
    // Together with the 0.3 s above this goes far past the delay; a page still scheduled would
    // have opened by now.
    Seconds(1.5f);
    EXPECT_FALSE(Shown<RunResultPage>());
    EXPECT_EQ(Page<StartScreen>()->clouds, std::vector<int>{}) << "credited once, not again by the coin cloud";

    // A restart mid-run has nothing pending: the run's uncredited coins are dropped.
    LaunchRun();
    Kestova::RunCoinsController::Add(5);
    Page<GamePage>()->OnRestartPressed.Invoke();
    // The balance is still that of the first run: neither the 5 run coins nor the distance of the
    // aborted run was paid.
    EXPECT_EQ(Coins(), reward);
    EXPECT_EQ(Kestova::RunCoinsController::Amount(), 0);
    EXPECT_EQ(State(), CharacterState::Idle);
}

// A caller that restarts once the result page is up (the headless runner does) takes the reward
// by the restart route; the page must not stay up offering a second credit.
TEST_F(GameControllerTest, RestartAfterTheResultPageOpenedClosesItAndCreditsOnce)
{
    Boot();
    LaunchRun();
    ASSERT_TRUE(RunUntil([&] { return Game()->Flag()->gameObject().activeSelf(); }));
    const int reward = Game()->RunReward();
    ASSERT_GT(reward, 0);
    // One second is past the 0.75 s delay, so the reward is now on offer on the page as well as
    // pending in the controller.
    Seconds(1.0f);
    ASSERT_TRUE(Shown<RunResultPage>());

    Game()->RestartRun();
    EXPECT_EQ(Coins(), reward);
    Seconds(0.3f); // the page fades out
    EXPECT_FALSE(Shown<RunResultPage>());
    EXPECT_TRUE(Shown<StartScreen>());
    // Simulates a late press on a page that has already closed. The following half second gives an
    // overlay and a reset time to run if the press were wrongly accepted.
    Page<RunResultPage>()->OnContinuePressed.Invoke();
    Seconds(0.5f);
    EXPECT_EQ(Coins(), reward) << "the continue of a result already taken credits nothing";
    EXPECT_EQ(Page<StartScreen>()->clouds, std::vector<int>{});
}

TEST_F(GameControllerTest, RewardRoundsTheSinglePrecisionProductHalvesToEven)
{
    // No overlay is needed, as nothing is reset through it. The boot itself matters because the
    // reward reads the income upgrade of the loaded level.
    Boot(false);
    struct Case {
        int incomeStage; // 0 %, 25 %, 50 %
        float distance;  // m, with one coin per metre
        int runCoins;
        int expected;
    };
    // Each row has a purpose. In the third, 10 m x 1.25 = 12.5 rounds to 12 and 3 coins make 15,
    // while rounding the sum 15.5 would give 16. The rows ending in .5 tell rounding to even from
    // rounding up: 12.5 gives 12, not 13.
    for (const Case& c : {Case{1, 10.0f, 0, 12},  // 12.5 -> 12
                          Case{2, 9.0f, 0, 14},   // 13.5 -> 14
                          Case{1, 10.0f, 3, 15},  // rounded before the coins are added
                          Case{0, 2.5f, 0, 2},    // 2.5 -> 2
                          Case{0, 0.0f, 0, 0}}) { // a run of 0 m gives nothing
        SCOPED_TRACE(c.distance);
        // The fixture shares this upgrade object with the level's character, so the new stage
        // applies to the next calculation without a reload.
        income->SetUpgradeLevel(c.incomeStage);
        // Run coins are static and pile up: without the reset the 3 coins of the third case would
        // be added to the fourth as well.
        Kestova::RunCoinsController::ResetRun();
        Kestova::RunCoinsController::Add(c.runCoins);
        Kestova::RunCoinsController::AddCredited(100); // already in the wallet: never part of it
        EXPECT_FLOAT_EQ(Kestova::ProgressionController::IncomeMultiplier(), 1.0f + 0.25f * c.incomeStage);
        EXPECT_EQ(GameController::ComputeRunReward(c.distance), c.expected);
    }
    // Leaves no coins in the static counter for whichever test runs next.
    Kestova::RunCoinsController::ResetRun();
}

// The launchers and vehicles sit below the flow and see the progression only through the source
// the game controller registers: the level's upgrades, with an active modifier's percentage added.
TEST_F(GameControllerTest, TheLevelsUpgradesAndAModifierReachTheLaunchAndTheVehicles)
{
    // Made by hand before Boot, which builds content only if there is none. That leaves a gap in
    // which to hang the extra upgrades on the character.
    MakeContent();
    auto power = std::make_shared<Kestova::Upgrades::LauncherPowerUpgrade>();
    power->upgradeType = Kestova::UpgradeType::LauncherPower;
    power->upgradeId = "power_test";
    // Two stages: index 0 keeps its defaults and index 1 holds the bonus that SetUpgradeLevel(1)
    // selects below.
    power->upgrades.resize(2);
    power->upgrades[1].bonusPercent = 70.0f;
    auto efficiency = std::make_shared<Kestova::Upgrades::VehicleEfficiencyUpgrade>();
    efficiency->upgradeType = Kestova::UpgradeType::VehicleEfficiency;
    efficiency->upgradeId = "efficiency_test";
    efficiency->upgrades.resize(2);
    efficiency->upgrades[1].bonusPercent = 100.0f;
    database->levels[0]->character->launcherPowerUpgrade = power;
    database->levels[0]->character->vehicleEfficiencyUpgrade = efficiency;
    Boot(false);
    power->SetUpgradeLevel(1);
    efficiency->SetUpgradeLevel(1);

    auto modifiers = std::make_shared<Kestova::PreRunModifierDatabase>();
    modifiers->modifiers.push_back(std::make_shared<Kestova::PreRunModifierData>());
    modifiers->modifiers[0]->modifierType = Kestova::UpgradeType::LauncherPower; // +25 %
    // The controller object must exist before the static Activate, and it has to stay in scope
    // until the launch has been measured.
    Kestova::PreRunModifierController modifier(modifiers);
    Kestova::PreRunModifierController::Activate(Kestova::UpgradeType::LauncherPower);

    TapToStart();
    Frames(1);
    // Launched by call rather than by drag, so that the aim is exactly full and the speed can be
    // compared with maxForce.
    Game()->Launch(1.0f, 1.0f, 0.0f);
    ASSERT_EQ(State(), CharacterState::Launched);
    const float full = Game()->Launcher()->maxForce;
    // Bonuses add up and do not multiply: 1 + 0.70 + 0.25 = 1.95, whereas 1.70 x 1.25 would give
    // 2.125.
    EXPECT_NEAR(glm::length(Player()->GetRigidbody()->velocity()), full * 1.95f, 1e-3f) << "1 + 0.7 + 0.25";

    // This car belongs to no player or scene. If its behaviour still sees the upgrade, the
    // efficiency came through the registered source alone.
    Kestova::CarVehicleData car;
    car.rollingResistance = 0.4f;
    auto behaviour = car.CreateBehavior();
    auto* carBehaviour = dynamic_cast<Kestova::CarMovementBehavior*>(behaviour.get());
    ASSERT_NE(carBehaviour, nullptr);
    // An efficiency of 100 % halves the resistance: 0.4 / (1 + 1) = 0.2.
    EXPECT_FLOAT_EQ(carBehaviour->RollingResistance(), 0.2f) << "divided by 1 + 1";
}

TEST_F(GameControllerTest, FinishThenCrashLeadsOnlyToLevelCompleteAndTheNextLevel)
{
    Boot();
    LaunchRun();
    // 20 frames are a third of a second, which is why the completed time can be expected to exceed
    // 0.2 s later.
    Frames(20);
    // Two kinds of coins: 4 still to be paid and 2 recorded as paid already. The result shows 4 +
    // 2 = 6 collected, but the reward includes only the 4.
    Kestova::RunCoinsController::Add(4);
    Kestova::RunCoinsController::AddCredited(2);
    Kestova::PlayerController* player = Player();
    // Read before the finish, since the player is still moving; the wide tolerance on the confetti
    // height allows for that.
    const Vector3 focus = player->FocusPoint()->position();
    // Reaching the finish is reported by call at the player's present position, so the test need
    // not launch a run that covers all 150 m.
    player->ReachFinish(player->transform().position());
    GameController* game = Game();
    EXPECT_TRUE(game->IsLevelCompleted());
    EXPECT_FALSE(Shown<GamePage>());
    EXPECT_FALSE(Stick()->enabled());
    EXPECT_EQ(Cameras()->runCamera->Follow(), nullptr) << "the run camera freezes";
    EXPECT_TRUE(Kestova::SpeedFeedbackController::Instance()->IsStopped());
    // An assertion and not an expectation, because back() on the next line needs at least one
    // element.
    ASSERT_EQ(CountParticle(*process.particles, "Confetti"), 1);
    EXPECT_NEAR(process.particles->Played().back().position.y, focus.y + 2.5f, 0.5f);
    EXPECT_EQ(CountSound(*process.sound, "level_complete_01"), 1);
    const int reward = game->RunReward();
    EXPECT_EQ(reward, Platform::Mathf::RoundToInt(game->RunDistance()) + 4);

    // Whatever the player does now is absorbed.
    player->Fail();
    game->OnCharacterCrashed();
    game->OnCharacterSplashed(Vector3(0.0f));
    // One second is long enough for a run result page to have opened, and still too early for the
    // level complete page. The 1.6 s below bring the total to 2.6 s.
    Seconds(1.0f);
    EXPECT_FALSE(game->Flag()->gameObject().activeSelf());
    EXPECT_EQ(Cameras()->runCamera->Follow(), nullptr);
    EXPECT_EQ(CountParticle(*process.particles, "Water Splash"), 0);
    EXPECT_FALSE(Shown<LevelCompletePage>());
    Seconds(1.6f);
    EXPECT_FALSE(Shown<RunResultPage>());
    ASSERT_TRUE(Shown<LevelCompletePage>());
    const LevelCompletePage* complete = Page<LevelCompletePage>();
    EXPECT_FLOAT_EQ(complete->distance, game->RunDistance());
    EXPECT_GT(complete->time, 0.2f);
    EXPECT_GT(complete->topSpeed, 5.0f);
    EXPECT_EQ(complete->coins, 6);
    EXPECT_EQ(complete->Reward(), reward);

    // Continue: credited, the next level selected, the game scene reloaded on it.
    Page<LevelCompletePage>()->Continue();
    // Exactly the reward and not 2 more: AddCredited only notes coins as paid and puts nothing in
    // the wallet itself.
    EXPECT_EQ(Coins(), reward);
    EXPECT_EQ(Kestova::LevelSelectionController::GetSelectedLevelId(), "level_2");
    // The scene is replaced here, so Game() is asked afresh in each pass and tested for null
    // before use. The pointers taken earlier in this test belong to the old scene and must not be
    // used from here on.
    ASSERT_TRUE(RunUntil([&] { return Game() && Game()->ProgressionLevelIndex() == 1 && Game()->IsLevelReady(); }, 3.0f));
    EXPECT_TRUE(Kestova::Overlay::Panel()->IsActive()) << "the cover lifts after the reload";
    Seconds(0.5f);
    EXPECT_FALSE(Kestova::Overlay::Panel()->IsActive());
    EXPECT_EQ(Platform::SoundService::CurrentMusic(), "level_two_theme") << "the level's own music";
    EXPECT_EQ(Game()->ProgressionLevelIndex(), 1);
    EXPECT_EQ(Page<ProgressionPage>()->currentLevel, 1);
    // The page was rebuilt with the scene, so its count started at 0 and this is the single unlock
    // for reaching level 2.
    EXPECT_EQ(Page<ProgressionPage>()->unlocks, 1) << "a new level opens with its unlock";
    EXPECT_TRUE(Shown<ProgressionPage>());
    EXPECT_FALSE(Shown<StartScreen>());
    EXPECT_EQ(Kestova::LevelSelectionController::MaxReachedLevelIndex(), 1);

    // The same level again is a plain start screen.
    Game()->PrepareRun();
    EXPECT_EQ(Page<ProgressionPage>()->unlocks, 1);
    EXPECT_TRUE(Shown<StartScreen>());

    // Completing the last level goes back to the first.
    LaunchRun();
    Frames(5);
    ASSERT_EQ(State(), CharacterState::Launched);
    Player()->ReachFinish(Player()->transform().position());
    ASSERT_TRUE(Game()->IsLevelCompleted());
    Seconds(2.6f);
    ASSERT_TRUE(Shown<LevelCompletePage>());
    Page<LevelCompletePage>()->OnContinuePressed.Invoke();
    EXPECT_EQ(Kestova::LevelSelectionController::GetSelectedLevelId(), "level_1");
}

TEST_F(GameControllerTest, ARestartedProcessFindsTheRecordAndTheSelectedLevel)
{
    Boot();
    LaunchRun();
    ASSERT_TRUE(RunUntil([&] { return Game()->Flag()->gameObject().activeSelf(); }));
    const float record = Game()->RunDistance();
    ASSERT_GT(record, 0.0f);
    // Both calls are needed: the first selects level 2, the second marks index 1 as reached. With
    // the selection alone the level would count as new and open with its unlock.
    Kestova::LevelSelectionController::SetSelectedLevelId("level_2");
    Kestova::LevelSelectionController::MarkLevelReached(1);

    // InstallScenes and LoadGame are the second half of the fixture's Boot. They are called
    // separately so that the process is restarted here and not booted from new.
    process.Restart(true);
    InstallScenes();
    LoadGame();
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(Game()->ProgressionLevelIndex(), 1);
    EXPECT_TRUE(Shown<StartScreen>()) << "level 2 was reached before: no unlock";

    // Level 1's record is kept under its own key.
    Kestova::LevelSelectionController::SetSelectedLevelId("level_1");
    process.Restart(true);
    InstallScenes();
    LoadGame();
    EXPECT_EQ(Game()->ProgressionLevelIndex(), 0);
    EXPECT_FLOAT_EQ(Game()->RecordWall()->RecordDistance(), record);
    EXPECT_NEAR(HudView()->record, record / 150.0f, 1e-4f);
}

TEST_F(GameControllerTest, TimingInputDrawsTheSlingBackBeforeALaunchStraightAhead)
{
    // The option has to be set before Boot, which copies it into the level setup.
    options.aim = Kestova::AimInputType::Timing;
    Boot(false);
    GameController* game = Game();
    ASSERT_TRUE(game->IsLaunchAnimated());
    // Both aim inputs are in the scene and cover the same area; the controller leaves active the
    // one whose type matches the setup. The search for the other includes inactive objects, or it
    // would find nothing.
    EXPECT_TRUE(game->AimInput()->gameObject().activeSelf());
    EXPECT_FALSE(Platform::FindObjectOfType<Kestova::AimDragInput>(true)->gameObject().activeSelf());

    TapToStart();
    EXPECT_EQ(Page<LaunchPage>()->indicator, std::vector<bool>{false});
    Seconds(0.3f); // let the meter swing
    // Press and release at one point: this input takes its power from the moment of the press, not
    // from a distance dragged.
    PointerDown(DragPress);
    PointerUp(DragPress);
    EXPECT_EQ(State(), CharacterState::Aiming) << "the sling is drawn first";
    EXPECT_EQ(Page<LaunchPage>()->chrome.back(), false);

    // The pull rises over launchAnimationDuration (0.35 s), then the launch follows.
    std::vector<float> pulls;
    // Counts evaluations of the condition, which is one more than the frames stepped. 0.35 s at 60
    // frames per second is 21 frames, hence the window of 20 to 24.
    int frames = 0;
    ASSERT_TRUE(RunUntil([&] {
        ++frames;
        // Copied on each pass so that the list is complete when the launch is seen; its last entry
        // is the power that was reached.
        pulls = Page<LaunchPage>()->pulls;
        return State() == CharacterState::Launched;
    }, 2.0f));
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 24);
    // Guards the back() below and shows that the pull rose in many small steps instead of one
    // jump.
    ASSERT_GE(pulls.size(), 10u);
    EXPECT_TRUE(std::is_sorted(pulls.begin(), pulls.end()));
    const float power = pulls.back();
    EXPECT_GT(power, 0.0f);
    const Vector3 v = Player()->GetRigidbody()->velocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-3f) << "straight ahead";
    EXPECT_GT(v.z, 0.0f);
    EXPECT_TRUE(Shown<GamePage>());

    // The same aim through the sling directly gives the same launch: power for tension and angle.
    auto* sling = static_cast<Kestova::SlingshotLauncher*>(game->Launcher());
    // For this input one power serves as tension and as angle, with no sideways aim. Setting it by
    // hand must reproduce the animated launch to within 0.05 m/s.
    sling->SetAim(power, power, 0.0f);
    EXPECT_NEAR(glm::length(sling->GetLaunchVelocity() - v), 0.0f, 0.05f);
}

TEST_F(GameControllerTest, CancelAimStopsTheLaunchAnimation)
{
    options.aim = Kestova::AimInputType::Timing;
    Boot(false);
    TapToStart();
    PointerDown(DragPress);
    PointerUp(DragPress);
    // 5 of about 21 frames, so the cancel arrives in the middle of the draw.
    Frames(5);
    ASSERT_EQ(State(), CharacterState::Aiming);
    Page<LaunchPage>()->OnBackPressed.Invoke();
    EXPECT_EQ(State(), CharacterState::Idle);
    EXPECT_TRUE(Shown<StartScreen>());
    EXPECT_FALSE(Shown<LaunchPage>());
    EXPECT_EQ(Cameras()->State(), CameraState::Start);
    // Aiming again at once: the cancelled pull must not complete into this aim.
    TapToStart();
    // One second is far longer than the 0.35 s draw; an animation that had survived the cancel
    // would have launched by now.
    Seconds(1.0f);
    EXPECT_EQ(State(), CharacterState::Aiming);
    EXPECT_EQ(CountSound(*process.sound, "whoosh_swing"), 0);
}

TEST_F(GameControllerTest, LaunchAnimationOnlyForTheTimingInputWithASlingshot)
{
    struct Case {
        Kestova::AimInputType aim;
        bool timingLauncher, playLaunchAnimation, animated;
    };
    // The animation needs all three: the timing input, a slingshot and the flag in the setup. The
    // three false rows each take away one of them.
    for (const Case& c : {Case{Kestova::AimInputType::Drag, false, true, false},
                          Case{Kestova::AimInputType::Timing, false, true, true},
                          Case{Kestova::AimInputType::Timing, false, false, false},
                          Case{Kestova::AimInputType::Timing, true, true, false}}) {
        // Packs the case into one number for the failure message: the last digit is
        // playLaunchAnimation, the one before it timingLauncher, and the hundreds the input type.
        SCOPED_TRACE(static_cast<int>(c.aim) * 100 + c.timingLauncher * 10 + c.playLaunchAnimation);
        // The running process still uses the content of the previous case, so it is shut down
        // before that content is replaced.
        process.Shutdown();
        options.aim = c.aim;
        options.timingLauncher = c.timingLauncher;
        options.playLaunchAnimation = c.playLaunchAnimation;
        // Boot would keep the existing database, so new setup options take effect only through
        // this call.
        MakeContent();
        Boot(false);
        EXPECT_EQ(Game()->IsLaunchAnimated(), c.animated);
        if (c.timingLauncher) {
            // The timing launcher takes the power straight away.
            TapToStart();
            PointerDown(DragPress);
            PointerUp(DragPress);
            EXPECT_EQ(State(), CharacterState::Launched);
        }
    }
}

TEST_F(GameControllerTest, LevelChoiceFallsBackToTheIndexThenToTheFirstLevel)
{
    struct Case {
        const char* savedId;
        int levelIndex;
        int played;
    };
    options.levelCount = 3;
    MakeContent();
    // A known saved id wins over the index: "level_2" with index 0 plays 1. An empty or unknown id
    // falls back to the index, and an index outside 0 to 2, such as 7 or -1, falls back to level
    // 0.
    for (const Case& c : {Case{"", 1, 1}, Case{"no_such_level", 2, 2}, Case{"", 7, 0}, Case{"", -1, 0},
                          Case{"level_2", 0, 1}, Case{"level_3", 1, 2}}) {
        SCOPED_TRACE(std::string(c.savedId) + " " + std::to_string(c.levelIndex));
        process.Shutdown();
        process.Boot();
        // The id has to be stored after the process has booted and before the game scene reads it,
        // which is why the steps of the fixture's Boot are spelled out here.
        Kestova::LevelSelectionController::SetSelectedLevelId(c.savedId);
        // Read when the game scene is built, so this option, unlike those of the setup, needs no
        // new content.
        options.levelIndex = c.levelIndex;
        InstallScenes();
        LoadGame();
        ASSERT_NE(Game(), nullptr);
        EXPECT_EQ(Game()->ProgressionLevelIndex(), c.played);
        EXPECT_TRUE(Game()->IsLevelReady());
    }
}

TEST_F(GameControllerTest, AnIncompleteSetupLogsWhyAndNeverStartsARun)
{
    struct Case {
        const char* name;
        bool database, data, aimInputs;
        const char* error;
    };
    const Case cases[] = {
        {"no database", false, true, true, "[GameController]: levelsDatabase not assigned."},
        {"no game data", true, false, true,
         "GameData is null. Please add the Game Settings component to the Project Init Settings and link Game Data "
         "scriptable object."},
        {"no aim input", true, true, false,
         "[GameController]: no AimInput of type Drag in the scene for LevelSetup 'SlingshotSetup'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        process.Shutdown();
        // The pointer is static and the first case sets it. Without clearing, the second case
        // would find the data of the first and log no error.
        Kestova::GameData::Data = nullptr;
        options.withDatabase = c.database;
        options.withGameData = c.data;
        options.withAimInputs = c.aimInputs;
        MakeContent();
        // Drops the messages of the previous case, so that the error looked for below can come
        // only from this boot.
        log.Clear();
        Boot(false);
        ASSERT_NE(Game(), nullptr);
        EXPECT_TRUE(log.Contains(Platform::LogType::Error, c.error));
        EXPECT_FALSE(Game()->IsRunnable());
        EXPECT_FALSE(Shown<StartScreen>());
        // Tries the ways into a run one after another: the page event, a new preparation, a direct
        // launch and a restart. None may show a page or change the state.
        TapToStart();
        Game()->PrepareRun();
        Game()->Launch(1.0f, 1.0f, 0.0f);
        Game()->RestartRun();
        Frames(5);
        EXPECT_FALSE(Shown<StartScreen>());
        EXPECT_FALSE(Shown<GamePage>());
        // There may be no character at all in an incomplete setup, and State() uses the player
        // without a null check.
        if (Player()) {
            EXPECT_EQ(State(), CharacterState::Idle);
        }
    }
}

TEST_F(GameControllerTest, WithoutPagesARunIsDrivenByCallsAndTheRewardStillArrives)
{
    options.withPages = false;
    MakeContent();
    Boot();
    GameController* game = Game();
    ASSERT_TRUE(game->IsRunnable());
    // Takes the place of TapToStart, which raises an event on a start screen that does not exist
    // here.
    game->BeginAimPhase();
    ASSERT_EQ(State(), CharacterState::Aiming);
    game->Launch(0.8f, 0.5f, 0.0f);
    ASSERT_EQ(State(), CharacterState::Launched);
    ASSERT_TRUE(RunUntil([&] { return game->Flag()->gameObject().activeSelf(); }));
    const int reward = game->RunReward();
    ASSERT_GT(reward, 0);
    // Waits past the result delay, so the continue arrives when the result page would have been
    // open.
    Seconds(1.0f);
    // The handler is called directly, as there is no page whose continue event could reach it.
    game->OnRunResultContinuePressed();
    Seconds(0.5f);
    EXPECT_EQ(Coins(), reward) << "no coin cloud to fly them: credited all the same";
    EXPECT_EQ(State(), CharacterState::Idle);
    EXPECT_EQ(log.Count(Platform::LogType::Error), 0);
}

TEST_F(GameControllerTest, SceneSavingCollectsEveryAimInputInSceneOrder)
{
    Boot(false);
    GameController* game = Game();
    // The fixture has already filled the list, so it is emptied to make sure that the entries
    // below come from OnSceneSaving.
    game->aimInputs.clear();
    game->OnSceneSaving();
    ASSERT_EQ(game->aimInputs.size(), 2u);
    // The fixture creates the drag area before the timing area under the same parent, so this
    // order is the order in the scene.
    EXPECT_EQ(game->aimInputs[0]->Type(), Kestova::AimInputType::Drag);
    EXPECT_EQ(game->aimInputs[1]->Type(), Kestova::AimInputType::Timing) << "inactive ones included";
    // The default setup aims by drag, which leaves the timing input inactive; a search that
    // skipped inactive objects would have returned one entry.
    EXPECT_FALSE(game->aimInputs[1]->gameObject().activeSelf());
}
