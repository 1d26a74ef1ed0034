// Cost of the desktop sound: mixing one second of stereo audio with N voices playing (the
// device's share of one core is that time over a second), and making every clip at start.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/desktop/audio/Mixer.h"
#include "platform/desktop/audio/SynthesizedClips.h"

using namespace Platform::Desktop;

namespace {

constexpr int Rate = 48000;
constexpr int DeviceFrames = 512;

const SynthesizedClips& Clips()
{
    static const SynthesizedClips clips(Rate);
    return clips;
}

// N looping voices of the game's clips, a quarter placed in the world, most pitched off 1, so
// that every voice resamples; one second of audio per iteration, in the device's blocks.
void BM_MixOneSecond(benchmark::State& state)
{
    const int voices = static_cast<int>(state.range(0));
    const std::vector<std::string> names = SynthesizedClips::Names();
    Mixer mixer(Rate);
    for (int i = 0; i < voices; ++i) {
        const AudioClip* clip = Clips().Find(names[static_cast<std::size_t>(i) % names.size()]);
        mixer.Play({.clip = clip,
                    .volume = 0.02f,
                    .pitch = 0.8f + 0.05f * static_cast<float>(i % 9),
                    .loop = true,
                    .bus = i == 0 ? AudioBus::Music : AudioBus::Sound,
                    .positional = i % 4 == 3,
                    .position = {static_cast<float>(i), 0.0f, 5.0f}});
    }
    std::vector<float> out(DeviceFrames * 2);
    for (auto _ : state) {
        for (int done = 0; done < Rate; done += DeviceFrames)
            mixer.Render(out.data(), DeviceFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = mixer.ActiveVoices();
    state.counters["per_voice_second"] = benchmark::Counter(static_cast<double>(state.iterations()) * voices,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixOneSecond)->Arg(1)->Arg(8)->Arg(32)->Arg(Mixer::MaxVoices)->Unit(benchmark::kMillisecond);

void BM_SynthesizeEveryClip(benchmark::State& state)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        SynthesizedClips clips(Rate);
        bytes = clips.Bytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_SynthesizeEveryClip)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
