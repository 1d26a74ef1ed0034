/*
 * Saves files through WriteFileAtomically and checks that the path holds either the complete old
 * content or the complete new one. FaultyFileSystem sits in front of the real file system, records
 * the calls and makes a chosen one fail, while TempDir gives each test its own files to inspect.
 * The parameterized suite repeats one scenario with a failure at each step.
 */
#include "platform/io/AtomicFile.h"
#include "platform/io/FaultyFileSystem.h"
#include "platform/io/RealFileSystem.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

using Testing::TempDir;

// Members are initialized in the order they are declared, so dir must stay above path, which is
// built from it.
class AtomicFileTest : public ::testing::Test {
protected:
    TempDir dir;
    FaultyFileSystem fs{FileSystem::Real()};
    std::string path = dir.File("save.json");
};

TEST_F(AtomicFileTest, WritesTheTemporaryFileThenReplacesThenSyncsTheDirectory)
{
    dir.Write("save.json", "old");
    IoResult written = WriteFileAtomically(fs, path, "new");
    ASSERT_TRUE(written.ok) << written.error;
    EXPECT_EQ(dir.Read("save.json"), "new");
    EXPECT_FALSE(dir.Has("save.json.tmp"));
    // The order is the point. The new text is complete in the temporary file before the rename
    // makes it visible, and the directory is synced last because the rename is what has to be made
    // durable.
    EXPECT_EQ(fs.CallTexts(), (std::vector<std::string>{
                                  "WriteAllText " + path + ".tmp",
                                  "Replace " + path + ".tmp -> " + path,
                                  "SyncDirectory " + dir.Path(),
                              }));
}

TEST_F(AtomicFileTest, CreatesTheFileWhenThereWasNone)
{
    ASSERT_TRUE(WriteFileAtomically(fs, path, "first").ok);
    EXPECT_EQ(dir.Read("save.json"), "first");
}

TEST_F(AtomicFileTest, AStaleTemporaryFileFromACrashIsOverwritten)
{
    dir.Write("save.json", "old");
    // Longer than the new text, so leftovers would show if the file were not truncated.
    dir.Write("save.json.tmp", "half of an earlier wri");
    ASSERT_TRUE(WriteFileAtomically(fs, path, "new").ok);
    EXPECT_EQ(dir.Read("save.json"), "new");
    EXPECT_FALSE(dir.Has("save.json.tmp"));
}

struct FaultCase {
    const char* name;
    FileOp op;
    const char* reason;
    const char* expectedError; // with {path}, {tmp}, {dir} filled in
    const char* expectedContent;
};

// GoogleTest finds this overload by argument type and shows the case's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

// Replaces each placeholder until none is left. With a path of /d/save.json, {tmp} becomes
// /d/save.json.tmp. The search restarts from the beginning each time, so a value must not contain
// its own key or the loop would not end.
std::string Fill(std::string text, const std::string& path, const std::string& dir)
{
    const std::pair<std::string, std::string> keys[] = {{"{tmp}", path + ".tmp"}, {"{path}", path}, {"{dir}", dir}};
    for (const auto& [key, value] : keys)
        for (size_t at; (at = text.find(key)) != std::string::npos;)
            text.replace(at, key.size(), value);
    return text;
}

class AtomicFileFaultTest : public AtomicFileTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(AtomicFileFaultTest, AFailedStepIsReportedAndTheFileAtThePathStaysWhole)
{
    const FaultCase& c = GetParam();
    dir.Write("save.json", "old progress");
    // Fails the first call of the chosen operation, so the steps before it still run for real.
    fs.FailNth(c.op, 1, c.reason);

    IoResult written = WriteFileAtomically(fs, path, "new progress");
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.error, Fill(c.expectedError, path, dir.Path()));
    EXPECT_EQ(dir.Read("save.json"), c.expectedContent);
    // Holds in each case: after a failed write or rename the temporary file is cleaned up, and
    // before a failed directory sync the rename has already moved it away.
    EXPECT_FALSE(dir.Has("save.json.tmp"));

    // The fault was a one-off: the next save goes through.
    ASSERT_TRUE(WriteFileAtomically(fs, path, "newer progress").ok);
    EXPECT_EQ(dir.Read("save.json"), "newer progress");
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, AtomicFileFaultTest,
    ::testing::Values(
        FaultCase{"DiskFullWhileWriting", FileOp::WriteAllText, "No space left on device",
                  "cannot write \"{tmp}\": No space left on device", "old progress"},
        FaultCase{"RenameFails", FileOp::Replace, "Input/output error",
                  "cannot replace \"{path}\" with \"{tmp}\": Input/output error", "old progress"},
        // After the rename the old version is gone by design; the new one is complete, and the
        // failure says its durability is not confirmed.
        FaultCase{"DirectorySyncFails", FileOp::SyncDirectory, "Input/output error",
                  "cannot sync directory \"{dir}\": Input/output error", "new progress"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AtomicFileTest, AFailedWriteWithNoPreviousFileLeavesNoFile)
{
    // With no earlier version to fall back on, the path itself must stay absent, not hold an empty
    // or partial file.
    fs.FailNth(FileOp::WriteAllText, 1);
    EXPECT_FALSE(WriteFileAtomically(fs, path, "new").ok);
    EXPECT_FALSE(dir.Has("save.json"));
    EXPECT_FALSE(dir.Has("save.json.tmp"));
}

TEST_F(AtomicFileTest, AMissingDirectoryIsAnErrorNotACrash)
{
    IoResult written = WriteFileAtomically(fs, dir.File("gone/save.json"), "x");
    EXPECT_FALSE(written.ok);
    // No fault is injected here; the real file system refuses. The message names the temporary
    // file because writing it is the first step.
    EXPECT_EQ(written.error, "cannot write \"" + dir.File("gone/save.json.tmp") + "\": No such file or directory");
}

} // namespace
} // namespace Platform
