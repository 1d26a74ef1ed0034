/*
 * Checks how the data directory is chosen, created and joined with file names. Resolve is tested
 * as a rule over three strings, while the other tests go through the process-wide state shared by
 * SetPath, Path and File. That state and the environment outlive a single test, so the fixture
 * resets both around each one. SetPath makes a choice or drops it, and the next Path or File call
 * settles the directory and creates it.
 */
#include "platform/io/PersistentData.h"
#include "platform/log/Log.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace Platform {
namespace {

using Testing::TempDir;

struct ResolveCase {
    const char* flag;
    const char* xdg;
    const char* home;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ResolveCase; without it a failing case would be shown as raw bytes.
void PrintTo(const ResolveCase& c, std::ostream* out)
{
    *out << "flag=\"" << c.flag << "\" xdg=\"" << c.xdg << "\" home=\"" << c.home << "\"";
}

class PersistentDataResolve : public ::testing::TestWithParam<ResolveCase> {};

// The first usable source wins: the flag is taken as it is, XDG_DATA_HOME gets "/kestova"
// appended, and HOME gets "/.local/share/kestova".
TEST_P(PersistentDataResolve, FlagThenXdgThenHome)
{
    const ResolveCase& c = GetParam();
    EXPECT_EQ(PersistentData::Resolve(c.flag, c.xdg, c.home), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Order, PersistentDataResolve,
    ::testing::Values(ResolveCase{"/flag", "/xdg", "/home/u", "/flag"},
                      ResolveCase{"", "/xdg", "/home/u", "/xdg/kestova"},
                      ResolveCase{"", "", "/home/u", "/home/u/.local/share/kestova"},
                      // A relative XDG_DATA_HOME is invalid under the XDG rules and is skipped.
                      ResolveCase{"", "relative/xdg", "/home/u", "/home/u/.local/share/kestova"},
                      ResolveCase{"", "", "", ""}));

// Points HOME and XDG_DATA_HOME into a temporary directory and puts them back afterwards.
class PersistentDataTest : public ::testing::Test {
protected:
    PersistentDataTest() : savedHome(Get("HOME")), savedXdg(Get("XDG_DATA_HOME"))
    {
        ::setenv("HOME", dir.File("home").c_str(), 1);
        ::unsetenv("XDG_DATA_HOME");
        // A path remembered from an earlier test would hide the new environment, so it is dropped
        // after the variables are changed.
        PersistentData::SetPath("");
    }
    ~PersistentDataTest() override
    {
        // The variables come back before the path is reset, so whatever reads the environment next
        // sees the original values.
        Restore("HOME", savedHome);
        Restore("XDG_DATA_HOME", savedXdg);
        PersistentData::SetPath("");
    }

    // The value is copied because a later setenv may invalidate the pointer from getenv. An unset
    // variable becomes nullopt, which keeps it apart from one set to an empty string.
    static std::optional<std::string> Get(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value)
    {
        // A variable that was unset must be removed again; setting it to an empty string would be
        // a different state.
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

    TempDir dir;
    std::optional<std::string> savedHome;
    std::optional<std::string> savedXdg;
};

TEST_F(PersistentDataTest, ReadsTheEnvironmentAndCreatesTheDirectoryOnFirstUse)
{
    EXPECT_EQ(PersistentData::Path(), dir.File("home/.local/share/kestova"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("home/.local/share/kestova")));

    ::setenv("XDG_DATA_HOME", dir.File("xdg").c_str(), 1);
    PersistentData::SetPath(""); // the environment is read once; this asks again
    EXPECT_EQ(PersistentData::Path(), dir.File("xdg/kestova"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("xdg/kestova")));

    PersistentData::SetPath(dir.File("flag"));
    EXPECT_EQ(PersistentData::File("prefs.json"), dir.File("flag/prefs.json"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("flag")));
}

TEST_F(PersistentDataTest, ARelativeFlagIsMadeAbsolute)
{
    const std::filesystem::path saved = std::filesystem::current_path();
    // The relative path is resolved against the working directory, which is process-wide, so it is
    // changed only until Path() has returned. "some" need not exist: "some/../data" is reduced to
    // "data" by its text.
    std::filesystem::current_path(dir.Path());
    PersistentData::SetPath("some/../data");
    const std::string path = PersistentData::Path();
    std::filesystem::current_path(saved);
    EXPECT_EQ(path, dir.File("data"));
}

TEST_F(PersistentDataTest, ADirectoryThatCannotBeCreatedIsReportedOnce)
{
    // A regular file in the place of a parent directory makes creation fail. Path() still returns
    // the requested path on both calls, but only one error is logged.
    dir.Write("file", "");
    PersistentData::SetPath(dir.File("file/data"));
    LogCapture log;
    EXPECT_EQ(PersistentData::Path(), dir.File("file/data"));
    EXPECT_EQ(PersistentData::Path(), dir.File("file/data"));
    ASSERT_EQ(log.Count(LogType::Error), 1);
    EXPECT_EQ(log.Entries()[0].message, "The data directory is not usable: cannot create directory \"" +
                                            dir.File("file/data") + "\": Not a directory");
}

TEST_F(PersistentDataTest, FileNamesThatWouldLeaveTheDirectoryAreRejected)
{
    PersistentData::SetPath(dir.File("data"));
    // Both kinds of slash are refused, although a backslash is an ordinary character in a Unix
    // file name. The last entry needs its length of 3 to keep the nul between "a" and "b".
    const std::string rejected[] = {"", ".", "..", "../prefs.json", "saves/slot1.json",
                                    "/etc/passwd", "..\\prefs.json", std::string("a\0b", 3)};
    for (const std::string& name : rejected) {
        // A fresh capture for each name keeps the message of an earlier one from satisfying the
        // check.
        LogCapture log;
        EXPECT_EQ(PersistentData::File(name), "") << name;
        // The message shows a name only up to its nul, so "a\0b" is expected as "a". Without a
        // nul, find returns npos and substr keeps the whole name.
        const std::string shown = name.substr(0, name.find('\0'));
        EXPECT_TRUE(log.Contains(LogType::Error, "Rejected data file name \"" + shown +
                                                     "\": it must be a plain file name inside the data directory"))
            << name;
    }
    // Dots inside a name are fine.
    EXPECT_EQ(PersistentData::File("..prefs"), dir.File("data/..prefs"));
    EXPECT_EQ(PersistentData::File(".hidden.json"), dir.File("data/.hidden.json"));
}

} // namespace
} // namespace Platform
