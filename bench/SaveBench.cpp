// Save-file costs on a 50-container file: the crash-safe write against a raw write + fsync +
// rename + directory fsync of the same bytes (goal: within 1.1 of the raw cost, measured in
// turns), serialising, parsing, a record request on a loaded key, and the heap allocations of a
// save queued on the worker once warmed up (goal: 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <cstdio>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "persistence/DefaultSaveWrapper.h"
#include "persistence/SaveFile.h"
#include "persistence/SaveManager.h"
#include "persistence/SimpleIntSave.h"
#include "persistence/SimpleStringSave.h"
#include "platform/io/RealFileSystem.h"

using namespace Kestova;

// Every heap allocation of the process (both threads) is counted.
namespace {
std::atomic<long long> allocations{0};
}

// The replaced operators pair malloc with free themselves; GCC cannot see that across them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Even indexes become string containers and odd ones int containers, 25 of each, so int_25 holds
// 25000. Each string is 40 copies of one letter followed by a quoted q, which makes the JSON
// writer and parser handle escaped quotes as well as plain text.
std::shared_ptr<SaveFile> FiftyContainers()
{
    auto file = std::make_shared<SaveFile>();
    file->Init();
    for (int i = 0; i < 50; ++i) {
        if (i % 2)
            file->GetSaveObject<SimpleIntSave>("int_" + std::to_string(i))->SetValue(i * 1000);
        else
            file->GetSaveObject<SimpleStringSave>("text_" + std::to_string(i))->SetValue(std::string(40, 'a' + i % 26) + "\"q\"");
    }
    file->Flush(true);
    return file;
}

