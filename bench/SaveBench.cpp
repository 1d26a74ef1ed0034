// Save-file costs on a 50-container file: the crash-safe write against a raw write + fsync +
// rename of the same bytes (goal: within 1.1 of the raw cost), serialising, parsing, and a
// record request on a loaded key.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "persistence/DefaultSaveWrapper.h"
#include "persistence/SaveFile.h"
#include "persistence/SimpleIntSave.h"
#include "persistence/SimpleStringSave.h"
#include "platform/io/RealFileSystem.h"

using namespace Kestova;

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

// The floor: the same bytes with write, fsync and rename only (no directory sync, no checks).
void BM_SaveWriteRaw(benchmark::State& state)
{
    Dir dir;
    const std::string json = FiftyContainers()->ToJson();
    // The temporary file sits beside its target because rename cannot move a file across file
    // systems.
    const std::string path = dir.path + "/save.save", tmp = path + ".tmp";
    for (auto _ : state) {
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        benchmark::DoNotOptimize(::write(fd, json.data(), json.size()));
        ::fsync(fd);
        ::close(fd);
        // The first iteration creates the target and later ones replace it, so nearly all measured
        // renames are overwrites.
        std::rename(tmp.c_str(), path.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_SaveWriteRaw)->UseRealTime();

// The raw write plus the directory fsync the crash-safe write adds: what the overhead is made of.
void BM_SaveWriteRawWithDirectorySync(benchmark::State& state)
{
    Dir dir;
    const std::string json = FiftyContainers()->ToJson();
    const std::string path = dir.path + "/save.save", tmp = path + ".tmp";
    for (auto _ : state) {
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        benchmark::DoNotOptimize(::write(fd, json.data(), json.size()));
        ::fsync(fd);
        ::close(fd);
        std::rename(tmp.c_str(), path.c_str());
        // Syncing the file covers its contents, while the new name lives in the directory, which
        // needs its own descriptor and fsync.
        const int dfd = ::open(dir.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(dfd);
        ::close(dfd);
    }
}
BENCHMARK(BM_SaveWriteRawWithDirectorySync)->UseRealTime();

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

} // namespace

BENCHMARK_MAIN();
