// The tuning of the car and the first two courses, kept honest with a few real runs through the
// authored content: the pull and the stages matter, strong straight launches land on their
// wheels, and level 2 asks for more than level 1.
#include <gtest/gtest.h>

#include "BootedGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "economy/upgrades/CarUpgrade.h"
#include "economy/upgrades/LauncherPowerUpgrade.h"
#include "game/flow/GameController.h"
#include "game/player/PlayerController.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

using namespace Kestova;
using namespace Platform;

namespace {

using KestovaTest::BootedGame;

struct Launch {
    int level = 0;          // index in the levels database
    int power = 0, car = 0; // stages of the launch power and car lines
    float tension = 0.8f;
    float side = 0.0f;
    int framesBeforeLaunch = 0; // extra frames between the aim and the release
};

struct Outcome {
    float distance = 0.0f, longestOnRoof = 0.0f, seconds = 0.0f;
    float longestCrawl = 0.0f; // s, the longest stretch between 0.3 and 4 m/s
    bool ended = false, passedFinish = false;
};

Outcome Play(const Launch& launch)
{
    BootedGame game([&](GameContent& content) {
        content.levels.levelIndex = launch.level;
        auto power = std::dynamic_pointer_cast<Upgrades::LauncherPowerUpgrade>(content.upgrades.Find("car_launcher_power"));
        auto car = std::dynamic_pointer_cast<Upgrades::CarUpgrade>(content.upgrades.Find("car_efficiency"));
        ASSERT_TRUE(power && car);
        power->upgrades[0].bonusPercent = power->upgrades.at(launch.power).bonusPercent;
        car->upgrades[0].grip = car->upgrades.at(launch.car).grip;
        car->upgrades[0].rollingResistance = car->upgrades.at(launch.car).rollingResistance;
        car->upgrades[0].drag = car->upgrades.at(launch.car).drag;
    });
    Outcome outcome;
    PlayerController& player = game.Player();
    game.Game().BeginAimPhase();
    for (int i = 0; i < launch.framesBeforeLaunch; ++i)
        game.Tick();
    game.Game().Launch(launch.tension, launch.tension, launch.side);
    player.OnRunFinished.Add([&outcome] { outcome.ended = true; });
    player.OnFinishReached.Add([&outcome](Vector3) { outcome.passedFinish = true; });
    float onRoof = 0.0f, crawl = 0.0f;
    int frames = 0;
    outcome.ended = game.RunUntil(
        [&] {
            onRoof = player.transform().up().y < 0.2f ? onRoof + 1.0f / 60.0f : 0.0f;
            outcome.longestOnRoof = std::max(outcome.longestOnRoof, onRoof);
            const float speed = player.Speed();
            crawl = speed > 0.3f && speed < 4.0f && frames > 60 ? crawl + 1.0f / 60.0f : 0.0f;
            outcome.longestCrawl = std::max(outcome.longestCrawl, crawl);
            ++frames;
            return outcome.ended || game.Game().IsLevelCompleted();
        },
        120.0);
    outcome.seconds = static_cast<float>(frames) / 60.0f;
    outcome.distance = game.Game().RunDistance();
    outcome.passedFinish = outcome.passedFinish || outcome.distance >= game.Game().LevelLength();
    return outcome;
}

} // namespace

// Each stage of each line must beat the run-to-run spread of the same pull, so a purchase shows.
TEST(CarTuning, ThePullAndEveryFewStagesGoVisiblyFurther)
{
    const auto reach = [](int power, int car, float tension) {
        float lo = 1e9f, hi = 0.0f;
        for (float side : {-0.1f, 0.0f, 0.1f}) {
            const Outcome o = Play({0, power, car, tension, side});
            EXPECT_TRUE(o.ended);
            lo = std::min(lo, o.distance);
            hi = std::max(hi, o.distance);
        }
        return std::pair{lo, hi};
    };
    const auto weak = reach(0, 0, 0.5f);
    const auto full = reach(0, 0, 0.9f);
    const auto third = reach(4, 4, 0.9f);
    std::printf("[ reach ] weak %.0f-%.0f m, full %.0f-%.0f m, stages 4/4 %.0f-%.0f m\n", weak.first, weak.second, full.first,
                full.second, third.first, third.second);
    EXPECT_GT(full.first, weak.second) << "a full pull must beat every weak one";
    EXPECT_GT(third.first, full.second) << "a third of the stages must beat every first-car run";
}

