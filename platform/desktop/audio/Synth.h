#pragma once
// The small synthesiser the game's clips are made with: oscillators with a pitch glide, noise,
// envelopes, filters and the tools to lay sounds out in time. Everything works on mono float
// buffers at one sample rate, and the noise is seeded, so a recipe gives the same samples on
// every run and machine.
#include <cstdint>
#include <vector>

namespace Platform::Desktop::Synth {

using Buffer = std::vector<float>;

enum class Wave { Sine, Triangle, Saw, Square };

// A small, fast, seeded generator (xorshift32); never zero.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float Next(); // -1..1, white
    float Uniform(float low, float high);

private:
    std::uint32_t state;
};

int Frames(int rate, float seconds);

// A tone gliding exponentially from `from` to `to` Hz; `detune` adds a second voice that many
// cents above (0: none), for width.
Buffer Tone(int rate, Wave wave, float seconds, float from, float to, float detune = 0.0f);
Buffer WhiteNoise(int rate, float seconds, Noise& noise);
// White noise low-passed at `cutoff` Hz, scaled to a peak of 1.
Buffer BrownNoise(int rate, float seconds, Noise& noise, float cutoff);

// Linear attack, then an exponential fall by 60 dB over `decay` seconds.
void Pluck(Buffer& buffer, int rate, float attack, float decay);
// Attack, decay to sustain, hold, release at the end of the buffer.
void Adsr(Buffer& buffer, int rate, float attack, float decay, float sustain, float release);
// Multiplies by (1 + depth * sin(2 pi hz t)) / (1 + depth), so the loudest moments keep their level.
void Tremolo(Buffer& buffer, int rate, float hz, float depth);

// Filters with a cutoff gliding exponentially over the buffer (state-variable, 12 dB/octave).
void LowPass(Buffer& buffer, int rate, float from, float to, float resonance = 0.7f);
void HighPass(Buffer& buffer, int rate, float from, float to, float resonance = 0.7f);
void BandPass(Buffer& buffer, int rate, float from, float to, float q = 2.0f);

// Adds `source` times `gain` into `target` from `at` seconds on, growing it as needed.
void MixInto(Buffer& target, const Buffer& source, int rate, float at, float gain = 1.0f);
void Scale(Buffer& buffer, float gain);
// Scales to the given peak; a silent buffer stays silent.
void Normalize(Buffer& buffer, float peak);
float Peak(const Buffer& buffer);
float Rms(const Buffer& buffer);

// Loops of stationary sound: a buffer made `crossfade` seconds longer than the loop has its tail
// faded (equal power) into its start, then is cut to `seconds`; the last sample leads into the
// first as it did in the long buffer.
void LoopCrossfade(Buffer& buffer, int rate, float seconds, float crossfade);
// Loops of music: what rings past `seconds` is added to the start, as the previous turn of the
// loop would have left it, then the buffer is cut.
void LoopFold(Buffer& buffer, int rate, float seconds);

// Equal temperament, A4 = 440 Hz; MIDI note numbers (60: middle C).
float NoteHz(int midiNote);

} // namespace Platform::Desktop::Synth
