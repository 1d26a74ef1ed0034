// The run's reward from the moment it is decided to the wallet, across the ways a session ends,
// and the run that leaves the course.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GameFixture.h"
#include "game/flow/IRunCycleObserver.h"
#include "game/flow/RunRewardController.h"
#include "persistence/SaveController.h"

using namespace GameTest;
using Kestova::CharacterState;
using Kestova::GameController;
using Kestova::RunPhase;

namespace {

struct CreditLog : Kestova::IRunCycleObserver {
    std::vector<Kestova::RunRewardCredit> credits;
    CreditLog() { GameController::AddObserver(*this); }
    ~CreditLog() override { GameController::RemoveObserver(*this); }
    void OnRewardCredited(const Kestova::RunRewardCredit& credit) override { credits.push_back(credit); }
};

} // namespace

using RunRewardTest = GameWorld;

// A session killed at any point after the run's end keeps the reward, paid exactly once.
TEST_F(RunRewardTest, AKilledSessionKeepsTheDecidedRewardAndPaysItOnce)
{
    struct Case {
        const char* name;
        bool doubled;       // the video was watched on the result page
        bool continued;     // continue was pressed and the coins fly to the counter
        bool paused;        // the game went to the background (the pause save) before the kill
        float afterEnd;     // s from the run's end to the kill, when neither of the above
    };
    for (const Case& c : {Case{"between the run's end and the result page", false, false, false, 0.3f},
                          Case{"on the result page", false, false, true, 1.5f},
                          Case{"with the coins in the air", false, true, true, 0.0f},
                          Case{"with the coins in the air, killed outright", false, true, false, 0.0f},
                          Case{"after doubling on the result page", true, false, true, 0.0f}}) {
        SCOPED_TRACE(c.name);
        Boot();
        const int before = Coins();
        LaunchRun();
        ASSERT_TRUE(RunUntil([&] { return Game()->Phase() == RunPhase::Ending; }));
        int reward = Game()->RunReward();
        ASSERT_GT(reward, 0);
        if (c.doubled || c.continued) {
            ASSERT_TRUE(RunUntil([&] { return Shown<RunResultPage>(); }, 2.0f));
            if (c.doubled) {
                InstallAds(0.2f);
                Page<RunResultPage>()->Double();
                Seconds(0.3f);
                reward *= 2;
                ASSERT_EQ(Game()->RunReward(), reward);
            }
            if (c.continued) {
                Page<RunResultPage>()->Continue();
                Seconds(0.35f); // the overlay is up and the start screen shows the coins flying
            }
        } else {
            Seconds(c.afterEnd);
        }

        process.KillAndRestart(c.paused, true);
        Platform::Advertising::SetProvider(nullptr);
        InstallScenes();
        CreditLog log;
        LoadGame();
        EXPECT_EQ(Coins(), before + reward) << "the reward is in the wallet after the restart";
        EXPECT_EQ(Game()->RunReward(), 0);
        if (c.continued && c.paused) {
            EXPECT_TRUE(log.credits.empty()) << "paid at continue, and the pause save wrote it";
        } else if (!c.continued) {
            ASSERT_EQ(log.credits.size(), 1u);
            EXPECT_TRUE(log.credits[0].carriedOver);
            EXPECT_EQ(log.credits[0].doubled, c.doubled);
        }

        process.Restart(true); // and not paid a second time by the start after that
        InstallScenes();
        LoadGame();
        EXPECT_EQ(Coins(), before + reward);
        process.Shutdown(); // the next case plays on over the same save, from its wallet
    }
}

