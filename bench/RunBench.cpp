// Whole runs of the first level with the car, headless, from launch to rest (as authored, dressed
// with a full course of pickups and props, and dressed with a run that crosses the finish): how much faster
// than real time it simulates, what the game's own work costs on top of the physics step, how
// many heap allocations a frame and a fixed step make once the run is under way, and the peak
// memory of the process.
#include <benchmark/benchmark.h>

#include <execinfo.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <new>

#include "content/CourseFile.h"
#include "content/GameContent.h"
#include "content/prefabs/PrefabRegistry.h"
#include "game/flow/Level.h"
#include "game/flow/LevelsDatabase.h"
#include "game/flow/GameController.h"
#include "game/flow/RunPhase.h"
#include "game/player/PlayerController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "startup/GameLoading.h"
#include "startup/network/NetworkCheck.h"

// The replaced operators pair malloc with free themselves; GCC cannot see that across them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Every heap allocation of the process is counted; the bench reads the counter around frames.
// With KESTOVA_ALLOC_TRACE set, the call stacks of the first allocations of the measured run are
// printed, to find what allocates.
namespace {
std::atomic<long long> allocations{0};
std::atomic<bool> tracing{false};
constexpr int TraceSlots = 4000, TraceDepth = 10;
void* traces[TraceSlots][TraceDepth];
int traceDepths[TraceSlots];
std::atomic<int> traced{0};

void Trace()
{
    if (!tracing.load(std::memory_order_relaxed))
        return;
    const int slot = traced.fetch_add(1);
    if (slot >= TraceSlots)
        return;
    tracing = false; // backtrace may allocate itself
    traceDepths[slot] = backtrace(traces[slot], TraceDepth);
    tracing = true;
}

void PrintTraces()
{
    const int n = std::min(traced.load(), TraceSlots);
    for (int i = 0; i < n; ++i) {
        std::fprintf(stderr, "-- allocation %d\n", i);
        backtrace_symbols_fd(traces[i], traceDepths[i], 2);
    }
}
} // namespace

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

using namespace Platform;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Brackets the physics step (priority -100) and marks the end of each whole fixed step.
struct Probe {
    Clock::time_point physicsStart;
    double physicsSeconds = 0.0;
    long long stepStartAllocations = 0;
    long long fixedAllocations = 0;
    long long fixedSteps = 0;
    bool counting = false;
    const Kestova::PlayerController* player = nullptr; // the step that ends the run is not counted
};

class Bracket : public EngineSystem {
public:
    Bracket(Probe& probe, int priority) : probe(probe), priority(priority) {}
    void FixedStep(float) override
    {
        if (priority < -100) {
            probe.physicsStart = Clock::now();
        } else if (priority == INT_MAX) {
            if (probe.counting && probe.player && probe.player->State() == Kestova::CharacterState::Launched) {
                probe.fixedAllocations += allocations.load() - probe.stepStartAllocations;
                ++probe.fixedSteps;
            }
        } else {
            probe.physicsSeconds += Seconds(Clock::now() - probe.physicsStart);
        }
    }
    int Priority() const override { return priority; }

private:
    Probe& probe;
    int priority;
};

// The first fixed update of every step: the start of a fixed step's allocations.
class StepStart : public Behaviour {
public:
    Probe* probe = nullptr;
    void FixedUpdate() override
    {
        if (probe)
            probe->stepStartAllocations = allocations.load();
    }
};

template <class F> bool TickUntil(Engine& engine, double limit, F&& done)
{
    const double end = engine.unscaledTime + limit;
    while (engine.unscaledTime < end) {
        if (done())
            return true;
        engine.Tick(1.0 / 60.0);
    }
    return done();
}

