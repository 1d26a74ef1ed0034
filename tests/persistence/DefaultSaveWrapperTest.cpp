/*
 * Drives DefaultSaveWrapper against temporary directories and checks which files each load, write
 * and delete leaves behind. Most tests share a fixture whose wrapper goes through a
 * FaultyFileSystem, so a chosen operation can be made to fail and the order of calls can be read
 * back. The others put files, links or malformed JSON in place first and then look at what the
 * wrapper or SaveFile makes of them. Two outcomes are kept apart throughout: text that was read
 * and found malformed is set aside and may be replaced, while files that could not be read are
 * held and not written over.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "SaveTestSupport.h"
#include "persistence/DefaultSaveWrapper.h"
#include "persistence/SaveFile.h"
#include "persistence/SimpleIntSave.h"
#include "platform/io/FaultyFileSystem.h"
#include "platform/io/Preferences.h"
#include "platform/io/StorageNotices.h"
#include "platform/io/RealFileSystem.h"
#include "platform/log/Log.h"

using namespace Kestova;
using namespace Platform;
using SaveTest::TempDir;

namespace {

// Builds the text of a whole save file with one record under the key "v". The record is JSON
// inside a JSON string, hence the escaped quotes: FileWith(7, 3) gives
// {"containers":[{"key":"v","json":"{\"value\":7}"}],"lastSavedUnix":100,"saveCount":3}.
std::string FileWith(int value, int count)
{
    return R"({"containers":[{"key":"v","json":"{\"value\":)" + std::to_string(value) + R"(}"}],"lastSavedUnix":100,"saveCount":)" +
           std::to_string(count) + "}";
}

// A file without a "v" record gives 0 here, because asking for a missing record creates a new one.
// Tests that must tell an empty file from a stored 0 look at Containers() instead.
int ValueIn(SaveFile& file) { return file.GetSaveObject<SimpleIntSave>("v")->Value(); }

// The member order matters: the wrapper is built from the address of fs and the path of dir, so
// both must be constructed before it and destroyed after it.
struct Storage : ::testing::Test {
    TempDir dir;
    FaultyFileSystem fs{FileSystem::Real()};
    DefaultSaveWrapper wrapper{&fs, dir.Path()};
    LogCapture log;
    void SetUp() override { wrapper.Init(); }
};

} // namespace

// Loading must not create anything, so the directory is checked before the first write. Afterwards
// save.save stands alone, which also shows that the temporary file is gone after a successful
// write.
TEST_F(Storage, AFirstStartHasAnEmptyFileAndWritesNothing)
{
    auto file = wrapper.Load("save");
    EXPECT_EQ(file->SaveCount(), 0);
    EXPECT_TRUE(file->Containers().empty());
    EXPECT_TRUE(dir.Names().empty());
    EXPECT_TRUE(wrapper.SaveRaw("save", FileWith(1, 1)));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"save.save"});
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

// The order is what protects the old file: the new text is completed under another name, then
// renamed over the old one, and the directory is synced last so that the rename itself reaches the
// disk. The whole call list is compared, so an added or reordered operation fails here too.
TEST_F(Storage, TheWriteGoesThroughTheTemporaryFileAndSyncsTheDirectory)
{
    // Forgets what was recorded before this point, so that the list holds the calls of SaveRaw
    // alone.
    fs.ClearCalls();
    ASSERT_TRUE(wrapper.SaveRaw("save", FileWith(1, 1)));
    const std::string d = dir.Path();
    const std::vector<std::string> expected = {"WriteAllText " + d + "/save.save.tmp",
                                               "Replace " + d + "/save.save.tmp -> " + d + "/save.save", "SyncDirectory " + d};
    EXPECT_EQ(fs.CallTexts(), expected);
}

// Each case places files, loads once and checks both the value and the directory. A file found
// only under the temporary or a legacy name ends up as save.save, but an existing save.save wins
// and leaves the others untouched.
TEST_F(Storage, RecoveryAndMigrationCases)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        int value;                                 // loaded value, -1 for an empty file
        std::vector<std::string> after;            // directory afterwards
    };
    // In the second case the temporary file has the higher save count, 3 against 2, and still
    // loses: the name decides, not the count. The names in the last column are in the order in
    // which the directory lists them, since the vectors are compared element by element.
    const Case cases[] = {
        {"only the temporary file", {{"save.save.tmp", FileWith(7, 3)}}, 7, {"save.save"}},
        {"current and temporary", {{"save.save", FileWith(5, 2)}, {"save.save.tmp", FileWith(6, 3)}}, 5, {"save.save", "save.save.tmp"}},
        {"only legacy", {{"save.json", FileWith(8, 4)}}, 8, {"save.save"}},
        {"only legacy temporary", {{"save.json.tmp", FileWith(9, 4)}}, 9, {"save.save"}},
        {"current wins over legacy", {{"save.save", FileWith(1, 9)}, {"save.json", FileWith(2, 9)}}, 1, {"save.json", "save.save"}},
        {"unreadable legacy stays", {{"save.json", "{nope"}}, -1, {"save.json"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own directory and wrapper, so that files left by one case cannot
        // satisfy the next.
        TempDir d;
        DefaultSaveWrapper w(&FileSystem::Real(), d.Path());
        w.Init();
        for (const auto& [name, text] : c.files)
            d.Write(name, text);
        auto file = w.Load("save");
        // The value -1 marks a load that must find no records. ValueIn could not show this, as it
        // would create the record and return 0.
        if (c.value < 0)
            EXPECT_TRUE(file->Containers().empty());
        else
            EXPECT_EQ(ValueIn(*file), c.value);
        EXPECT_EQ(d.Names(), c.after);
    }
}

// The old file may go only once its copy is in place under the new name. With the steps the other
// way round, a stop between them would leave neither.
TEST_F(Storage, AMigratedLegacyFileIsCopiedByteForByteBeforeItIsRemoved)
{
    const std::string legacy = FileWith(8, 4);
    dir.Write("save.json", legacy);
    fs.ClearCalls();
    wrapper.Load("save");
    // Comparing bytes rather than values shows that migration copies the text and does not parse
    // and write it again, which could change its form.
    EXPECT_EQ(dir.Read("save.save"), legacy);
    EXPECT_FALSE(dir.Has("save.json"));
    const auto calls = fs.CallTexts();
    const auto replace = std::find(calls.begin(), calls.end(), "Replace " + dir.File("save.save.tmp") + " -> " + dir.File("save.save"));
    const auto remove = std::find(calls.begin(), calls.end(), "Delete " + dir.File("save.json"));
    ASSERT_NE(replace, calls.end());
    EXPECT_LT(replace, remove);
}

TEST_F(Storage, AFailedMigrationWriteKeepsTheLegacyFile)
{
    dir.Write("save.json", FileWith(8, 4));
    fs.FailNth(FileOp::WriteAllText, 1);
    auto file = wrapper.Load("save");
    EXPECT_EQ(ValueIn(*file), 8);
    EXPECT_TRUE(dir.Has("save.json"));
    EXPECT_FALSE(dir.Has("save.save"));
}

// The text breaks off in the middle of a container, so it is read without trouble but does not
// parse. The damaged bytes are copied aside unchanged before anything can replace them, which is
// why the next SaveRaw is allowed to succeed.
TEST_F(Storage, ACorruptFileStartsEmptyIsKeptAsideAndTheNextWriteReplacesIt)
{
    dir.Write("save.save", "{\"containers\":[{\"key\":");
    auto file = wrapper.Load("save");
    EXPECT_TRUE(file->Containers().empty());
    EXPECT_EQ(log.Count(LogType::Error), 1);
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_TRUE(log.Entries()[0].message.starts_with("[Save]: Failed to read save 'save': "));
    EXPECT_EQ(dir.Read("save.save.damaged"), "{\"containers\":[{\"key\":");
    ASSERT_TRUE(wrapper.SaveRaw("save", FileWith(2, 1)));
    EXPECT_EQ(dir.Read("save.save"), FileWith(2, 1));
}

// A failed write or rename must report false, log one error, remove its temporary file and leave
// the old text. The old file and the log are set up afresh for each step, so the count of one
// error belongs to that step alone.
TEST_F(Storage, AFailureAtAnyStepOfAWriteLeavesThePreviousFile)
{
    const FileOp steps[] = {FileOp::WriteAllText, FileOp::Replace};
    for (FileOp op : steps) {
        SCOPED_TRACE(std::string(FileOpName(op)));
        dir.Write("save.save", FileWith(1, 1));
        fs.FailNth(op, 1);
        log.Clear();
        EXPECT_FALSE(wrapper.SaveRaw("save", FileWith(2, 2)));
        EXPECT_EQ(dir.Read("save.save"), FileWith(1, 1));
        EXPECT_FALSE(dir.Has("save.save.tmp"));
        ASSERT_EQ(log.Count(LogType::Error), 1);
        EXPECT_TRUE(log.Entries()[0].message.starts_with("[Save]: Failed to write save 'save': "));
        fs.ClearFaults();
        EXPECT_EQ(ValueIn(*wrapper.Load("save")), 1);
    }
    // The directory sync fails after the new file is complete and in place: reported, readable.
    fs.FailNth(FileOp::SyncDirectory, 1);
    // False does not mean that the old file is still there: the rename has already happened, so
    // the value 3 loads although the write was reported as failed.
    EXPECT_FALSE(wrapper.SaveRaw("save", FileWith(3, 3)));
    fs.ClearFaults();
    EXPECT_EQ(ValueIn(*wrapper.Load("save")), 3);
}

// All four names that a load could recover from must go, because a leftover temporary or legacy
// file would bring the deleted save back at the next load. A save of another name stays.
TEST_F(Storage, DeleteRemovesEveryFileOfTheName)
{
    for (const char* name : {"save.save", "save.save.tmp", "save.json", "save.json.tmp", "other.save"})
        dir.Write(name, "{}");
    wrapper.Delete("save");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"other.save"});
}

// A name becomes part of a path, so an empty one, a parent step and both kinds of slash are
// refused. Load still returns a usable empty file instead of null, so callers need no special
// case.
TEST_F(Storage, NamesThatReachOutsideTheDirectoryAreRefused)
{
    for (const char* name : {"", "..", "a/b", "a\\b"}) {
        log.Clear();
        EXPECT_FALSE(wrapper.SaveRaw(name, "{}")) << name;
        EXPECT_TRUE(wrapper.Load(name)->Containers().empty());
        EXPECT_GE(log.Count(LogType::Error), 1);
    }
    EXPECT_TRUE(dir.Names().empty());
}

// Every parsing case of the JSON test suite, read as a save file: a clear error or a valid file,
// never a crash; a valid one writes back text that reads again the same.
TEST(SaveFileRobustness, EveryJsonTestSuiteFileGivesAnErrorOrAValidFile)
{
    // Without the variable the suite is looked for relative to the working directory. A missing
    // suite skips the test instead of failing it.
    const char* source = std::getenv("KESTOVA_SOURCE_DIR");
    const std::filesystem::path suite = std::filesystem::path(source ? source : ".") / "../shared/testdata/json-test-suite/test_parsing";
    if (!std::filesystem::exists(suite))
        GTEST_SKIP() << "no JSON test suite at " << suite;
    int files = 0, accepted = 0;
    for (const auto& entry : std::filesystem::directory_iterator(suite)) {
        const std::string name = entry.path().filename().string();
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        auto file = SaveFile::FromJson(text, &error);
        ++files;
        // The suite's file names carry the verdict: n_ marks text that a parser must reject. The
        // others may go either way here, since valid JSON such as a bare list need not be a save
        // file.
        if (name.starts_with("n_")) {
            EXPECT_FALSE(file) << name << " must be rejected";
        }
        if (!file) {
            EXPECT_FALSE(error.empty()) << name;
            continue;
        }
        ++accepted;
        // Init comes before the records are requested, as in the other tests that use a SaveFile.
        // Requesting each key then makes the stored text go through the record parser as well.
        file->Init();
        LogCapture quiet;
        for (const auto* c : file->Containers())
            file->GetSaveObject<SimpleIntSave>(c->Key());
        // The comparison starts from the rewritten text, not from the original, whose spacing or
        // unknown members may differ. Writing, reading and writing again must then give the same
        // bytes.
        const std::string again = file->ToJson();
        auto reread = SaveFile::FromJson(again, &error);
        ASSERT_TRUE(reread) << name << ": " << error;
        EXPECT_EQ(reread->ToJson(), again) << name;
    }
    // Guards against an incomplete suite directory or a parser that rejects everything, with which
    // the loop above would pass without testing much.
    EXPECT_GT(files, 300);
    EXPECT_GT(accepted, 0);
}

// Opening the temporary name and writing to it would follow a symbolic link, or change the shared
// contents of a hard link, and so destroy the victim. Both writers must therefore get rid of
// whatever is at that name and still save successfully.
TEST(PlantedLinks, NeitherASaveNorThePreferencesWriteThroughALinkAtTheTemporaryName)
{
    // Someone plants save.save.tmp (or prefs.json.tmp) as a link to a file they want destroyed.
    enum class Plant { SymbolicLink, HardLink, DanglingLink, StaleFile };
    const Plant plants[] = {Plant::SymbolicLink, Plant::HardLink, Plant::DanglingLink, Plant::StaleFile};
    const std::string victimText = "precious";
    for (const bool preferences : {false, true}) {
        for (Plant plant : plants) {
            SCOPED_TRACE(std::string(preferences ? "prefs " : "save ") + std::to_string(static_cast<int>(plant)));
            TempDir dir;
            const std::string name = preferences ? "prefs.json" : "save.save";
            const std::string tmp = dir.File(name + ".tmp");
            dir.Write("victim", victimText);
            switch (plant) {
            case Plant::SymbolicLink: std::filesystem::create_symlink(dir.File("victim"), tmp); break;
            case Plant::HardLink: std::filesystem::create_hard_link(dir.File("victim"), tmp); break;
            case Plant::DanglingLink: std::filesystem::create_symlink(dir.File("absent"), tmp); break;
            case Plant::StaleFile: dir.Write(name + ".tmp", "stale"); break;
            }
            LogCapture log;
            if (preferences) {
                Preferences prefs(dir.File(name), &FileSystem::Real());
                prefs.SetInt("level", 3);
                ASSERT_TRUE(prefs.Save().ok);
            } else {
                DefaultSaveWrapper wrapper(&FileSystem::Real(), dir.Path());
                wrapper.Init();
                ASSERT_TRUE(wrapper.SaveRaw("save", FileWith(5, 1)));
                EXPECT_EQ(dir.Read(name), FileWith(5, 1));
            }
            EXPECT_EQ(dir.Read("victim"), victimText);
            EXPECT_FALSE(dir.Has("absent"));
            // Renaming the planted link itself into place would leave the save name pointing at
            // another file.
            EXPECT_FALSE(std::filesystem::is_symlink(dir.File(name)));
            // Asks for the status of the link itself, because a plain exists() follows links and
            // would report a dangling one as absent.
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(tmp)));
        }
    }
}

namespace {
// Collects the notices that are waiting, including those raised before this subscription. The
// callback refers to the local vector, so it has to be unsubscribed before the function returns.
std::vector<std::string> TakeNotices()
{
    std::vector<std::string> got;
    const int id = StorageNotices::Subscribe([&](const std::string& m) { got.push_back(m); });
    StorageNotices::Deliver();
    StorageNotices::Unsubscribe(id);
    return got;
}
} // namespace

// A file that cannot be read may still be good, so the wrapper holds the name: it refuses writes
// for the session even after the disk recovers. One notice is expected for the failed load and the
// refused writes together.
TEST_F(Storage, AReadErrorThatIsNotDamageLeavesTheFilesAndWritesNothingOverThem)
{
    struct Case {
        const char* name;
        const char* current; // null: no save.save
        const char* tmp;     // null: no save.save.tmp
        FileOp failing;
        std::string_view reason;
        int loadedValue; // what the session sees (0: empty)
    };
    const std::string good = FileWith(41, 9);
    // In the third case the .tmp reads well, so the session sees 41, but it cannot be renamed into
    // place. The name is held all the same, as a new write would go over the only copy.
    const Case cases[] = {
        {"unreadable save.save", good.c_str(), nullptr, FileOp::ReadAllText, FaultyFileSystem::NoAccess, 0},
        {"a directory that cannot be searched", good.c_str(), nullptr, FileOp::Exists, FaultyFileSystem::NoAccess, 0},
        {"read-only disk holding only a complete .tmp", nullptr, good.c_str(), FileOp::Move, FaultyFileSystem::ReadOnly, 41},
        {"I/O error on save.save", good.c_str(), nullptr, FileOp::ReadAllText, FaultyFileSystem::IoError, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        DefaultSaveWrapper w(&fs, d.Path());
        w.Init();
        if (c.current)
            d.Write("save.save", c.current);
        if (c.tmp)
            d.Write("save.save.tmp", c.tmp);
        const auto before = d.Names();
        // The notice state outlasts a single wrapper, so it is cleared for each case to let the
        // single notice be told again.
        StorageNotices::Reset();
        fs.FailAlways(c.failing, c.reason);
        auto file = w.Load("save");
        fs.ClearFaults();
        EXPECT_EQ(ValueIn(*file), c.loadedValue);
        EXPECT_TRUE(w.IsHeld("save"));
        // Even with the disk working again, and a copy read from it, nothing is written over
        // them this session, and the player is not told twice.
        if (c.current) { // (a lone .tmp would now be renamed: a recovery, not a write)
            EXPECT_EQ(ValueIn(*w.Load("save")), 41);
        }
        EXPECT_FALSE(w.SaveRaw("save", FileWith(0, 10)));
        EXPECT_FALSE(w.SaveRaw("save", FileWith(0, 11)));
        EXPECT_EQ(d.Names(), before);
        if (c.current) {
            EXPECT_EQ(d.Read("save.save"), c.current);
        }
        if (c.tmp) {
            EXPECT_EQ(d.Read("save.save.tmp"), c.tmp);
        }
        const auto notices = TakeNotices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_TRUE(notices[0].starts_with("Your saved progress could not be read")) << notices[0];
        // The next start reads the file.
        DefaultSaveWrapper next(&FileSystem::Real(), d.Path());
        // The hold does not carry over to a new wrapper on a working disk, which finds 41 in each
        // case, also where only the .tmp exists.
        next.Init();
        EXPECT_EQ(ValueIn(*next.Load("save")), 41);
    }
    // Only a file read and found malformed is damage: kept aside, and the next write goes ahead.
    StorageNotices::Reset();
    dir.Write("save.save", "{\"containers\":[");
    wrapper.Load("save");
    EXPECT_FALSE(wrapper.IsHeld("save"));
    EXPECT_TRUE(dir.Has("save.save.damaged"));
    EXPECT_TRUE(wrapper.SaveRaw("save", FileWith(1, 1)));
}
