// Whole runs played by the autoplayer, headless, as a session plays them: it pulls the sling and
// steers through pointer events. Counted from the frame of the launch to the end of the run, on
// level 1 as shipped (dressed), on level 1 with platforms that carry the car over the finish, and
// on each vehicle's own level: how much faster than real time it simulates, what the game's own
// work costs on top of the physics step, how many heap allocations a frame and a fixed step make
// once the session is warmed up (its first two runs played; the autoplayer's own look over the
// course right after the launch left out), the 99th percentile of the frame's wall time, and the
// peak memory of the process.
#include <benchmark/benchmark.h>

#include <execinfo.h>
#include <sys/resource.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <new>

#include "app/Autoplayer.h"
#include "app/UiDriver.h"
#include "content/CourseFile.h"
#include "content/GameContent.h"
#include "content/prefabs/PrefabRegistry.h"
#include "game/boosters/Booster.h"
#include "game/boosters/BoosterController.h"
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
#include "platform/io/PersistentData.h"
#include "platform/render/Graphics.h"
#include "platform/services/Advertising.h"
#include "platform/services/TestAdvertisingProvider.h"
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

// Bullet's own allocations come from the physics' block pool, which asks operator new for what
// it cannot serve: those are counted here too.
using namespace Platform;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The main thread's CPU time: on a shared machine the wall clock also counts the time other
// processes held the core, the thread's own clock does not.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

const Kestova::PlayerController* Player()
{
    auto* game = Kestova::GameController::Instance();
    return game ? game->Character() : nullptr;
}

bool Launched()
{
    const auto* player = Player();
    return player && player->State() == Kestova::CharacterState::Launched;
}

// What the measured frames add up to: a frame counts when the player is launched at its end, from
// the frame that launches to the last one before the run ends (that one places the flag and the
// record wall: not "under way").
struct Meter {
    static constexpr long long LookFrames = 2;
    bool counting = false;
    Clock::time_point frameStart = Clock::now();
    double frameStartCpu = ThreadSeconds();
    long long frameStartAllocations = 0;
    double framePhysics = 0.0; // s of physics step inside the frame, on the wall clock
    double wall = 0.0, physics = 0.0, cpu = 0.0, physicsCpu = 0.0;
    double distance = 0.0; // m, at the last counted frame
    std::vector<double> frameTimes; // s of wall time per counted frame, room made before counting
    long long frames = 0, frameAllocations = 0;
    // Fixed steps.
    Clock::time_point physicsStart;
    long long stepStartAllocations = 0;
    long long fixedAllocations = 0, fixedSteps = 0;

    void AfterFrame()
    {
        const auto now = Clock::now();
        const double nowCpu = ThreadSeconds();
        const long long a = allocations.load();
        const bool counted = counting && Launched();
        // Only the stacks of counted frames are kept: the last frame of a run (the flag, the
        // record wall, the save) is not under way.
        if (!counted || frames < LookFrames)
            traced = std::min(traced.load(), frameStartTraced);
        if (counted) {
            distance = Player()->DistanceTraveled();
            wall += Seconds(now - frameStart);
            if (frameTimes.size() < frameTimes.capacity()) // never grows while counting
                frameTimes.push_back(Seconds(now - frameStart));
            physics += framePhysics;
            const double frameCpu = nowCpu - frameStartCpu, frameWall = Seconds(now - frameStart);
            cpu += frameCpu;
            // The thread's clock is a system call, too dear to read around every fixed step (it
            // would bill the game for the bench): the step's CPU time is its share of the frame's
            // wall time, applied to the frame's CPU time.
            physicsCpu += frameWall > 0.0 ? framePhysics * frameCpu / frameWall : 0.0;
            // The autoplayer looks over the course once, between the launch frame and the next
            // (the list of coins and boosts it steers for): its own lists are not the game's.
            if (frames >= LookFrames)
                frameAllocations += a - frameStartAllocations;
            ++frames;
        }
        framePhysics = 0.0;
        // Traced from the frame after the autoplayer's look, as counted.
        tracing = counting && traceRequested && Launched() && frames >= LookFrames;
        frameStartCpu = nowCpu; // the thread's clock is a system call: read once a frame
        frameStart = Clock::now();
        frameStartAllocations = allocations.load();
        frameStartTraced = traced.load();
    }
    int frameStartTraced = 0;
    bool traceRequested = std::getenv("KESTOVA_ALLOC_TRACE") != nullptr;
};

