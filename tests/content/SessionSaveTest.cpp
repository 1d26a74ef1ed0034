#include <gtest/gtest.h>

#include "ContentBoot.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "content/GameContent.h"
#include "persistence/SaveController.h"
#include "persistence/SimpleIntSave.h"
#include "platform/core/Engine.h"
#include "platform/io/PersistentData.h"
#include "startup/GameLoading.h"
#include "startup/LogManager.h"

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
