/*
 * Exercises the disk-backed file system in a temporary directory, then the wrapper that makes
 * chosen calls fail. The tests act through the file system under test and look at the files
 * through the TempDir helper, or prepare files with the helper and act on them, so the two views
 * check each other. Failures are compared down to the message, which names the path and ends in
 * the system's reason. The wrapper forwards calls it was not told to fail to the real file system,
 * and its record of calls is read at the end.
 */
#include "platform/io/FaultyFileSystem.h"
#include "platform/io/RealFileSystem.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

using Testing::TempDir;

class RealFileSystemTest : public ::testing::Test {
protected:
    TempDir dir;
    RealFileSystem fs;
};

TEST_F(RealFileSystemTest, WriteThenReadGivesTheSameBytes)
{
    // The explicit length keeps the embedded nul, at which a plain C string would end: 9 bytes for
    // the first line, 4 for "nul ", 1 for the nul and 8 for the rest make 22.
    const std::string text = std::string("line one\nnul \0 inside\n", 22) + std::string(200000, 'x');
    ASSERT_TRUE(fs.WriteAllText(dir.File("a.txt"), text).ok);
    ReadResult read = fs.ReadAllText(dir.File("a.txt"));
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(*read.text, text);

    // A shorter rewrite truncates; nothing of the longer text is left behind.
    ASSERT_TRUE(fs.WriteAllText(dir.File("a.txt"), "short").ok);
    EXPECT_EQ(dir.Read("a.txt"), "short");
}

TEST_F(RealFileSystemTest, ReadingAMissingFileSaysNotFound)
{
    ReadResult read = fs.ReadAllText(dir.File("missing.json"));
    EXPECT_FALSE(read);
    // The separate flag lets a caller tell an absent file from an unreadable one without parsing
    // the message.
    EXPECT_TRUE(read.notFound);
    EXPECT_EQ(read.error, "cannot read \"" + dir.File("missing.json") + "\": No such file or directory");

    // A directory is there but is no readable file: a fault, not "not found".
    ReadResult ofDirectory = fs.ReadAllText(dir.Path());
    EXPECT_FALSE(ofDirectory);
    EXPECT_FALSE(ofDirectory.notFound);
}

TEST_F(RealFileSystemTest, WriteIntoAMissingDirectoryFailsWithTheReason)
{
    IoResult written = fs.WriteAllText(dir.File("no/such/dir/a.txt"), "x");
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.error, "cannot write \"" + dir.File("no/such/dir/a.txt") + "\": No such file or directory");
}

TEST_F(RealFileSystemTest, MoveRefusesToOverwriteAndLeavesBothFiles)
{
    dir.Write("from", "new");
    dir.Write("to", "old");
    // A plain POSIX rename would silently replace "to", so Move has to refuse by itself; Replace
    // is the call for overwriting.
    IoResult moved = fs.Move(dir.File("from"), dir.File("to"));
    EXPECT_FALSE(moved.ok);
    EXPECT_EQ(moved.error,
              "cannot move \"" + dir.File("from") + "\" to \"" + dir.File("to") + "\": File exists");
    EXPECT_EQ(dir.Read("from"), "new");
    EXPECT_EQ(dir.Read("to"), "old");

    ASSERT_TRUE(fs.Move(dir.File("from"), dir.File("free")).ok);
    EXPECT_FALSE(dir.Has("from"));
    EXPECT_EQ(dir.Read("free"), "new");
}

TEST_F(RealFileSystemTest, ReplaceOverwritesTheDestination)
{
    dir.Write("from", "new");
    dir.Write("to", "old");
    ASSERT_TRUE(fs.Replace(dir.File("from"), dir.File("to")).ok);
    EXPECT_FALSE(dir.Has("from"));
    EXPECT_EQ(dir.Read("to"), "new");

    // A missing source must fail before the destination is touched, so "to" still holds "new"
    // afterwards.
    EXPECT_FALSE(fs.Replace(dir.File("from"), dir.File("to")).ok); // source gone now
    EXPECT_EQ(dir.Read("to"), "new");
}