// Brackets the physics step (priority -100) and marks the end of each whole fixed step.
class Bracket : public EngineSystem {
public:
    Bracket(Meter& meter, int priority) : meter(meter), priority(priority) {}
    void FixedStep(float) override
    {
        if (priority < -100) {
            meter.physicsStart = Clock::now();
        } else if (priority == INT_MAX) {
            if (meter.counting && Launched()) {
                meter.fixedAllocations += allocations.load() - meter.stepStartAllocations;
                ++meter.fixedSteps;
            }
        } else {
            meter.framePhysics += Seconds(Clock::now() - meter.physicsStart);
        }
    }
    int Priority() const override { return priority; }

private:
    Meter& meter;
    int priority;
};

// The first fixed update of every step: the start of a fixed step's allocations.
class StepStart : public Behaviour {
public:
    Meter* meter = nullptr;
    void FixedUpdate() override
    {
        if (meter)
            meter->stepStartAllocations = allocations.load();
    }
};

struct DataDir {
    std::string path;
    DataDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestova-runbench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~DataDir() { std::filesystem::remove_all(path); }
};

// A session from a fresh save to its start screen, the autoplayer ready to play: it buys nothing
// and never doubles, so every run starts from the same car.
struct Session {
    DataDir data;
    Meter meter;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Bracket> before, after, end;
    std::unique_ptr<Kestova::UiDriver> driver;
    std::unique_ptr<Kestova::Autoplayer> autoplayer;
    std::string error;

    explicit Session(const Kestova::GameContent& content)
    {
        PersistentData::SetPath(data.path);
        Graphics::SetCpuRasterization(false); // as a headless session plays
        engine = std::make_unique<Engine>();
        before = std::make_unique<Bracket>(meter, -101);
        after = std::make_unique<Bracket>(meter, -99);
        end = std::make_unique<Bracket>(meter, INT_MAX);
        engine->AddSystem(before.get());
        engine->AddSystem(after.get());
        engine->AddSystem(end.get());
        auto* first = GameObject::Create("Step Probe");
        first->AddComponent<StepStart>()->meter = &meter;
        engine->Scenes().DontDestroyOnLoad(first);
        engine->Scenes().SetBuildList(content.BuildList());
        driver = std::make_unique<Kestova::UiDriver>(*engine, 1.0 / 60.0);
        driver->AddFrameObserver([this] { meter.AfterFrame(); });
        Kestova::AutoplayerSettings settings;
        settings.buyChance = 0.0;
        settings.doubleChance = 0.0;
        autoplayer = std::make_unique<Kestova::Autoplayer>(*driver, 7u, settings);
        engine->Scenes().LoadScene(0);
        const bool ready = driver->WaitUntil(120.0, [] {
            auto* game = Kestova::GameController::Instance();
            return game && game->Character() && game->IsLevelReady() && !Kestova::GameLoading::IsActive() && !Kestova::GameLoading::Live();
        });
        if (!Advertising::Provider())
            Advertising::SetProvider(std::make_shared<TestAdvertisingProvider>());
        if (!ready || !autoplayer->WaitForStartScreen(60.0))
            error = "the game did not reach its start screen";
    }
    ~Session()
    {
        tracing = false;
        engine->RemoveSystem(before.get());
        engine->RemoveSystem(after.get());
        engine->RemoveSystem(end.get());
    }
    bool Play(int number)
    {
        return autoplayer->PlayAttempt(number, error);
    }
};

constexpr std::size_t MaxRunFrames = 60 * 600; // the autoplayer's run limit at 60 frames a second