// Level_01 dressed as a full course would be: a few hundred coins in lines and arcs, dozens of
// soft breakables, solid walls off the line, rings, boost ramps, accelerator platforms, and
// (with `toFinish`) platforms on the line strong enough to carry the car over the finish.
void Dress(Kestova::GameContent& content, bool toFinish)
{
    auto& entry = content.courses.front();
    auto course = std::make_shared<Kestova::CourseFile>(*entry.second);
    auto place = [&](const char* prefab, float x, float z, float offset = 0.0f) -> Kestova::CourseFile::Placement& {
        Kestova::CourseFile::Placement p;
        p.prefab = content.prefabs->Find(prefab);
        p.prefabName = prefab;
        p.point.x = x;
        p.point.z = z;
        p.point.heightOffset = offset;
        course->placements.push_back(p);
        return course->placements.back();
    };
    for (int line = 0; line < 12; ++line)     // 12 lines of 25 coins, alternating sides
        for (int i = 0; i < 25; ++i)
            place("Coin", (line % 3 - 1) * 3.0f, 60.0f + line * 50.0f + i * 1.6f, line % 4 == 3 ? 1.5f * std::sin(i * 0.13f) : 0.0f);
    for (int i = 0; i < 40; ++i)
        place(i % 2 ? "Crate" : "Fence", (i % 5 - 2) * 1.8f, 90.0f + i * 13.0f);
    for (int i = 0; i < 6; ++i)
        place("SolidWall", i % 2 ? 6.0f : -6.0f, 140.0f + i * 80.0f);
    for (int i = 0; i < 8; ++i)
        place("Ring", 0.0f, 120.0f + i * 60.0f);
    for (int i = 0; i < 3; ++i)
        place("BoostRamp", i % 2 ? 5.0f : -5.0f, 200.0f + i * 150.0f);
    for (int i = 0; i < 2; ++i)
        place("AcceleratorPlatform", i % 2 ? -5.0f : 5.0f, 280.0f + i * 200.0f);
    for (int i = 0; i < 6; ++i)
        place("Gem", 8.0f, 100.0f + i * 90.0f, 1.0f);
    if (toFinish)
        for (float z : {66.0f, 200.0f, 330.0f, 450.0f, 560.0f})
            place("AcceleratorPlatform", 0.0f, z).boost = 12.0f;
    entry.second = course;
}