TEST_F(RealFileSystemTest, DirectoriesAreCreatedListedSyncedAndRemoved)
{
    ASSERT_TRUE(fs.CreateDirectories(dir.File("a/b/c")).ok);
    ASSERT_TRUE(fs.CreateDirectories(dir.File("a/b/c")).ok); // already there is fine
    dir.Write("a/z.txt", "");
    dir.Write("a/m.txt", "");

    ListResult list = fs.ListDirectory(dir.File("a"));
    ASSERT_TRUE(list) << list.error;
    // The names are bare, sorted and from one level only: "m.txt" comes before "z.txt" though it
    // was written later, and "c" inside "b" is absent.
    EXPECT_EQ(list.names, (std::vector<std::string>{"b", "m.txt", "z.txt"}));
    EXPECT_TRUE(fs.SyncDirectory(dir.File("a")).ok);

    EXPECT_TRUE(fs.Delete(dir.File("a/z.txt")).ok);
    EXPECT_TRUE(fs.Delete(dir.File("a/z.txt")).ok); // already gone is fine
    EXPECT_FALSE(fs.Exists(dir.File("a/z.txt")));
    EXPECT_FALSE(fs.Delete(dir.File("a")).ok);      // not empty

    dir.Write("plain", "");
    // The tolerance for an existing path covers directories only; "plain" is a regular file.
    EXPECT_FALSE(fs.CreateDirectories(dir.File("plain")).ok);
    EXPECT_FALSE(fs.SyncDirectory(dir.File("missing")).ok);
    EXPECT_FALSE(fs.ListDirectory(dir.File("missing")));
}

TEST(FileSystemDefault, SetSwapsTheFileSystemInUseAndNullGoesBack)
{
    FaultyFileSystem faulty(FileSystem::Real());
    FileSystem::Set(&faulty);
    // Default() hands out this very object, so it must be withdrawn before the local variable goes
    // out of scope, or later callers would use a dangling reference.
    EXPECT_EQ(&FileSystem::Default(), &faulty);
    FileSystem::Set(nullptr);
    EXPECT_EQ(&FileSystem::Default(), &FileSystem::Real());
}

TEST(FaultyFileSystem, FailsOnlyTheChosenCallAndRecordsEveryCall)
{
    TempDir dir;
    FaultyFileSystem fs(FileSystem::Real());
    // The count starts at 1 and is kept per operation, so the writes of "1" and "3" go through and
    // only that of "2" fails.
    fs.FailNth(FileOp::WriteAllText, 2);

    EXPECT_TRUE(fs.WriteAllText(dir.File("1"), "one").ok);
    IoResult second = fs.WriteAllText(dir.File("2"), "second");
    EXPECT_FALSE(second.ok);
    EXPECT_EQ(second.error, "cannot write \"" + dir.File("2") + "\": No space left on device");
    // Three of the six bytes reach the disk, so code that writes a file in place can be tested
    // against a half-written result.
    EXPECT_EQ(dir.Read("2"), "sec"); // torn, as a full disk leaves it
    EXPECT_TRUE(fs.WriteAllText(dir.File("3"), "three").ok);
    EXPECT_TRUE(fs.Move(dir.File("3"), dir.File("4")).ok);

    EXPECT_EQ(fs.CallTexts(), (std::vector<std::string>{
                                  "WriteAllText " + dir.File("1"),
                                  "WriteAllText " + dir.File("2"),
                                  "WriteAllText " + dir.File("3"),
                                  "Move " + dir.File("3") + " -> " + dir.File("4"),
                              }));
    // Calls() is indexed from 0, so entry 1 is the second call, the one FailNth counted as 2. A
    // failed call is recorded and counted like the others.
    EXPECT_TRUE(fs.Calls()[1].failed);
    EXPECT_EQ(fs.CallCount(FileOp::WriteAllText), 3);
}

TEST(FaultyFileSystem, FailAlwaysFailsEveryCallUntilCleared)
{
    TempDir dir;
    dir.Write("a", "kept");
    FaultyFileSystem fs(FileSystem::Real());
    fs.FailAlways(FileOp::Replace, "Read-only file system");
    for (int i = 0; i < 3; ++i) {
        // "b" does not exist, so the real call would fail with another reason; the injected text
        // shows that the fault comes first.
        IoResult replaced = fs.Replace(dir.File("b"), dir.File("a"));
        EXPECT_EQ(replaced.error,
                  "cannot replace \"" + dir.File("a") + "\" with \"" + dir.File("b") + "\": Read-only file system");
    }
    fs.ClearFaults();
    EXPECT_TRUE(fs.Exists(dir.File("a")));
    EXPECT_EQ(dir.Read("a"), "kept");
}

} // namespace
} // namespace Platform