struct Totals {
    double simulated = 0.0, wall = 0.0, physics = 0.0, cpu = 0.0, physicsCpu = 0.0, distance = 0.0, finishes = 0.0;
    long long frames = 0, frameAllocations = 0, fixedAllocations = 0, fixedSteps = 0;
    int runs = 0;
    std::vector<double> frameTimes;
    void Add(const Meter& m)
    {
        frameTimes.insert(frameTimes.end(), m.frameTimes.begin(), m.frameTimes.end());
        wall += m.wall;
        physics += m.physics;
        cpu += m.cpu;
        physicsCpu += m.physicsCpu;
        frames += m.frames;
        simulated += static_cast<double>(m.frames) / 60.0;
        distance += m.distance;
        frameAllocations += m.frameAllocations;
        fixedAllocations += m.fixedAllocations;
        fixedSteps += m.fixedSteps;
    }
    void Report(benchmark::State& state) const
    {
        const double n = runs > 0 ? runs : 1;
        state.counters["run_s"] = simulated / n;
        state.counters["distance_m"] = distance / n;
        state.counters["realtime_x"] = wall > 0.0 ? simulated / wall : 0.0;
        state.counters["game_over_physics"] = physics > 0.0 ? (wall - physics) / physics : 0.0;
        // The same on the main thread's CPU clock (what to read on a busy machine).
        state.counters["realtime_cpu_x"] = cpu > 0.0 ? simulated / cpu : 0.0;
        state.counters["game_over_physics_cpu"] = physicsCpu > 0.0 ? (cpu - physicsCpu) / physicsCpu : 0.0;
        const long long allocationFrames = frames - Meter::LookFrames * runs;
        state.counters["allocs_per_frame"] = allocationFrames > 0 ? static_cast<double>(frameAllocations) / static_cast<double>(allocationFrames) : 0.0;
        state.counters["allocs_per_fixed_step"] = fixedSteps ? static_cast<double>(fixedAllocations) / static_cast<double>(fixedSteps) : 0.0;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
        state.counters["finish"] = finishes / n;
        if (!frameTimes.empty()) {
            std::vector<double> sorted = frameTimes;
            const auto at = sorted.begin() + static_cast<std::ptrdiff_t>(0.99 * static_cast<double>(sorted.size() - 1));
            std::nth_element(sorted.begin(), at, sorted.end());
            state.counters["frame_p99_us"] = 1e6 * *at;
        }
    }
};

// One session; its first runs warm it up (lists that alternate between runs meet their size
// twice), then each iteration is one measured run.
void PlayRuns(benchmark::State& state, const Kestova::GameContent& content, const std::function<void(Session&)>& prepare = {})
{
    constexpr int WarmUpRuns = 2;
    Totals totals;
    {
        Session session(content);
        if (prepare)
            prepare(session);
        for (int i = 1; i <= WarmUpRuns; ++i)
            if (!session.error.empty() || !session.Play(i)) {
                state.SkipWithError(session.error.c_str());
                return;
            }
        int number = WarmUpRuns + 1;
        for (auto _ : state) {
            auto* player = const_cast<Kestova::PlayerController*>(Player());
            bool reached = false;
            const auto handler = player ? player->OnFinishReached.Add([&reached](Vector3) { reached = true; }) : 0;
            session.meter = Meter{};
            session.meter.frameTimes.reserve(MaxRunFrames);
            session.meter.counting = true;
            const bool played = session.Play(number++);
            session.meter.counting = false;
            tracing = false;
            if (session.meter.traceRequested)
                PrintTraces();
            const bool samePlayer = player && Player() == player; // a completed level reloads the scene
            if (samePlayer)
                player->OnFinishReached.Remove(handler);
            if (!played) {
                state.SkipWithError(session.error.c_str());
                break;
            }
            totals.Add(session.meter);
            totals.finishes += reached ? 1.0 : 0.0;
            ++totals.runs;
        }
    }
    totals.Report(state);
}

// Platforms on the line strong enough to carry the car over the finish.
void CarryToFinish(Kestova::GameContent& content)
{
    auto& entry = content.courses.front();
    auto course = std::make_shared<Kestova::CourseFile>(*entry.second);
    for (float z : {66.0f, 200.0f, 330.0f, 450.0f, 560.0f}) {
        Kestova::CourseFile::Placement p;
        p.prefab = content.prefabs->Find("AcceleratorPlatform");
        p.prefabName = "AcceleratorPlatform";
        p.point.x = 0.0f;
        p.point.z = z;
        p.boost = 12.0f;
        course->placements.push_back(p);
    }
    entry.second = course;
}