void RunLevel(benchmark::State& state, const Kestova::GameContent& content)
{
    double simulated = 0.0, wall = 0.0, physics = 0.0, distance = 0.0;
    long long frames = 0, frameAllocations = 0, fixedAllocations = 0, fixedSteps = 0;
    double finishes = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        Probe probe;
        Engine engine;
        Bracket before(probe, -101), after(probe, -99), end(probe, INT_MAX);
        engine.AddSystem(&before);
        engine.AddSystem(&after);
        engine.AddSystem(&end);
        auto* first = GameObject::Create("Step Probe");
        first->AddComponent<StepStart>()->probe = &probe;
        engine.Scenes().DontDestroyOnLoad(first);
        engine.Scenes().SetBuildList(content.BuildList());
        engine.Scenes().LoadScene(0);
        const bool ready = TickUntil(engine, 120.0, [] {
            auto* game = Kestova::GameController::Instance();
            auto* player = game ? game->Character() : nullptr;
            return player && game->IsLevelReady() && player->State() == Kestova::CharacterState::Idle;
        });
        if (!ready) {
            state.SkipWithError("the game did not reach the start of an attempt");
            break;
        }
        auto* game = Kestova::GameController::Instance();
        auto* player = game->Character();
        bool reachedFinish = false;
        player->OnFinishReached.Add([&reachedFinish](Vector3) { reachedFinish = true; });
        game->BeginAimPhase();
        engine.Tick(1.0 / 60.0);
        game->Launch(0.75f, 0.75f, 0.0f);
        // Settle into the run before counting: the first frames build per-run state, and the
        // loading screen finishes fading out.
        TickUntil(engine, 3.0, [] { return false; });
        state.ResumeTiming();

        probe.physicsSeconds = 0.0;
        probe.player = player;
        probe.counting = true;
        const bool trace = std::getenv("KESTOVA_ALLOC_TRACE") != nullptr;
        if (trace) {
            void* warm[2];
            backtrace(warm, 2); // loads the unwinder before counting starts
            tracing = true;
        }
        const double startTime = engine.time;
        const auto start = Clock::now();
        long long runFrames = 0, runAllocations = 0;
        while (player->State() == Kestova::CharacterState::Launched && engine.time - startTime < 600.0) {
            const long long before = allocations.load();
            engine.Tick(1.0 / 60.0);
            // The frame that ends the run places the flag and the record wall: not "under way".
            if (player->State() == Kestova::CharacterState::Launched) {
                runAllocations += allocations.load() - before;
                ++runFrames;
            }
        }
        const double elapsed = Seconds(Clock::now() - start);
        tracing = false;
        if (trace)
            PrintTraces();
        state.PauseTiming();
        probe.counting = false;
        simulated += engine.time - startTime;
        wall += elapsed;
        physics += probe.physicsSeconds;
        frames += runFrames;
        frameAllocations += runAllocations;
        fixedAllocations += probe.fixedAllocations;
        fixedSteps += probe.fixedSteps;
        distance += player->DistanceTraveled();
        finishes += reachedFinish ? 1.0 : 0.0;
        engine.RemoveSystem(&before);
        engine.RemoveSystem(&after);
        engine.RemoveSystem(&end);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["run_s"] = simulated / n;
    state.counters["distance_m"] = distance / n;
    state.counters["realtime_x"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["game_over_physics"] = physics > 0.0 ? (wall - physics) / physics : 0.0;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(frameAllocations) / static_cast<double>(frames) : 0.0;
    state.counters["allocs_per_fixed_step"] = fixedSteps ? static_cast<double>(fixedAllocations) / static_cast<double>(fixedSteps) : 0.0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["finish"] = finishes / n;
}

void BM_RunLevel1(benchmark::State& state)
{
    Kestova::NetworkCheck::SetOffline(true);
    auto content = Kestova::GameContent::Load(Kestova::GameContent::DefaultDirectory());
    RunLevel(state, *content);
}
BENCHMARK(BM_RunLevel1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The dressed level, a run to rest (arg 0) and a run carried over the finish (arg 1).
void BM_RunDressedLevel1(benchmark::State& state)
{
    Kestova::NetworkCheck::SetOffline(true);
    auto content = Kestova::GameContent::Load(Kestova::GameContent::DefaultDirectory());
    Dress(*content, state.range(0) != 0);
    RunLevel(state, *content);
}
BENCHMARK(BM_RunDressedLevel1)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// Each vehicle on its own course: the level is moved to the front of the list, where a fresh save
// begins.
void RunVehicleLevel(benchmark::State& state, const char* levelId)
{
    Kestova::NetworkCheck::SetOffline(true);
    auto content = Kestova::GameContent::Load(Kestova::GameContent::DefaultDirectory());
    auto& levels = content->levels.database->levels;
    const auto it = std::find_if(levels.begin(), levels.end(), [levelId](const auto& level) { return level && level->id == levelId; });
    if (it == levels.end()) {
        state.SkipWithError("no such level");
        return;
    }
    std::iter_swap(levels.begin(), it);
    RunLevel(state, *content);
}
void BM_RunSled(benchmark::State& state) { RunVehicleLevel(state, "Level_03_Sled"); }
void BM_RunAirplane(benchmark::State& state) { RunVehicleLevel(state, "Level_04_Airplane"); }
void BM_RunSimplePlane(benchmark::State& state) { RunVehicleLevel(state, "Level_05_Plane"); }
void BM_RunWheel(benchmark::State& state) { RunVehicleLevel(state, "Level_06_Wheel"); }
BENCHMARK(BM_RunSled)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RunAirplane)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RunSimplePlane)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RunWheel)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
