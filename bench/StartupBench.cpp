// Whole start-up: the authored loading scene to the ready game scene, on the simulated clock.
#include <benchmark/benchmark.h>

#include "content/GameContent.h"
#include "platform/core/Engine.h"
#include "startup/GameLoading.h"
#include "startup/network/NetworkCheck.h"

using namespace Platform;

namespace {

void BM_StartupToGameScene(benchmark::State& state)
{
    // The connection check would measure the network (or wait forever without one), not the start.
    Kestova::NetworkCheck::SetOffline(true);
    auto content = Kestova::GameContent::Load(Kestova::GameContent::DefaultDirectory());
    std::int64_t frames = 0;
    for (auto _ : state) {
        Engine engine;
        engine.Scenes().SetBuildList(content->BuildList());
        engine.Scenes().LoadScene(0);
        do {
            engine.Tick(1.0 / 60.0);
            ++frames;
        } while (Kestova::GameLoading::Live() || engine.Scenes().GetActiveScene()->GetName() != Kestova::GameContent::SCENE_GAME);
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["ns_per_frame"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StartupToGameScene)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