// Owns a fresh temporary directory for one benchmark function and deletes it with all its contents
// when that function returns.
struct Dir {
    std::string path;
    Dir()
    {
        // mkdtemp overwrites the six X characters in place, so it needs a mutable string rather
        // than a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "kestova-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~Dir() { std::filesystem::remove_all(path); }
};

// The floor a crash-safe write is held to: the same bytes written, fsynced and renamed over the
// old file, and the directory fsynced so the rename itself survives a crash (no checks, no
// backup).
void RawWrite(const std::string& dir, const std::string& path, const std::string& tmp, const std::string& json)
{
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    benchmark::DoNotOptimize(::write(fd, json.data(), json.size()));
    ::fsync(fd);
    ::close(fd);
    std::rename(tmp.c_str(), path.c_str());
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(dfd);
    ::close(dfd);
}

void BM_SaveWriteCrashSafe(benchmark::State& state)
{
    Dir dir;
    // Declared after dir and so destroyed before it, which means the directory outlives the
    // wrapper that works in it.
    DefaultSaveWrapper wrapper(&Platform::FileSystem::Real(), dir.path);
    wrapper.Init();
    // The text is built once ahead of the loop, leaving serialisation out of the measured time.
    const std::string json = FiftyContainers()->ToJson();
    for (auto _ : state)
        benchmark::DoNotOptimize(wrapper.SaveRaw("save", json));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
// Wall time is what matters here: a thread blocked on the disk uses almost no CPU time, so the
// default CPU clock would hide most of the cost.
BENCHMARK(BM_SaveWriteCrashSafe)->UseRealTime();

void BM_SaveWriteRaw(benchmark::State& state)
{
    Dir dir;
    const std::string json = FiftyContainers()->ToJson();
    const std::string path = dir.path + "/save.save", tmp = path + ".tmp";
    for (auto _ : state)
        RawWrite(dir.path, path, tmp, json);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_SaveWriteRaw)->UseRealTime();

// Both writers in turns, so a disk that speeds up or slows down during the run weighs on both
// alike; counter "ratio" = crash-safe / raw (goal <= 1.1).
void BM_SaveWriteRatio(benchmark::State& state)
{
    Dir safeDir, rawDir;
    DefaultSaveWrapper wrapper(&Platform::FileSystem::Real(), safeDir.path);
    wrapper.Init();
    const std::string json = FiftyContainers()->ToJson();
    const std::string path = rawDir.path + "/save.save", tmp = path + ".tmp";
    using Clock = std::chrono::steady_clock;
    double safeSeconds = 0.0, rawSeconds = 0.0;
    long long turn = 0;
    for (auto _ : state) {
        // Which writer goes first alternates, so neither always follows the other's flush.
        const bool safeFirst = (turn++ & 1) == 0;
        const auto a = Clock::now();
        if (safeFirst)
            benchmark::DoNotOptimize(wrapper.SaveRaw("save", json));
        else
            RawWrite(rawDir.path, path, tmp, json);
        const auto b = Clock::now();
        if (safeFirst)
            RawWrite(rawDir.path, path, tmp, json);
        else
            benchmark::DoNotOptimize(wrapper.SaveRaw("save", json));
        const auto c = Clock::now();
        const double first = std::chrono::duration<double>(b - a).count(), second = std::chrono::duration<double>(c - b).count();
        safeSeconds += safeFirst ? first : second;
        rawSeconds += safeFirst ? second : first;
        state.SetIterationTime(first + second);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["crashSafeUs"] = 1e6 * safeSeconds / n;
    state.counters["rawUs"] = 1e6 * rawSeconds / n;
    state.counters["ratio"] = rawSeconds > 0.0 ? safeSeconds / rawSeconds : 0.0;
}
BENCHMARK(BM_SaveWriteRatio)->UseManualTime()->MinTime(2.0);

void BM_SaveSerialise(benchmark::State& state)
{
    auto file = FiftyContainers();
    for (auto _ : state)
        benchmark::DoNotOptimize(file->FlushToJson(false));
}
BENCHMARK(BM_SaveSerialise);

void BM_SaveParse(benchmark::State& state)
{
    const std::string json = FiftyContainers()->ToJson();
    for (auto _ : state) {
        // The parsed file is released at the end of each iteration, so its destruction is timed
        // along with parsing and Init.
        auto file = SaveFile::FromJson(json);
        file->Init();
        benchmark::DoNotOptimize(file);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_SaveParse);

void BM_GetSaveObjectLoadedKey(benchmark::State& state)
{
    auto file = FiftyContainers();
    // Index 25 is odd, so the builder has already made this key as a SimpleIntSave; the type asked
    // for here has to match.
    for (auto _ : state)
        benchmark::DoNotOptimize(file->GetSaveObject<SimpleIntSave>("int_25"));
}
BENCHMARK(BM_GetSaveObjectLoadedKey);

// A record changed, the save queued on the worker, and the write waited for and reported, as a
// session does after a run; counter "allocs_per_save" over both threads, after a few to warm up.
void BM_QueuedSaveAllocations(benchmark::State& state)
{
    Dir dir;
    SaveManager manager(std::make_unique<DefaultSaveWrapper>(&Platform::FileSystem::Real(), dir.path));
    manager.Init("save");
    for (int i = 0; i < 50; ++i)
        manager.GetSaveObject<SimpleIntSave>("int_" + std::to_string(i))->SetValue(i);
    SimpleIntSave* counter = manager.GetSaveObject<SimpleIntSave>("int_0");
    int value = 0;
    auto saveOnce = [&] {
        counter->SetValue(++value);
        manager.MarkAllAsDirty(); // what a record's change does through the save controller
        manager.Save(false, true);
        manager.WaitForWrites();
    };
    for (int i = 0; i < 5; ++i)
        saveOnce();
    long long counted = 0, saves = 0;
    for (auto _ : state) {
        const long long before = allocations.load();
        saveOnce();
        counted += allocations.load() - before;
        ++saves;
    }
    state.counters["allocs_per_save"] = saves ? static_cast<double>(counted) / static_cast<double>(saves) : 0.0;
}
BENCHMARK(BM_QueuedSaveAllocations)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