std::unique_ptr<Kestova::GameContent> Content()
{
    Kestova::NetworkCheck::SetOffline(true);
    return Kestova::GameContent::Load(Kestova::GameContent::DefaultDirectory());
}

// Level 1 as shipped (already dressed with its coins, props and boosts), a run to rest.
void BM_RunLevel1(benchmark::State& state)
{
    auto content = Content();
    PlayRuns(state, *content);
}
BENCHMARK(BM_RunLevel1)->Unit(benchmark::kMillisecond)->Iterations(3);

// Level 1 with boosters working through the run: iron skin from the launch and a coin fever every
// four seconds, so fever coins are in flight for much of it (their pool is warmed by the first
// runs). No turbo: it carries the fresh car over the finish, and the next level's load is not a
// frame under way.
void BM_RunLevel1WithBoosters(benchmark::State& state)
{
    auto content = Content();
    PlayRuns(state, *content, [](Session& session) {
        auto launchedFrames = std::make_shared<int>(0);
        session.driver->AddFrameObserver([launchedFrames] {
            auto* player = const_cast<Kestova::PlayerController*>(Player());
            if (!player || !Launched()) {
                *launchedFrames = 0;
                return;
            }
            const int frame = (*launchedFrames)++;
            auto activate = [player](const char* id) {
                if (Kestova::Booster* booster = Kestova::BoosterController::GetBoosterById(id))
                    Kestova::BoosterController::Activate(*booster, *player);
            };
            if (frame == 0)
                activate("iron_skin");
            if (frame % 240 == 0)
                activate("coin_fever");
        });
    });
}
BENCHMARK(BM_RunLevel1WithBoosters)->Unit(benchmark::kMillisecond)->Iterations(3);

// Level 1 with a run that crosses the finish. Completing the level moves a session on to the
// next one, so every run here is the first of a fresh session (allocations of a cold session).
void BM_RunLevel1ToFinish(benchmark::State& state)
{
    auto content = Content();
    CarryToFinish(*content);
    Totals totals;
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<Session>(*content);
        if (!session->error.empty()) {
            state.SkipWithError(session->error.c_str());
            break;
        }
        auto* player = const_cast<Kestova::PlayerController*>(Player());
        bool reached = false;
        player->OnFinishReached.Add([&reached](Vector3) { reached = true; });
        session->meter.frameTimes.reserve(MaxRunFrames);
        session->meter.counting = true;
        state.ResumeTiming();
        const bool played = session->Play(1);
        state.PauseTiming();
        session->meter.counting = false;
        if (!played) {
            state.SkipWithError(session->error.c_str());
            break;
        }
        totals.Add(session->meter);
        totals.finishes += reached ? 1.0 : 0.0;
        ++totals.runs;
        session.reset();
        state.ResumeTiming();
    }
    totals.Report(state);
}
BENCHMARK(BM_RunLevel1ToFinish)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each vehicle on its own course: the level is moved to the front of the list, where a fresh save
// begins.
void RunVehicleLevel(benchmark::State& state, const char* levelId)
{
    auto content = Content();
    auto& levels = content->levels.database->levels;
    const auto it = std::find_if(levels.begin(), levels.end(), [levelId](const auto& level) { return level && level->id == levelId; });
    if (it == levels.end()) {
        state.SkipWithError("no such level");
        return;
    }
    std::iter_swap(levels.begin(), it);
    PlayRuns(state, *content);
}
void BM_RunSled(benchmark::State& state) { RunVehicleLevel(state, "Level_03_Sled"); }
void BM_RunAirplane(benchmark::State& state) { RunVehicleLevel(state, "Level_04_Airplane"); }
void BM_RunSimplePlane(benchmark::State& state) { RunVehicleLevel(state, "Level_05_Plane"); }
void BM_RunWheel(benchmark::State& state) { RunVehicleLevel(state, "Level_06_Wheel"); }
void BM_RunFinalLevel(benchmark::State& state) { RunVehicleLevel(state, "Level_07_Final"); }
BENCHMARK(BM_RunSled)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RunAirplane)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RunSimplePlane)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RunWheel)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RunFinalLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