// The strongest straight launches land on their wheels, and the run ends within its time.
TEST(CarTuning, TopStagesLandStraightLaunchesOnTheirWheels)
{
    for (int level : {0, 1})
        for (int stage : {11, 12})
            for (float tension : {0.6f, 1.0f}) {
                SCOPED_TRACE(testing::Message() << "level " << level + 1 << ", stages " << stage << ", tension " << tension);
                const Outcome o = Play({level, stage, stage, tension, 0.0f});
                EXPECT_TRUE(o.ended || o.passedFinish);
                EXPECT_LT(o.longestOnRoof, 0.5f);
                EXPECT_LT(o.seconds, level == 0 ? 45.0f : 70.0f);
            }
}

// Where a slope gives back about what a stage's resistance takes, a car that arrives slowly
// comes to rest within seconds instead of crawling on (these launches crawled for 10 to 20 s).
TEST(CarTuning, NoLaunchCrawlsWhereASlopeBalancesTheResistance)
{
    for (int level : {0, 1})
        for (int stage : {5, 6, 7, 8})
            for (float side : {-0.1f, 0.0f, 0.1f}) {
                SCOPED_TRACE(testing::Message() << "level " << level + 1 << ", stages " << stage << ", side " << side);
                const Outcome o = Play({level, stage, stage, 0.8f, side});
                EXPECT_TRUE(o.ended || o.passedFinish);
                EXPECT_LT(o.longestCrawl, 5.0f);
                EXPECT_LT(o.seconds, 45.0f);
            }
}

// Completing level 1 leads somewhere harder: a car that passes the first finish falls short of
// the second, which the top stages still reach.
TEST(CarTuning, TheSecondCourseAsksForTheLaterStages)
{
    const Outcome middle1 = Play({0, 7, 7, 0.8f});
    const Outcome middle2 = Play({1, 7, 7, 0.8f});
    const Outcome top2 = Play({1, 12, 12, 0.8f});
    std::printf("[ reach ] stages 7/7: level 1 %.0f m, level 2 %.0f m; 12/12 on level 2 %.0f m\n", middle1.distance, middle2.distance,
                top2.distance);
    EXPECT_TRUE(middle1.passedFinish);
    EXPECT_FALSE(middle2.passedFinish);
    EXPECT_TRUE(top2.passedFinish);
}

// The release falls anywhere between two physics steps (frames come at 60 per second, steps at
// 50): the run starts on the next step all the same, so the same pull goes the same way.
TEST(CarTuning, TheReleaseFrameDoesNotChangeTheRun)
{
    const Outcome first = Play({0, 3, 3, 0.8f, 0.0f, 0});
    ASSERT_TRUE(first.ended);
    for (int frames = 1; frames <= 5; ++frames) {
        const Outcome later = Play({0, 3, 3, 0.8f, 0.0f, frames});
        EXPECT_NEAR(later.distance, first.distance, 0.01f) << "released " << frames << " frames later";
    }
}

// Not a check: prints reach for tuning (--gtest_also_run_disabled_tests). KESTOVA_LEVEL picks
// the level index, KESTOVA_LINES="power,car;..." the stages, KESTOVA_TENSIONS and KESTOVA_SIDES
// comma lists the launches, KESTOVA_FRAMES the frames waited between the aim and the release.
TEST(CarTuning, DISABLED_Reach)
{
    const int level = std::getenv("KESTOVA_LEVEL") ? std::atoi(std::getenv("KESTOVA_LEVEL")) : 0;
    const auto list = [](const char* name, const char* fallback, char separator = ',') {
        std::vector<std::string> items;
        std::stringstream in(std::getenv(name) ? std::getenv(name) : fallback);
        for (std::string item; std::getline(in, item, separator);)
            items.push_back(item);
        return items;
    };
    for (const std::string& lines : list("KESTOVA_LINES", "0,0;4,4;8,8;12,12", ';'))
        for (const std::string& tension : list("KESTOVA_TENSIONS", "0.6,0.8,1.0"))
            for (const std::string& side : list("KESTOVA_SIDES", "0")) {
                Launch l{level};
                l.framesBeforeLaunch = std::getenv("KESTOVA_FRAMES") ? std::atoi(std::getenv("KESTOVA_FRAMES")) : 0;
                std::sscanf(lines.c_str(), "%d,%d", &l.power, &l.car);
                l.tension = std::stof(tension);
                l.side = std::stof(side);
                const Outcome o = Play(l);
                std::printf("level %d stages %2d/%2d tension %.2f side %+.2f: %6.1f m in %4.1f s, crawl %4.1f s%s%s\n", level + 1,
                            l.power, l.car, l.tension, l.side, o.distance, o.seconds, o.longestCrawl, o.passedFinish ? "  FINISH" : "",
                            o.longestOnRoof > 0.5f ? "  ON ROOF" : "");
            }
}
