// Every file operation of a save and of the preferences fails in turn, for every kind of fault a
// phone's storage gives: the previous file stays loadable, the player is told once, play goes on
// and the next trigger writes again.
#include <gtest/gtest.h>

#include "SaveTestSupport.h"
#include "persistence/DefaultSaveWrapper.h"
#include "persistence/SaveFile.h"
#include "persistence/SaveManager.h"
#include "persistence/SimpleIntSave.h"
#include "platform/io/FaultyFileSystem.h"
#include "platform/io/Preferences.h"
#include "platform/io/RealFileSystem.h"
#include "platform/io/StorageNotices.h"
#include "platform/log/Log.h"

using namespace Kestova;
using namespace Platform;
using SaveTest::TempDir;

namespace {

// One place where a save can break. The stage says how far a WriteAllText gets before it fails;
// points for other operations leave it at its default.
struct FaultPoint {
    const char* name;
    FileOp op;
    FaultyFileSystem::WriteStage stage = FaultyFileSystem::WriteStage::Write;
};

// The first four points are all the same operation, broken at different stages. Together with the
// rename and the directory flush they cover each step of a write in the order in which it happens.
const FaultPoint points[] = {
    {"open", FileOp::WriteAllText, FaultyFileSystem::WriteStage::Open},
    {"write", FileOp::WriteAllText, FaultyFileSystem::WriteStage::Write},
    {"short write", FileOp::WriteAllText, FaultyFileSystem::WriteStage::ShortWrite},
    {"flush", FileOp::WriteAllText, FaultyFileSystem::WriteStage::Flush},
    {"rename", FileOp::Replace},
    {"directory flush", FileOp::SyncDirectory},
};

const std::string_view reasons[] = {FaultyFileSystem::IoError, FaultyFileSystem::DiskFull, FaultyFileSystem::ReadOnly,
                                    FaultyFileSystem::NoAccess};

// Collects notices for the length of one case. The vector is declared before the subscription
// because the callback pushes into it, and Reset clears what earlier cases left without ending
// that subscription.
struct Notices {
    std::vector<std::string> got;
    int id = StorageNotices::Subscribe([this](const std::string& m) { got.push_back(m); });
    Notices() { StorageNotices::Reset(); }
    ~Notices() { StorageNotices::Unsubscribe(id); }
    std::vector<std::string> Take()
    {
        // Notices wait until Deliver is called, so it has to come first. The exchange empties the
        // list, and the next Take returns only what came after this one.
        StorageNotices::Deliver();
        return std::exchange(got, {});
    }
};

// Reads save.save directly instead of through a wrapper, whose load could rename or set aside
// files and so change what is being tested. The result -1 stands for text that is not a whole save
// file.
int StoredValue(const TempDir& dir)
{
    auto file = SaveFile::FromJson(dir.Read("save.save"));
    if (!file)
        return -1;
    file->Init();
    return file->GetSaveObject<SimpleIntSave>("v")->Value();
}

std::string Trace(const FaultPoint& p, std::string_view reason) { return std::string(p.name) + ", " + std::string(reason); }

} // namespace