// Every way out of a decided reward pays it once and reports it once, with its attempt.
TEST_F(RunRewardTest, ContinueRestartAndQuitEachCreditOnceWithTheAttempt)
{
    Boot();
    CreditLog log;

    LaunchRun();
    ASSERT_TRUE(RunUntil([&] { return Shown<RunResultPage>(); }));
    const int first = Game()->RunReward();
    const int attempt = Game()->Attempt();
    Page<RunResultPage>()->Continue();
    ASSERT_EQ(log.credits.size(), 1u) << "continue credits at once, before the coins land";
    EXPECT_EQ(log.credits[0].attempt, attempt);
    EXPECT_EQ(log.credits[0].amount, first);
    EXPECT_FALSE(log.credits[0].doubled);
    EXPECT_EQ(Coins(), first);
    ASSERT_TRUE(RunUntil([&] { return Shown<StartScreen>(); }, 2.0f));
    EXPECT_EQ(Page<StartScreen>()->clouds, std::vector<int>{first}) << "the cloud shows the credited coins";
    Seconds(0.5f); // the overlay lifts

    LaunchRun();
    ASSERT_TRUE(RunUntil([&] { return Game()->Phase() == RunPhase::Ending; }));
    const int second = Game()->RunReward();
    Game()->RestartRun();
    ASSERT_EQ(log.credits.size(), 2u);
    EXPECT_EQ(log.credits[1].attempt, attempt + 1);
    EXPECT_EQ(Coins(), first + second);
    Seconds(0.3f); // the result page fades out over the aim input

    LaunchRun();
    ASSERT_TRUE(RunUntil([&] { return Shown<RunResultPage>(); }));
    const int third = Game()->RunReward();
    process.engine->NotifyQuit();
    ASSERT_EQ(log.credits.size(), 3u) << "quitting pays out what the run earned";
    EXPECT_EQ(Coins(), first + second + third);
    Page<RunResultPage>()->OnContinuePressed.Invoke();
    EXPECT_EQ(log.credits.size(), 3u) << "nothing left to pay";
    EXPECT_EQ(Coins(), first + second + third);
}

// A video that ends after its reward was paid out, or that fails, changes nothing.
TEST_F(RunRewardTest, ADoublingOnlyCountsForTheRewardStillPending)
{
    Boot();
    Platform::TestAdvertisingProvider& ads = InstallAds(1.0f);
    LaunchRun();
    ASSERT_TRUE(RunUntil([&] { return Shown<RunResultPage>(); }));
    const int reward = Game()->RunReward();
    Page<RunResultPage>()->Double();
    ASSERT_TRUE(ads.IsShowing());
    Game()->RestartRun(); // the reward is paid while the video still plays
    EXPECT_EQ(Coins(), reward);
    Seconds(1.2f);
    EXPECT_EQ(Coins(), reward) << "a late video doubles nothing";
    EXPECT_EQ(Game()->RunReward(), 0);

    ads.settings.rewardedSucceeds = false;
    ads.settings.rewardedSeconds = 0.1f;
    LaunchRun();
    ASSERT_TRUE(RunUntil([&] { return Shown<RunResultPage>(); }));
    const int next = Game()->RunReward();
    Page<RunResultPage>()->Double();
    Seconds(0.2f);
    EXPECT_EQ(Game()->RunReward(), next) << "a failed video leaves the reward";
    EXPECT_FALSE(Page<RunResultPage>()->IsDoubled());
}

// A course that ends: the car flies off its end and falls; the run fails once it is below the
// course instead of falling for ever.
TEST_F(RunRewardTest, ARunOffTheCourseEnds)
{
    options.groundLength = 30.0f;
    options.finishZ = 400.0f;
    vehicle->deceleration = 0.0f; // nothing stops it on the ground
    MakeContent();
    Boot();
    LaunchRun(300.0f);
    ASSERT_EQ(State(), CharacterState::Launched);
    ASSERT_TRUE(RunUntil([&] { return Game()->Phase() == RunPhase::Ending; }, 20.0f)) << "still falling at "
                                                                                          << Player()->transform().position().y;
    EXPECT_GT(Game()->RunReward(), 0);
    ASSERT_TRUE(RunUntil([&] { return Shown<RunResultPage>(); }, 2.0f));

    // What counts as off the course: below its lowest point or beyond its extent, by the margins.
    Kestova::LevelSceneController* scene = Game()->LevelScene();
    struct Case {
        Vector3 point;
        bool within;
    };
    for (const Case& c : {Case{{0.0f, 0.0f, 0.0f}, true}, Case{{0.0f, -10.5f, 0.0f}, true}, Case{{0.0f, -12.0f, 0.0f}, false},
                          Case{{39.0f, 0.0f, 0.0f}, true}, Case{{41.0f, 0.0f, 0.0f}, false}, Case{{0.0f, 5.0f, -21.0f}, false},
                          Case{{0.0f, 50.0f, 10.0f}, true}, Case{{0.0f, std::nanf(""), 0.0f}, false}}) {
        SCOPED_TRACE(testing::Message() << c.point.x << " " << c.point.y << " " << c.point.z);
        EXPECT_EQ(scene->IsWithinCourse(c.point), c.within);
    }
}
