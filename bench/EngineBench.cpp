// Frame costs of the engine loop: idle behaviours, update dispatch and routine resumes.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

using namespace Platform;

namespace {

// Overrides nothing, so what it adds to a frame is the engine's own cost of having it.
struct IdleBehaviour : Behaviour {};

struct Updating : Behaviour {
    float value = 0.0f;
    // Does next to no work, which leaves the dispatch as the main cost measured.
    void Update() override { value += 1.0f; }
};

struct Looping : Behaviour {
    int steps = 0;
    // Never returns: each resume counts one step and suspends again, so a routine started once
    // keeps costing one resume per frame.
    Routine Loop()
    {
        while (true) {
            ++steps;
            co_await WaitForNextFrame();
        }
    }
};

// Frame cost of a small scene (100 updating behaviours) with `range(0)` idle behaviours added;
// compare 0 against 10000: the ratio is the overhead idle objects add (goal: within 1.1).
void BM_FrameWithIdleBehaviours(benchmark::State& state)
{
    Engine engine;
    for (int i = 0; i < 100; ++i)
        GameObject::Create("busy")->AddComponent<Updating>();
    for (int i = 0; i < state.range(0); ++i)
        GameObject::Create("coin")->AddComponent<IdleBehaviour>();
    // One frame outside the timed loop keeps first-frame work out of the result.
    engine.Tick(1.0 / 60.0);
    for (auto _ : state)
        engine.Tick(1.0 / 60.0);
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(0)->Arg(10000);

void BM_UpdateDispatch(benchmark::State& state)
{
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        GameObject::Create("u")->AddComponent<Updating>();
    engine.Tick(1.0 / 60.0);
    for (auto _ : state)
        engine.Tick(1.0 / 60.0);
    // The rate flag divides the total by the elapsed time and the invert flag turns that into
    // seconds per behaviour. With 1,000 behaviours and 2 us per frame it gives 2e-9, which prints
    // as 2n.
    state.counters["ns_per_behaviour"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Arg(1000);

void BM_RoutineResume(benchmark::State& state)
{
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* l = GameObject::Create("r")->AddComponent<Looping>();
        // The routine runs on the component's own members, so the component has to outlive it.
        l->StartRoutine(l->Loop());
    }
    engine.Tick(1.0 / 60.0);
    for (auto _ : state)
        engine.Tick(1.0 / 60.0);
    state.counters["ns_per_routine"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
