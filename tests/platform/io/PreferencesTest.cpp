/*
 * Checks that preferences survive a restart and that no failure costs the player a file. A test
 * usually changes values through one Preferences object, saves, and opens a second one on the same
 * path, which can know only what reached the disk. Failures come from a FaultyFileSystem wrapped
 * around the real one, or from damaged text written straight into the file, and LogCapture checks
 * the messages. Loading waits for the first use, so a capture opened after construction still sees
 * the load message.
 */
#include "platform/io/FaultyFileSystem.h"
#include "platform/io/PersistentData.h"
#include "platform/io/Preferences.h"
#include "platform/io/RealFileSystem.h"
#include "platform/log/Log.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

namespace Platform {
namespace {

using Testing::TempDir;

// The path only names the file; no test starts with one on disk. The directory must stay declared
// before the path, whose initializer calls it.
class PreferencesTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.File("prefs.json");
};

TEST_F(PreferencesTest, ValuesSurviveARestart)
{
    {
        Preferences prefs(path);
        prefs.SetString("name", "Ösel \"quoted\"\n");
        prefs.SetInt("coins", std::numeric_limits<std::int32_t>::min());
        prefs.SetInt("level", 12);
        prefs.SetFloat("volume", 0.1f);
        prefs.SetFloat("whole", 2.0f);
        ASSERT_TRUE(prefs.Save().ok);
    }
    // The first object is gone by now, so these values can come only from the file.
    Preferences restarted(path);
    EXPECT_EQ(restarted.GetString("name"), "Ösel \"quoted\"\n");
    EXPECT_EQ(restarted.GetInt("coins"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(restarted.GetInt("level"), 12);
    EXPECT_EQ(restarted.GetFloat("volume"), 0.1f);
    EXPECT_EQ(restarted.GetFloat("whole"), 2.0f);

    // Floats are written as their shortest text and keep ".0" when whole, so a float stays a float.
    const std::string text = dir.Read("prefs.json");
    // The comma and the line break are part of the check: "volume" has a member after it, while
    // "whole" is the last one.
    EXPECT_NE(text.find("\"volume\": 0.1,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"whole\": 2.0\n"), std::string::npos) << text;
}

TEST_F(PreferencesTest, MissingKeysAndOtherTypesGiveTheDefault)
{
    Preferences prefs(path); // no file yet: a first start, and no message
    LogCapture log;
    prefs.SetInt("count", 3);
    prefs.SetString("text", "7");
    EXPECT_EQ(prefs.GetString("absent"), "");
    EXPECT_EQ(prefs.GetInt("absent"), 0);
    EXPECT_EQ(prefs.GetFloat("absent"), 0.0f);
    EXPECT_EQ(prefs.GetInt("absent", -5), -5);
    // Types are not converted: the integer 3 is read neither as a string nor as a float, and the
    // string "7" does not become the integer 7.
    EXPECT_EQ(prefs.GetString("count", "fallback"), "fallback");
    EXPECT_EQ(prefs.GetFloat("count", 1.5f), 1.5f);
    EXPECT_EQ(prefs.GetInt("text"), 0);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(PreferencesTest, KeysCanBeDeletedOneByOneOrAll)
{
    Preferences prefs(path);
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    prefs.DeleteKey("a");
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_TRUE(prefs.HasKey("b"));
    ASSERT_TRUE(prefs.Save().ok);
    // A temporary object reads the file afresh, which shows that the deletion was saved and not
    // just made in memory.
    EXPECT_FALSE(Preferences(path).HasKey("a"));

    prefs.DeleteAll();
    ASSERT_TRUE(prefs.Save().ok);
    EXPECT_FALSE(Preferences(path).HasKey("b"));
}

TEST_F(PreferencesTest, SaveWritesOnlyWhenSomethingChanged)
{
    FaultyFileSystem fs(FileSystem::Real());
    Preferences prefs(path, &fs);
    // Nothing has been set yet, so this save succeeds without writing.
    EXPECT_TRUE(prefs.Save().ok);
    prefs.SetInt("a", 1);
    EXPECT_TRUE(prefs.Save().ok);
    EXPECT_TRUE(prefs.Save().ok);
    prefs.SetInt("a", 1); // the same value is no change
    prefs.DeleteKey("missing");
    EXPECT_TRUE(prefs.Save().ok);
    // Four saves give one write: only the second had a change to store.
    EXPECT_EQ(fs.CallCount(FileOp::WriteAllText), 1);
}

TEST_F(PreferencesTest, AFailedSaveKeepsThePreviousFileAndTheChangesPending)
{
    {
        Preferences first(path);
        first.SetInt("coins", 10);
        ASSERT_TRUE(first.Save().ok);
    }
    const std::string before = dir.Read("prefs.json");
    FaultyFileSystem fs(FileSystem::Real());
    Preferences prefs(path, &fs);
    prefs.SetInt("coins", 20);
    // A save writes the new text to the ".tmp" file and then puts it in place of the old one.
    // Failing that last step leaves the old file whole.
    fs.FailNth(FileOp::Replace, 1);
    {
        LogCapture log;
        EXPECT_FALSE(prefs.Save().ok);
        EXPECT_TRUE(log.Contains(LogType::Error, "Preferences not saved: cannot replace \"" + path + "\" with \"" +
                                                     path + ".tmp\": Input/output error"));
    }
    EXPECT_EQ(dir.Read("prefs.json"), before);
    ASSERT_TRUE(prefs.Save().ok); // still dirty, so the retry writes
    EXPECT_EQ(Preferences(path).GetInt("coins"), 20);
}

// One kind of damage: the name becomes the test's suffix, the text is the file's content, and the
// problem is the exact wording expected inside the brackets of the log message.
struct DamageCase {
    const char* name;
    const char* text;
    const char* problem;
};

// GoogleTest finds this by argument-dependent lookup and prints the short name instead of the raw
// struct.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class PreferencesDamageTest : public PreferencesTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PreferencesDamageTest, IsReportedStartsEmptyAndIsKeptAsideBeforeTheNextSave)
{
    const DamageCase& c = GetParam();
    dir.Write("prefs.json", c.text);
    Preferences prefs(path);
    {
        LogCapture log;
        // The first query loads the file, so the damage is reported here and not by the
        // constructor.
        EXPECT_FALSE(prefs.HasKey("volume"));
        EXPECT_TRUE(log.Contains(LogType::Error,
                                 "Preferences file \"" + path + "\" is damaged (" + c.problem +
                                     "); starting with empty preferences, the damaged file is kept aside at the next save"))
            << (log.Entries().empty() ? "no message" : log.Entries()[0].message);
    }
    // One bad member drops the whole file: in the WrongTypedValue case "coins" is a valid 3, yet
    // it reads as 0.
    EXPECT_EQ(prefs.GetInt("coins"), 0);
    EXPECT_EQ(dir.Read("prefs.json"), c.text); // reading never changes it

    prefs.SetInt("coins", 5);
    {
        LogCapture log;
        // The damaged file is moved aside before the new one takes its path, so both exist
        // afterwards.
        ASSERT_TRUE(prefs.Save().ok);
        EXPECT_TRUE(log.Contains(LogType::Warning, "Kept the damaged preferences file as \"" + path + ".damaged\""));
    }
    EXPECT_EQ(dir.Read("prefs.json.damaged"), c.text);
    EXPECT_EQ(Preferences(path).GetInt("coins"), 5);
}

// Byte positions count from 1 and may lie just past the end: the NotJson text has 15 bytes and
// fails at byte 16, the empty text at byte 1. 2147483648 is one more than the largest 32-bit
// integer, and 1e300 is a valid double but too big for a float.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PreferencesDamageTest,
    ::testing::Values(
        DamageCase{"NotJson", "{\"volume\": 0.5,", "not valid JSON: syntax error at byte 16"},
        DamageCase{"Empty", "", "not valid JSON: syntax error at byte 1"},
        DamageCase{"NotAnObject", "[1, 2]", "the top level is not a JSON object"},
        DamageCase{"WrongTypedValue", "{\"coins\": 3, \"volume\": true}",
                   "the value of \"volume\" is a boolean, not a string, a 32-bit integer or a number"},
        DamageCase{"NestedObject", "{\"volume\": {\"x\": 1}}",
                   "the value of \"volume\" is an object, not a string, a 32-bit integer or a number"},
        DamageCase{"IntegerTooBig", "{\"coins\": 2147483648}",
                   "the value of \"coins\" is an integer outside the 32-bit range"},
        DamageCase{"FloatTooBig", "{\"volume\": 1e300}",
                   "the value of \"volume\" is a number outside the 32-bit float range"},
        DamageCase{"RepeatedKey", "{\"coins\": 5, \"coins\": 0}", "the key \"coins\" appears twice"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, AnEarlierDamagedCopyIsNotOverwritten)
{
    dir.Write("prefs.json.damaged", "first damage");
    dir.Write("prefs.json", "second damage");
    Preferences prefs(path);
    LogCapture log;
    prefs.SetInt("coins", 1);
    ASSERT_TRUE(prefs.Save().ok);
    EXPECT_EQ(dir.Read("prefs.json.damaged"), "first damage");
    // With ".damaged" already taken, the new copy gets a numbered name and the first one stays as
    // it was.
    EXPECT_EQ(dir.Read("prefs.json.damaged.2"), "second damage");
}

TEST_F(PreferencesTest, ADamagedFileThatCannotBeKeptAsideIsNotOverwritten)
{
    dir.Write("prefs.json", "not json");
    FaultyFileSystem fs(FileSystem::Real());
    fs.FailAlways(FileOp::Move);
    Preferences prefs(path, &fs);
    LogCapture log;
    prefs.SetInt("coins", 1);
    EXPECT_FALSE(prefs.Save().ok);
    EXPECT_TRUE(log.Contains(LogType::Error, "Preferences not saved: the damaged file could not be kept aside: "
                                             "cannot move \"" + path + "\" to \"" + path +
                                                 ".damaged\": Input/output error"));
    EXPECT_EQ(dir.Read("prefs.json"), "not json");
    // The save stops at the failed move, before any write, because the damaged file is still the
    // only copy of its content.
    EXPECT_EQ(fs.CallCount(FileOp::WriteAllText), 0);
}

TEST_F(PreferencesTest, ADamagedFileRemovedBeforeTheSaveIsNoObstacle)
{
    dir.Write("prefs.json", "not json");
    Preferences prefs(path);
    LogCapture log;
    prefs.SetInt("coins", 1);
    // With the file gone there is nothing to keep aside, so the save goes ahead and makes no
    // ".damaged" copy.
    std::filesystem::remove(path);
    ASSERT_TRUE(prefs.Save().ok);
    EXPECT_EQ(Preferences(path).GetInt("coins"), 1);
    EXPECT_FALSE(dir.Has("prefs.json.damaged"));
}

// A failed read says nothing about the file: it is read again before the save, and a file that
// still cannot be read is never replaced by what this session happens to hold.
TEST_F(PreferencesTest, AFileThatCouldNotBeReadIsReadAgainAndNeverReplacedUnseen)
{
    dir.Write("prefs.json", "{\"coins\": 9}");
    FaultyFileSystem fs(FileSystem::Real());
    // Only the first read fails; the one made by Save gets through.
    fs.FailNth(FileOp::ReadAllText, 1);
    Preferences prefs(path, &fs);
    LogCapture log;
    EXPECT_EQ(prefs.GetInt("coins"), 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "Cannot load the preferences: cannot read \"" + path +
                                                 "\": Input/output error; starting with empty preferences, "
                                                 "the file is read again before the next save"));
    prefs.SetInt("level", 2);
    ASSERT_TRUE(prefs.Save().ok);
    Preferences restarted(path);
    // The save laid the pending "level" over the values it read again, so "coins" is kept although
    // this session saw it as 0.
    EXPECT_EQ(restarted.GetInt("coins"), 9);
    EXPECT_EQ(restarted.GetInt("level"), 2);
    // A file that could not be read is not treated as damaged.
    EXPECT_FALSE(dir.Has("prefs.json.damaged"));

    FaultyFileSystem broken(FileSystem::Real());
    broken.FailAlways(FileOp::ReadAllText);
    Preferences stuck(path, &broken);
    stuck.SetInt("level", 3);
    // Here the second read fails too, so the save is refused and the file keeps 2 and 9.
    EXPECT_FALSE(stuck.Save().ok);
    EXPECT_EQ(Preferences(path).GetInt("level"), 2);
    EXPECT_EQ(Preferences(path).GetInt("coins"), 9);
}

TEST_F(PreferencesTest, TheDefaultInstanceLivesInTheDataDirectory)
{
    PersistentData::SetPath(dir.File("data"));
    // The default instance is shared by the whole process. Dropping it after the path is set makes
    // the next Default() call build one for the new directory.
    Preferences::ResetDefault();
    Preferences::Default().SetString("lang", "et");
    ASSERT_TRUE(Preferences::Default().Save().ok);
    EXPECT_EQ(Preferences::Default().FilePath(), dir.File("data/prefs.json"));
    EXPECT_TRUE(dir.Has("data/prefs.json"));

    Preferences::ResetDefault(); // a restart
    EXPECT_EQ(Preferences::Default().GetString("lang"), "et");
    // Neither the shared instance nor the shared path may keep pointing into this test's directory
    // when other tests run.
    Preferences::ResetDefault();
    PersistentData::SetPath("");
}

TEST_F(PreferencesTest, ANonFiniteFloatIsRefusedAndTheOldValueKept)
{
    Preferences prefs(path);
    prefs.SetFloat("volume", 0.5f);
    LogCapture log;
    // JSON has no notation for infinity, so the setter logs an error and leaves 0.5 in place.
    prefs.SetFloat("volume", std::numeric_limits<float>::infinity());
    EXPECT_EQ(prefs.GetFloat("volume"), 0.5f);
    EXPECT_TRUE(log.Contains(LogType::Error, "Preference \"volume\" not set: inf cannot be stored"));
}

} // namespace
} // namespace Platform
