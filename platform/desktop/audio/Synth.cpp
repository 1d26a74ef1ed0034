/*
 * Builds sounds as sample buffers in memory and shapes them in place. Tone and the noise makers
 * allocate a buffer; envelopes, filters and gain steps then rewrite it, and MixInto lays it over
 * others, so the order of calls decides the result. Buffer lengths and offsets given in seconds
 * become sample counts through Frames, and both Tone's pitch and the filters' cutoff follow a
 * Glide. Filters and envelopes start afresh on each call, so a sound has to be passed whole, not
 * in pieces.
 */
#include "platform/desktop/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform::Desktop::Synth {

namespace {

constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;

// An exponential glide from `from` to `to` over `frames`, one frame at a time.
class Glide {
public:
    // Dividing by frames - 1 makes the last value land on `to`: 100 to 400 over 3 frames has a
    // factor of 2 and gives 100, 200, 400. An end at or below zero, or fewer than two frames,
    // holds `from`.
    Glide(float from, float to, std::size_t frames)
        : value(from), factor(from > 0.0f && to > 0.0f && frames > 1 ? std::pow(to / from, 1.0f / static_cast<float>(frames - 1)) : 1.0f)
    {
    }
    bool Constant() const { return factor == 1.0f; }
    float Next()
    {
        const float v = value;
        value *= factor;
        return v;
    }

private:
    float value, factor;
};

float Shape(Wave wave, float phase) // phase: 0..1
{
    switch (wave) {
    case Wave::Sine:
        return std::sin(TwoPi * phase);
    case Wave::Triangle:
        return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    case Wave::Saw:
        return 2.0f * phase - 1.0f;
    case Wave::Square:
        return phase < 0.5f ? 1.0f : -1.0f;
    }
    return 0.0f;
}

enum class Pass { Low, High, Band };

// Chamberlin state-variable filter; the cutoff is kept below a sixth of the rate, where it is
// stable.
void Filter(Buffer& buffer, int rate, float from, float to, float q, Pass pass)
{
    float low = 0.0f, band = 0.0f;
    const float damping = 1.0f / std::max(q, 0.5f);
    // One glide step per 16 samples: 33 samples take 3 steps, at 0, 16 and 32. The empty case is
    // split off because size() - 1 would wrap around.
    Glide cutoff(from, to, buffer.size() > 0 ? (buffer.size() - 1) / 16 + 1 : 1);
    const bool constant = cutoff.Constant();
    // Each call advances the glide, so it must run once per step. At the cap of a sixth of the
    // rate the result is 2 sin(pi/6) = 1, its largest value.
    auto coefficient = [&] { return 2.0f * std::sin(std::numbers::pi_v<float> * std::min(cutoff.Next(), rate / 6.0f) / static_cast<float>(rate)); };
    float f = coefficient();
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        if (!constant && i > 0 && (i & 15) == 0) // a cutoff sweep needs no finer steps
            f = coefficient();
        // The order matters: low takes the band of the previous sample, high takes the new low,
        // and band then takes the new high.
        low += f * band;
        const float high = buffer[i] - low - damping * band;
        band += f * high;
        buffer[i] = pass == Pass::Low ? low : pass == Pass::High ? high : band;
    }
}

} // namespace

float Noise::Next()
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Maps the 32-bit state to -1..1, with 2^31 giving 0. The largest states round up to exactly 1
    // as floats, so Uniform can return `high` itself.
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

float Noise::Uniform(float low, float high) { return low + (high - low) * (Next() * 0.5f + 0.5f); }

int Frames(int rate, float seconds) { return std::max(0, static_cast<int>(std::lround(seconds * static_cast<float>(rate)))); }

Buffer Tone(int rate, Wave wave, float seconds, float from, float to, float detune)
{
    Buffer out(static_cast<std::size_t>(Frames(rate, seconds)));
    const float ratio = std::pow(2.0f, detune / 1200.0f);
    Glide glide(from, to, out.size());
    // The second voice starts a quarter cycle ahead, so the two do not begin in step.
    float phase = 0.0f, phase2 = 0.25f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float hz = glide.Next();
        float s = Shape(wave, phase);
        if (detune != 0.0f)
            s = 0.5f * (s + Shape(wave, phase2));
        out[i] = s;
        // Phase is summed sample by sample because the pitch may change at each one; dropping the
        // whole cycles keeps it in the 0..1 that Shape expects.
        phase += hz / static_cast<float>(rate);
        phase -= std::floor(phase);
        phase2 += hz * ratio / static_cast<float>(rate);
        phase2 -= std::floor(phase2);
    }
    return out;
}

Buffer WhiteNoise(int rate, float seconds, Noise& noise)
{
    Buffer out(static_cast<std::size_t>(Frames(rate, seconds)));
    for (float& s : out)
        s = noise.Next();
    return out;
}

