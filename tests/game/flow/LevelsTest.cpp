/*
 * Checks how levels are looked up, set up, remembered and accompanied by music. The database and
 * setup tests work on plain objects, while the selection and music tests boot a FlowTest::Process,
 * with or without saves, to stand in for a running game. Much of the tested state is static:
 * GameData::Data, the level selection and the music controller. Tests that put a local GameData in
 * force therefore have to clear the pointer before they end, or later tests would follow it to a
 * dead object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FlowProcess.h"
#include "game/flow/GameData.h"
#include "game/flow/GameInitModule.h"
#include "game/flow/Level.h"
#include "game/flow/LevelMusicController.h"
#include "game/flow/LevelSelectionController.h"
#include "game/flow/LevelSetup.h"
#include "game/flow/LevelsDatabase.h"
#include "platform/services/MusicSource.h"

using namespace Kestova;

namespace {

std::shared_ptr<Level> MakeLevel(std::string id, std::string scene)
{
    auto level = std::make_shared<Level>();
    level->id = std::move(id);
    level->scene.name = std::move(scene);
    return level;
}

// "forest" appears twice on purpose, to pin down which entry an id lookup returns.
LevelsDatabase ThreeLevels()
{
    LevelsDatabase db;
    db.levels = {MakeLevel("forest", "Level_01"), MakeLevel("desert", "Level_02"), MakeLevel("forest", "Level_03")};
    return db;
}

} // namespace

// An index outside 0..2 yields the first level and not null, so a caller who must tell a real
// level from the fallback has to ask IsLevelExists. The searches by id and by name have no such
// fallback and return -1.
TEST(LevelsDatabaseTest, LookupsFallBackAsDocumented)
{
    const LevelsDatabase db = ThreeLevels();
    struct Case {
        int index;
        const char* expectedScene;
        bool exists;
    };
    for (const Case& c : {Case{0, "Level_01", true}, Case{2, "Level_03", true}, Case{3, "Level_01", false},
                          Case{-1, "Level_01", false}}) {
        SCOPED_TRACE(c.index);
        ASSERT_NE(db.GetLevelByIndex(c.index), nullptr);
        EXPECT_EQ(db.GetLevelByIndex(c.index)->scene.Name(), c.expectedScene);
        EXPECT_EQ(db.IsLevelExists(c.index), c.exists);
    }
    EXPECT_EQ(db.GetLevelIndexById("forest"), 0) << "duplicate ids give the lower index";
    EXPECT_EQ(db.GetLevelIndexById("desert"), 1);
    EXPECT_EQ(db.GetLevelIndexById("Desert"), -1) << "ordinal comparison";
    EXPECT_EQ(db.GetLevelIndexById(""), -1);
    EXPECT_EQ(db.GetLevelIndexByName("Level_03"), 2);
    EXPECT_EQ(db.GetLevelIndexByName("Game"), -1);

    // With no first level to fall back on, the result is null. This is the one case here in which
    // GetLevelByIndex gives no level.
    const LevelsDatabase empty;
    EXPECT_EQ(empty.GetLevelByIndex(0), nullptr);
    EXPECT_FALSE(empty.IsLevelExists(0));
}

TEST(LevelSetupTest, LevelWithoutOverrideUsesTheGameDefault)
{
    GameData data;
    data.defaultLevelSetup = std::make_shared<LevelSetup>();
    // Init makes this object the one GameData::Data points to, which is where a level without an
    // override finds its default.
    data.Init();
    Level plain;
    Level custom;
    custom.setupOverride = std::make_shared<LevelSetup>();
    EXPECT_EQ(plain.Setup(), data.defaultLevelSetup.get());
    EXPECT_EQ(custom.Setup(), custom.setupOverride.get());
    // Clearing the pointer does two jobs: it checks that a plain level copes without game data,
    // and it keeps the static from pointing at `data` after the test.
    GameData::Data = nullptr;
    EXPECT_EQ(plain.Setup(), nullptr);
}

TEST(GameInitModuleTest, PutsItsGameDataInForceAndTakesItBackOnUnload)
{
    Platform::Engine engine;
    // InitAsync is a routine and needs a behaviour to run on. Host adds nothing of its own.
    struct Host : Platform::Behaviour {};
    Platform::GameObject* owner = Platform::GameObject::Create("Initializer");
    Host* host = owner->AddComponent<Host>();

    GameInitModule module;
    EXPECT_EQ(module.ModuleName(), "Game Settings");
    module.gameData = std::make_shared<GameData>();
    module.gameData->moneyPerDistance = 2.5f;
    // There is no tick between starting the routine and the check, so the data has to be in force
    // by the time StartRoutine returns.
    host->StartRoutine(module.InitAsync(*owner));
    ASSERT_EQ(GameData::Data, module.gameData.get());
    EXPECT_FLOAT_EQ(GameData::Data->MoneyPerDistance(), 2.5f);

    GameData other;
    GameInitModule empty; // no data: what is in force stays
    other.Init();
    host->StartRoutine(empty.InitAsync(*owner));
    EXPECT_EQ(GameData::Data, &other);
    // By now `other` has replaced the module's data. Unload has to compare before clearing, or
    // unloading one module would take away data that another owner has put in force.
    module.Unload(); // not its data: untouched
    EXPECT_EQ(GameData::Data, &other);
    GameData::Data = nullptr;
}

class LevelSelectionTest : public ::testing::Test {
protected:
    FlowTest::Process process;
    void SetUp() override { process.Boot(); }
};

// The steps build on each other within one process, so their order matters: 2 and -1 are refused
// because 3 was reached before. The return value tells whether the stored maximum rose, not
// whether the index is valid.
TEST_F(LevelSelectionTest, MarkLevelReachedOnlyRaisesTheMaximum)
{
    struct Step {
        int index;
        bool raised;
        int maxAfter;
    };
    // 0 is not above a fresh 0: the first level never unlocks.
    for (const Step& s : {Step{0, false, 0}, Step{1, true, 1}, Step{3, true, 3}, Step{3, false, 3}, Step{2, false, 3},
                          Step{-1, false, 3}}) {
        SCOPED_TRACE(s.index);
        EXPECT_EQ(LevelSelectionController::MarkLevelReached(s.index), s.raised);
        EXPECT_EQ(LevelSelectionController::MaxReachedLevelIndex(), s.maxAfter);
    }
}

TEST_F(LevelSelectionTest, SelectionAndMaximumSurviveARestart)
{
    EXPECT_EQ(LevelSelectionController::GetSelectedLevelId(), "");
    LevelSelectionController::SetSelectedLevelId("desert");
    LevelSelectionController::MarkLevelReached(4);
    process.Restart();
    EXPECT_EQ(LevelSelectionController::GetSelectedLevelId(), "desert");
    EXPECT_EQ(LevelSelectionController::MaxReachedLevelIndex(), 4);
    // Marking 4 again returns false only if the old maximum was read back. A store starting from 0
    // would report a raise.
    EXPECT_FALSE(LevelSelectionController::MarkLevelReached(4));
}

// Boots by itself because LevelSelectionTest would bring up saves. Reads then give an empty id and
// 0, and writes are dropped without an error, so MarkLevelReached returns false even for a higher
// index.
TEST(LevelSelectionWithoutSavesTest, ReadsNeutralAndWritesNothing)
{
    FlowTest::Process process;
    process.Boot(false);
    EXPECT_EQ(LevelSelectionController::GetSelectedLevelId(), "");
    LevelSelectionController::SetSelectedLevelId("forest");
    EXPECT_FALSE(LevelSelectionController::MarkLevelReached(5));
    EXPECT_EQ(LevelSelectionController::MaxReachedLevelIndex(), 0);
}

class LevelMusicTest : public ::testing::Test {
protected:
    FlowTest::Process process;
    void SetUp() override { process.Boot(false); }

    std::string ActiveSource() const
    {
        Platform::MusicSource* source = Platform::SoundService::ActiveMusicSource();
        return source ? source->GetName() : "";
    }
    // Long enough for a fade out and the following fade in.
    void Settle() { process.Frames(60); }
    // The log grows with what the sound service is told to do, so an unchanged size shows that
    // nothing was restarted, which volume and clip name alone could not prove.
    std::size_t MusicEvents() const { return process.sound->MusicLog().size(); }
};

// Walks through one session, each step starting from the music the previous one left. General and
// level music have separate sources, and a change fades the active one out before the next fades
// in. That is why the general source is still active after 5 frames and the level source only
// after Settle.
TEST_F(LevelMusicTest, FadesBetweenGeneralAndLevelMusic)
{
    Platform::SoundService::PlayMusic("general_theme", 0.0f);
    const std::string general = ActiveSource();

    LevelMusicController::Play(""); // no clip of its own while the general music plays: nothing
    EXPECT_FALSE(Platform::SoundService::ActiveMusicSource()->IsFading());

    LevelMusicController::Play("forest_theme");
    process.Frames(5);
    EXPECT_EQ(ActiveSource(), general) << "the general music first fades out";
    Settle();
    EXPECT_EQ(ActiveSource(), LevelMusicController::LevelSourceName);
    EXPECT_EQ(Platform::SoundService::CurrentMusic(), "forest_theme");
    EXPECT_FLOAT_EQ(Platform::SoundService::ActiveMusicSource()->Volume(), 1.0f);

    // The same clip for the next level neither fades nor restarts.
    const std::size_t before = MusicEvents();
    LevelMusicController::Play("forest_theme");
    EXPECT_FALSE(Platform::SoundService::ActiveMusicSource()->IsFading());
    Settle();
    EXPECT_EQ(MusicEvents(), before);

    // Another clip reuses the level source: out, restart, in.
    Platform::MusicSource* levelSource = Platform::SoundService::ActiveMusicSource();
    LevelMusicController::Play("desert_theme");
    Settle();
    // The same source has to serve the second level clip; a new one for each level would pile up
    // over a session.
    EXPECT_EQ(Platform::SoundService::ActiveMusicSource(), levelSource);
    EXPECT_EQ(Platform::SoundService::CurrentMusic(), "desert_theme");
    EXPECT_FLOAT_EQ(levelSource->Volume(), 1.0f);

    // A level without music brings the general music back.
    LevelMusicController::Play("");
    Settle();
    EXPECT_EQ(ActiveSource(), general);
    EXPECT_EQ(Platform::SoundService::CurrentMusic(), "general_theme");
}

// LevelMusicController is static and outlives the service. If it went by what it remembers of the
// first service, the same clip would count as already playing and the second Play would stay
// silent.
TEST_F(LevelMusicTest, ANewSoundServiceStartsFromScratch)
{
    LevelMusicController::Play("forest_theme");
    Settle();
    process.Shutdown();
    process.Boot(false);
    LevelMusicController::Play("forest_theme"); // the old sources are gone with their service
    Settle();
    EXPECT_EQ(ActiveSource(), LevelMusicController::LevelSourceName);
    EXPECT_EQ(Platform::SoundService::CurrentMusic(), "forest_theme");
}