// Each case runs through a good save, two failing triggers and a recovery, with one SaveManager
// kept throughout. That way the state it carries from a failed write to the next trigger is tested
// too.
TEST(IoFaultMatrix, ASaveSurvivesAFailureAtEveryStep)
{
    int cases = 0;
    for (const FaultPoint& point : points) {
        for (std::string_view reason : reasons) {
            SCOPED_TRACE(Trace(point, reason));
            ++cases;
            TempDir dir;
            FaultyFileSystem fs{FileSystem::Real()};
            LogCapture log;
            Notices notices;
            // The manager owns the wrapper, but the wrapper only points to fs, which therefore has
            // to be declared earlier and outlive both.
            SaveManager manager(std::make_unique<DefaultSaveWrapper>(&fs, dir.Path()));
            manager.Init("save");
            auto* value = manager.GetSaveObject<SimpleIntSave>("v");
            value->SetValue(1);
            manager.MarkAllAsDirty();
            manager.Save();
            // Writes run on the manager's worker thread, so the file may be looked at only after
            // waiting for them.
            manager.WaitForWrites();
            ASSERT_EQ(StoredValue(dir), 1);
            EXPECT_TRUE(notices.Take().empty());

            // The disk goes bad; play changes the value and two triggers come and go.
            fs.SetWriteStage(point.stage);
            fs.FailAlways(point.op, reason);
            value->SetValue(2);
            manager.MarkAllAsDirty();
            // Two triggers fail, yet a single notice is expected below: a lasting fault is told
            // when it begins and not at each attempt.
            for (int trigger = 0; trigger < 2; ++trigger) {
                manager.Save();
                manager.WaitForWrites();
                // Whatever step failed, the file under the name is whole: the old one, or (only
                // after a failed directory flush) the complete new one.
                const int stored = StoredValue(dir);
                EXPECT_TRUE(stored == 1 || (point.op == FileOp::SyncDirectory && stored == 2)) << stored;
            }
            const auto told = notices.Take();
            ASSERT_EQ(told.size(), 1u);
            EXPECT_TRUE(told[0].starts_with("Your progress cannot be saved: ")) << told[0];
            EXPECT_EQ(value->Value(), 2); // play goes on with what was won

            // The disk recovers: the next trigger writes, with no new change needed.
            fs.ClearFaults();
            // MarkAllAsDirty is deliberately not called again. The value 2 reaches the disk only
            // if the failed writes left the manager knowing that it still has something to save.
            manager.Save();
            manager.WaitForWrites();
            EXPECT_EQ(StoredValue(dir), 2);
            EXPECT_FALSE(dir.Has("save.save.tmp"));
            EXPECT_EQ(notices.Take(), std::vector<std::string>{"Saving your progress works again."});
            DefaultSaveWrapper fresh(&FileSystem::Real(), dir.Path());
            fresh.Init();
            EXPECT_EQ(fresh.Load("save")->GetSaveObject<SimpleIntSave>("v")->Value(), 2);
        }
    }
    // Six points times four reasons make 24; the count shows that no combination was dropped from
    // the tables.
    EXPECT_EQ(cases, 24);
}

// The same cycle for the preferences, which need no waiting because Save returns its result
// directly.
TEST(IoFaultMatrix, PreferencesSurviveAFailureAtEveryStep)
{
    for (const FaultPoint& point : points) {
        for (std::string_view reason : reasons) {
            SCOPED_TRACE(Trace(point, reason));
            TempDir dir;
            FaultyFileSystem fs{FileSystem::Real()};
            LogCapture log;
            Notices notices;
            const std::string path = dir.File("prefs.json");
            Preferences prefs(path, &fs);
            prefs.SetInt("level", 1);
            ASSERT_TRUE(prefs.Save().ok);

            fs.SetWriteStage(point.stage);
            fs.FailAlways(point.op, reason);
            prefs.SetInt("level", 2);
            for (int trigger = 0; trigger < 2; ++trigger) {
                EXPECT_FALSE(prefs.Save().ok);
                // A second Preferences object on the real file system shows what is on disk, while
                // prefs itself already holds 2 in memory.
                const int stored = Preferences(path, &FileSystem::Real()).GetInt("level");
                EXPECT_TRUE(stored == 1 || (point.op == FileOp::SyncDirectory && stored == 2)) << stored;
            }
            const auto told = notices.Take();
            ASSERT_EQ(told.size(), 1u);
            EXPECT_TRUE(told[0].starts_with("Your settings cannot be saved: ")) << told[0];
            EXPECT_EQ(prefs.GetInt("level"), 2);

            fs.ClearFaults();
            // Nothing is set again before this call, so the value must have stayed pending through
            // both failures.
            ASSERT_TRUE(prefs.Save().ok);
            EXPECT_EQ(Preferences(path, &FileSystem::Real()).GetInt("level"), 2);
            EXPECT_FALSE(dir.Has("prefs.json.tmp"));
            EXPECT_EQ(notices.Take(), std::vector<std::string>{"Saving your settings works again."});
        }
    }
}

TEST(IoFaultMatrix, TheCauseIsToldInThePlayersWords)
{
    const std::pair<std::string_view, const char*> cases[] = {
        {FaultyFileSystem::DiskFull, "the storage is full"},
        {FaultyFileSystem::ReadOnly, "the storage is read-only"},
        {FaultyFileSystem::NoAccess, "the game is not allowed to use its files"},
        {FaultyFileSystem::IoError, "the storage reported an error"},
        {"Something else", "the storage reported an error"},
    };
    // The reason is wrapped in a full error text with operation and path, so PlayerReason has to
    // find it inside that text. A reason it does not know falls back to the general wording.
    for (const auto& [reason, words] : cases)
        EXPECT_EQ(StorageNotices::PlayerReason(FileErrorText(FileOp::WriteAllText, "/d/save.save.tmp", reason)), words);
}