Buffer BrownNoise(int rate, float seconds, Noise& noise, float cutoff)
{
    Buffer out = WhiteNoise(rate, seconds, noise);
    LowPass(out, rate, cutoff, cutoff);
    Normalize(out, 1.0f);
    return out;
}

void Pluck(Buffer& buffer, int rate, float attack, float decay)
{
    const float a = std::max(attack, 1e-4f) * static_cast<float>(rate);
    // The per-sample factor that reaches 1/1000, which is -60 dB, after `decay` seconds. The fall
    // is counted from the end of the attack, as gain stays at 1 until then.
    const float fall = std::exp(-std::log(1000.0f) / (std::max(decay, 1e-4f) * static_cast<float>(rate)));
    float gain = 1.0f;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const float t = static_cast<float>(i);
        if (t < a) {
            buffer[i] *= t / a;
            continue;
        }
        buffer[i] *= gain;
        gain *= fall;
    }
}

void Adsr(Buffer& buffer, int rate, float attack, float decay, float sustain, float release)
{
    const float r = static_cast<float>(rate);
    const float a = std::max(attack * r, 1.0f), d = std::max(decay * r, 1.0f), rel = std::max(release * r, 1.0f);
    const float n = static_cast<float>(buffer.size());
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const float t = static_cast<float>(i);
        float g = t < a ? t / a : t < a + d ? 1.0f - (1.0f - sustain) * (t - a) / d : sustain;
        // Release multiplies whatever level the earlier stages reached, so a buffer too short for
        // all of them still fades out at its end.
        if (t > n - rel)
            g *= std::max(0.0f, (n - t) / rel);
        buffer[i] *= g;
    }
}

void Tremolo(Buffer& buffer, int rate, float hz, float depth)
{
    for (std::size_t i = 0; i < buffer.size(); ++i)
        buffer[i] *= (1.0f + depth * std::sin(TwoPi * hz * static_cast<float>(i) / static_cast<float>(rate))) / (1.0f + depth);
}

void LowPass(Buffer& buffer, int rate, float from, float to, float resonance) { Filter(buffer, rate, from, to, resonance, Pass::Low); }
void HighPass(Buffer& buffer, int rate, float from, float to, float resonance) { Filter(buffer, rate, from, to, resonance, Pass::High); }
void BandPass(Buffer& buffer, int rate, float from, float to, float q) { Filter(buffer, rate, from, to, q, Pass::Band); }

void MixInto(Buffer& target, const Buffer& source, int rate, float at, float gain)
{
    const std::size_t offset = static_cast<std::size_t>(Frames(rate, at));
    if (target.size() < offset + source.size())
        target.resize(offset + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i)
        target[offset + i] += source[i] * gain;
}

void Scale(Buffer& buffer, float gain)
{
    for (float& s : buffer)
        s *= gain;
}

float Peak(const Buffer& buffer)
{
    float peak = 0.0f;
    for (float s : buffer)
        peak = std::max(peak, std::abs(s));
    return peak;
}

float Rms(const Buffer& buffer)
{
    if (buffer.empty())
        return 0.0f;
    double sum = 0.0;
    for (float s : buffer)
        sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(buffer.size())));
}

void Normalize(Buffer& buffer, float peak)
{
    const float current = Peak(buffer);
    if (current > 0.0f)
        Scale(buffer, peak / current);
}

void LoopCrossfade(Buffer& buffer, int rate, float seconds, float crossfade)
{
    const std::size_t length = static_cast<std::size_t>(Frames(rate, seconds));
    // A fade no longer than the loop keeps the samples written below `length` apart from the tail
    // read above it.
    const std::size_t fade = std::min(static_cast<std::size_t>(Frames(rate, crossfade)), length);
    buffer.resize(std::max(buffer.size(), length + fade), 0.0f);
    for (std::size_t i = 0; i < fade; ++i) {
        // Sine and cosine squared add up to 1, which holds the power level when the two parts are
        // unrelated, as noise is. The first samples are nearly all tail, so they carry on from the
        // loop's last one.
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(fade) * std::numbers::pi_v<float> * 0.5f;
        buffer[i] = buffer[i] * std::sin(t) + buffer[length + i] * std::cos(t);
    }
    buffer.resize(length);
}

void LoopFold(Buffer& buffer, int rate, float seconds)
{
    const std::size_t length = static_cast<std::size_t>(Frames(rate, seconds));
    if (length == 0) {
        buffer.clear();
        return;
    }
    // The modulo lets a tail longer than the loop wrap more than once: with a length of 4, samples
    // 5 and 9 both add to sample 1. It is also why a zero length returns early.
    for (std::size_t i = length; i < buffer.size(); ++i)
        buffer[i % length] += buffer[i];
    buffer.resize(length, 0.0f);
}

// Twelve semitones double the pitch: 69 gives 440 Hz and 81 gives 880 Hz.
float NoteHz(int midiNote) { return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f); }

} // namespace Platform::Desktop::Synth
