// A child process writes changing snapshots through the real save path (SaveManager's worker
// thread, DefaultSaveWrapper, real files) and is killed with SIGKILL at random moments. After
// every kill the file on disk must load and be exactly one of the snapshots written.
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "SaveTestSupport.h"
#include "persistence/DefaultSaveWrapper.h"
#include "persistence/SaveManager.h"
#include "persistence/SimpleIntSave.h"
#include "persistence/SimpleStringSave.h"
#include "platform/io/RealFileSystem.h"
#include "platform/log/Log.h"

using namespace Kestova;
using SaveTest::TempDir;

namespace {

// Snapshot i: value i and a padding text derived from i, long enough that writes take a while.
std::string PaddingFor(int i) { return std::string(24000 + i % 97, static_cast<char>('a' + i % 26)) + std::to_string(i); }

[[noreturn]] void WriteForever(const std::string& dir, int ready)
{
    SaveManager manager(std::make_unique<DefaultSaveWrapper>(&Platform::FileSystem::Real(), dir));
    manager.Init("save");
    auto* value = manager.GetSaveObject<SimpleIntSave>("v");
    auto* padding = manager.GetSaveObject<SimpleStringSave>("padding");
    bool signalled = false;
    for (int i = value->Value() + 1;; ++i) {
        value->SetValue(i);
        padding->SetValue(PaddingFor(i));
        manager.MarkAllAsDirty();
        manager.Save(false, true);
        if (!signalled || i % 4 == 0) // keep the queue short, but let snapshots overlap too
            manager.WaitForWrites();
        if (!signalled) {
            signalled = true;
            const char byte = 1;
            if (::write(ready, &byte, 1) != 1)
                ::_exit(3);
        }
    }
}

} // namespace

TEST(SaveCrash, AKilledWriterAlwaysLeavesAWholeSnapshot)
{
    TempDir dir;
    std::mt19937 random(20240615);
    std::uniform_int_distribution<int> delayMicros(0, 6000);
    constexpr int Kills = 220;
    int lastValue = 0;
    for (int k = 0; k < Kills; ++k) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            WriteForever(dir.Path(), fds[1]);
        }
        ::close(fds[1]);
        char byte = 0;
        ASSERT_EQ(::read(fds[0], &byte, 1), 1) << "the writer died before its first save";
        ::close(fds[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own";

        Platform::LogCapture log;
        DefaultSaveWrapper reader(&Platform::FileSystem::Real(), dir.Path());
        reader.Init();
        auto file = reader.Load("save");
        ASSERT_EQ(log.Count(Platform::LogType::Error), 0) << "kill " << k << ": " << (log.Entries().empty() ? "" : log.Entries()[0].message);
        const int value = file->GetSaveObject<SimpleIntSave>("v")->Value();
        ASSERT_GE(value, lastValue) << "kill " << k << ": an older snapshot came back";
        ASSERT_GT(value, 0) << "kill " << k;
        const auto text = file->GetSaveObject<SimpleStringSave>("padding")->Value();
        ASSERT_TRUE(text.has_value());
        ASSERT_EQ(*text, PaddingFor(value)) << "kill " << k << ": a mixture of two snapshots";
        lastValue = value;
    }
    EXPECT_FALSE(dir.Has("save.save.damaged"));
}
