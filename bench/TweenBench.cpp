// Cost of the tween service's per-frame Update with many running value tweens, plus the two hot
// helpers it and the cameras lean on.
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/math/Mathf.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenService.h"

using namespace Platform;

namespace {

// One Update over `count` running float tweens (long enough never to finish), each writing its
// value out through the per-step callback as property animations do.
void BM_TweenServiceUpdate(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TweenService service;
    std::vector<float> sinks(count);
    const Ease kinds[] = {Ease::OutQuad, Ease::InOutSine, Ease::OutBack, Ease::OutElastic, Ease::Linear};
    for (int i = 0; i < count; ++i)
        TweenService::DoFloat(0.0f, 1.0f, 1e9f, [&sinks, i](float v) { sinks[i] = v; }).SetEase(kinds[i % 5]);
    for (auto _ : state) {
        service.Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(sinks.data());
    }
    state.counters["per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["active"] = service.ActiveCount();
}
BENCHMARK(BM_TweenServiceUpdate)->Arg(1000)->Arg(10000);

void BM_EaseEvaluate(benchmark::State& state)
{
    const Ease ease = static_cast<Ease>(state.range(0));
    float u = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Evaluate(ease, u));
        u += 0.001f;
        if (u > 1.0f)
            u = 0.0f;
    }
}
BENCHMARK(BM_EaseEvaluate)
    ->Arg(static_cast<int>(Ease::OutQuad))
    ->Arg(static_cast<int>(Ease::OutElastic))
    ->Arg(static_cast<int>(Ease::OutBounce));

void BM_SmoothDamp(benchmark::State& state)
{
    float value = 0.0f, velocity = 0.0f, target = 10.0f;
    for (auto _ : state) {
        value = Mathf::SmoothDamp(value, target, velocity, 0.3f, 1.0f / 60.0f);
        if (value > 9.99f)
            target = -target;
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_SmoothDamp);

} // namespace

BENCHMARK_MAIN();
