#include <gtest/gtest.h>

#include "ContentBoot.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include <unistd.h>

#include "content/GameContent.h"
#include "economy/CurrencyController.h"
#include "game/flow/GameController.h"
#include "persistence/SaveController.h"
#include "persistence/SimpleIntSave.h"
#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/io/PersistentData.h"
#include "startup/GameLoading.h"
#include "startup/LogManager.h"
#include "ui/pages/UIRunResult.h"
#include "ui/pages/UIStartScreen.h"

using namespace Kestova;
using namespace Platform;

namespace {

// A whole session on the authored content in a data directory of its own, ended the way the
// headless runner ends one: pause (the app goes to the background), quit, engine teardown.
std::string RunSession(const std::filesystem::path& dataDir, bool change)
{
    const std::string previous = PersistentData::Path();
    PersistentData::SetPath(dataDir.string());
    {
        auto content = GameContent::Load(GameContent::DefaultDirectory());
        Engine engine;
        engine.Scenes().SetBuildList(content->BuildList());
        LogManager::Capture facade;
        engine.Scenes().LoadScene(0);
        KestovaTest::RunUntilGameScene(engine);
        EXPECT_EQ(engine.Scenes().GetActiveScene()->GetName(), "Game");
        if (change) {
            SaveController::GetSaveObject<SimpleIntSave>("session")->value = 41;
            SaveController::MarkAsSaveIsRequired();
        }
        engine.SetApplicationPause(true);
        engine.NotifyQuit();
    }
    PersistentData::SetPath(previous);
    std::ostringstream names;
    if (std::filesystem::exists(dataDir))
        for (const auto& entry : std::filesystem::directory_iterator(dataDir))
            names << entry.path().filename().string() << ";";
    return names.str();
}

} // namespace

// Nothing changed: nothing is written. A changed record is on disk once the session is over,
// and the next session reads it back.
TEST(SessionSave, ASessionWritesItsChangesWhenItEnds)
{
    const auto dir = std::filesystem::temp_directory_path() / ("kestova-session-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);

    const std::string untouched = RunSession(dir, false);
    EXPECT_EQ(untouched.find("save"), std::string::npos) << untouched;

    RunSession(dir, true);
    std::ifstream in(dir / (std::string(SaveController::DEFAULT_FILE_NAME) + ".save"));
    ASSERT_TRUE(in.good()) << "no save file after a session that changed a record";
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("41"), std::string::npos) << text.str();
    std::filesystem::remove_all(dir);
}

namespace {

bool TickUntil(Engine& engine, double seconds, const std::function<bool()>& done)
{
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
        if (done())
            return true;
        engine.Tick(1.0 / 60.0);
    }
    return done();
}

// Boots the authored game over `dataDir`, gives `play` the running engine, then ends the
// session: killed (nothing more is written after `play`) or closed as the headless runner does.
void Session(const std::filesystem::path& dataDir, bool killed, const std::function<void(Engine&)>& play)
{
    const std::string previous = PersistentData::Path();
    PersistentData::SetPath(dataDir.string());
    const std::filesystem::path save = dataDir / (std::string(SaveController::DEFAULT_FILE_NAME) + ".save");
    std::string onDisk;
    {
        auto content = GameContent::Load(GameContent::DefaultDirectory());
        Engine engine;
        engine.Scenes().SetBuildList(content->BuildList());
        LogManager::Capture facade;
        engine.Scenes().LoadScene(0);
        KestovaTest::RunUntilGameScene(engine);
        TickUntil(engine, 2.0, [] { return GameController::Instance() && GameController::Instance()->Phase() == RunPhase::StartScreen; });
        play(engine);
        if (killed) {
            SaveController::Instance()->Manager().WaitForWrites();
            std::ifstream in(save, std::ios::binary);
            onDisk.assign(std::istreambuf_iterator<char>(in), {});
        } else {
            engine.SetApplicationPause(true);
            engine.NotifyQuit();
        }
    }
    // A killed process runs no teardown: the disk keeps what was on it at the kill.
    if (killed) {
        std::ofstream out(save, std::ios::binary | std::ios::trunc);
        out << onDisk;
    }
    PersistentData::SetPath(previous);
}

} // namespace

// The game goes to the background while a run's coins fly to the counter and is then killed:
// the next start has the reward in the wallet, and the one after that has not paid it twice.
TEST(SessionSave, ARewardInFlightWhenTheGameIsKilledIsKept)
{
    const auto dir = std::filesystem::temp_directory_path() / ("kestova-kill-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    int reward = 0;
    Session(dir, true, [&reward](Engine& engine) {
        GameController& game = *GameController::Instance();
        game.BeginAimPhase();
        game.Launch(0.75f, 0.75f, 0.0f);
        ASSERT_TRUE(TickUntil(engine, 180.0, [&] { return game.Phase() == RunPhase::Result; }));
        reward = game.RunReward();
        ASSERT_GT(reward, 0);
        auto* result = FindObjectOfType<UIRunResult>();
        auto* start = FindObjectOfType<UIStartScreen>();
        ASSERT_TRUE(result && start);
        ASSERT_TRUE(TickUntil(engine, 5.0, [&] { return result->IsRevealed(); }));
        result->Continue();
        ASSERT_TRUE(TickUntil(engine, 5.0, [&] { return start->PendingCloudReward() > 0; })) << "the coins fly";
        engine.SetApplicationPause(true); // the pause save, with the coins still in the air
    });
    int coins = -1;
    Session(dir, false, [&coins](Engine&) { coins = CurrencyController::Get(CurrencyType::Coins); });
    EXPECT_EQ(coins, reward);
    Session(dir, false, [&coins](Engine&) { coins = CurrencyController::Get(CurrencyType::Coins); });
    EXPECT_EQ(coins, reward) << "paid once";
    std::filesystem::remove_all(dir);
}
