// The vehicle courses (levels 3 to 7) through the authored content with real bodies: none is
// finished by a first launch without upgrades, and a fully powered sled launch lands on the
// snow instead of crashing into it.
#include <gtest/gtest.h>

#include "BootedGame.h"

#include <memory>
#include <string>

#include "content/GameContent.h"
#include "economy/upgrades/LauncherPowerUpgrade.h"
#include "game/flow/GameController.h"
#include "game/player/PlayerController.h"
#include "platform/core/Transform.h"

using namespace Kestova;
using namespace Platform;

namespace {

using KestovaTest::BootedGame;

struct Outcome {
    bool ended = false, completed = false;
    float distance = 0.0f;
    float crashedAtZ = -1.0f; // where the rider was thrown off, if anywhere
};

// One launch on the level at `pull` of the full pull and `side` to the side, the launch power
// line at `powerStage`.
Outcome Launch(int level, const char* powerLine = nullptr, int powerStage = 0, float pull = 1.0f, float side = 0.0f)
{
    BootedGame game([&](GameContent& content) {
        content.levels.levelIndex = level;
        if (!powerLine)
            return;
        auto power = std::dynamic_pointer_cast<Upgrades::LauncherPowerUpgrade>(content.upgrades.Find(powerLine));
        ASSERT_TRUE(power);
        power->upgrades[0].bonusPercent = power->upgrades.at(powerStage).bonusPercent;
    });
    Outcome outcome;
    PlayerController& player = game.Player();
    player.OnRunFinished.Add([&outcome] { outcome.ended = true; });
    player.OnCrashed.Add([&outcome, &player] { outcome.crashedAtZ = player.transform().position().z; });
    game.Game().BeginAimPhase();
    game.Game().Launch(pull, pull, side);
    game.RunUntil([&] { return outcome.ended || game.Game().IsLevelCompleted(); }, 150.0);
    outcome.completed = game.Game().IsLevelCompleted();
    outcome.distance = game.Game().RunDistance();
    return outcome;
}

} // namespace

TEST(VehicleCourses, NoVehicleCourseIsFinishedByAFirstLaunchWithoutUpgrades)
{
    for (const auto& [level, name] : {std::pair{2, "Level_03_Sled"}, std::pair{3, "Level_04_Airplane"}, std::pair{4, "Level_05_Plane"},
                                      std::pair{5, "Level_06_Wheel"}, std::pair{6, "Level_07_Final"}}) {
        SCOPED_TRACE(name);
        const Outcome outcome = Launch(level);
        EXPECT_TRUE(outcome.ended);
        EXPECT_FALSE(outcome.completed) << outcome.distance << " m";
        EXPECT_GT(outcome.distance, 50.0f);
    }
}

TEST(VehicleCourses, AFullyPoweredSledLandsOnTheSnowWithoutCrashing)
{
    // The last launch stage throws the sled up to 18 m high; it comes down at nearly 20 m/s and
    // sinks into the snow for a step, where the ground's edges push back steeply too.
    for (const float pull : {0.7f, 0.85f, 1.0f}) {
        for (const float side : {-0.1f, -0.03f, 0.03f, 0.1f}) {
            SCOPED_TRACE(std::to_string(pull) + " " + std::to_string(side));
            const Outcome outcome = Launch(2, "sled_launcher_power", 12, pull, side);
            // It lands before z 130; a plank wall further on may still throw the rider.
            EXPECT_TRUE(outcome.crashedAtZ < 0.0f || outcome.crashedAtZ > 150.0f) << outcome.crashedAtZ;
            EXPECT_GT(outcome.distance, 150.0f);
        }
    }
}
