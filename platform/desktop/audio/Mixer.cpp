/*
 * Mixes playing voices into stereo. Game calls become commands in a queue under a mutex; Render
 * swaps that queue out, applies it in order and then mixes in blocks of at most BlockFrames.
 * Voices, buses and the listener are changed only while commands are applied or blocks are mixed,
 * so they need no lock. A voice lives from its Play command until its clip ends, its fade reaches
 * zero or another voice takes its slot.
 */
#include "platform/desktop/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace Platform::Desktop {

namespace {

// The finite check comes first because std::clamp would hand a NaN straight back, and it would
// then spread into the mix.
float Unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

float ClampPitch(float pitch)
{
    if (!std::isfinite(pitch))
        return 1.0f;
    return std::clamp(pitch, Mixer::MinPitch, Mixer::MaxPitch);
}

} // namespace

Mixer::Mixer(int sampleRate) : rate(sampleRate > 0 ? sampleRate : 48000)
{
    // Render swaps these two vectors and clears one, which keeps their capacity, so any growth
    // happens in Push on the game thread.
    pending.reserve(256);
    taken.reserve(256);
    scratch.resize(static_cast<std::size_t>(BlockFrames) * 2);
}

// ---- Game thread ------------------------------------------------------------------------------

void Mixer::Push(const Command& command)
{
    std::lock_guard lock(queueMutex);
    // Bounds the queue when Render is not draining it; the new command is refused and counted, and
    // those already queued keep their order.
    if (pending.size() >= MaxPendingCommands) {
        ++dropped;
        return;
    }
    pending.push_back(command);
}

std::uint64_t Mixer::DroppedCommands() const
{
    std::lock_guard lock(queueMutex);
    return dropped;
}

VoiceId Mixer::Play(const VoiceStart& start)
{
    if (!start.clip || start.clip->samples.empty() || start.clip->sampleRate <= 0)
        return 0;
    // Zero means no voice, so the counter skips it on wrapping: after 4294967295 comes 1. The id
    // is handed out before a slot is chosen, and later commands for it simply queue behind the
    // Play.
    if (++lastId == 0)
        lastId = 1;
    Command c;
    c.op = Op::Play;
    c.voice = lastId;
    c.start = start;
    Push(c);
    return lastId;
}

void Mixer::SetVolume(VoiceId voice, float volume, float rampSeconds)
{
    if (!voice)
        return;
    Command c;
    c.op = Op::Volume;
    c.voice = voice;
    c.a = volume;
    c.b = rampSeconds;
    Push(c);
}

void Mixer::SetPitch(VoiceId voice, float pitch)
{
    if (!voice)
        return;
    Command c;
    c.op = Op::Pitch;
    c.voice = voice;
    c.a = pitch;
    Push(c);
}

void Mixer::SetPosition(VoiceId voice, glm::vec3 position)
{
    if (!voice)
        return;
    Command c;
    c.op = Op::Position;
    c.voice = voice;
    c.v1 = position;
    Push(c);
}

void Mixer::Stop(VoiceId voice, float fadeSeconds)
{
    if (!voice)
        return;
    Command c;
    c.op = Op::Stop;
    c.voice = voice;
    c.a = fadeSeconds;
    Push(c);
}

void Mixer::StopAll(float fadeSeconds)
{
    Command c;
    c.op = Op::StopAll;
    c.a = fadeSeconds;
    Push(c);
}

void Mixer::SetBusVolume(AudioBus bus, float volume)
{
    Command c;
    c.op = Op::Bus;
    c.a = static_cast<float>(bus == AudioBus::Music ? 1 : 0);
    c.b = volume;
    Push(c);
}

void Mixer::SetMasterVolume(float volume)
{
    Command c;
    c.op = Op::Master;
    c.a = volume;
    Push(c);
}

void Mixer::SetListener(glm::vec3 position, glm::vec3 forward, glm::vec3 up)
{
    Command c;
    c.op = Op::Listener;
    c.v1 = position;
    c.v2 = forward;
    c.v3 = up;
    Push(c);
}

void Mixer::SetAttenuation(const Attenuation& model)
{
    Command c;
    c.op = Op::Model;
    c.model = model;
    Push(c);
}

// With the default model a sound at 10 m gets 2 / (2 + 1 * 8) = 0.2, and from 60 m on it stays at
// 2 / 60. The floors on reference and maximum keep the divisor above zero and the clamp range in
// order; a distance that is not finite counts as the maximum.
float Mixer::Attenuate(const Attenuation& model, float distance)
{
    const float reference = std::max(model.reference, 1e-3f);
    const float maximum = std::max(model.maximum, reference);
    if (!std::isfinite(distance))
        distance = maximum;
    const float d = std::clamp(distance, reference, maximum);
    return reference / (reference + std::max(model.rolloff, 0.0f) * (d - reference));
}

// ---- Audio thread -----------------------------------------------------------------------------

Mixer::Voice* Mixer::Find(VoiceId id)
{
    for (Voice& v : voices)
        if (v.id == id)
            return &v;
    return nullptr;
}

// Sets a per-frame step from the current volume, so a new ramp can interrupt an old one without a
// jump. At 48000 Hz, 0.02 s from 1 to 0 is 960 steps of -1/960.
void Mixer::RampVolume(Voice& voice, float target, float seconds)
{
    voice.volumeTarget = target;
    const float frames = seconds * static_cast<float>(rate);
    // Written as a negation so that a NaN length also lands here, along with zero, negative and
    // sub-frame times.
    if (!(frames >= 1.0f)) {
        voice.volume = target;
        voice.volumeStep = 0.0f;
        return;
    }
    voice.volumeStep = (target - voice.volume) / frames;
}

void Mixer::Start(const Command& command)
{
    const VoiceStart& s = command.start;
    Voice* slot = nullptr;
    for (Voice& v : voices)
        if (v.id == 0) {
            slot = &v;
            break;
        }
    if (!slot) {
        // The one-shot that started first has the least left to say.
        for (Voice& v : voices)
            if (!v.loop && v.bus == AudioBus::Sound && (!slot || v.started < slot->started))
                slot = &v;
        // Each slot holds a loop or a music voice, so the command is discarded and later commands
        // for its id find nothing.
        if (!slot)
            return;
    }
    // Starting from a default Voice clears what the slot's previous owner left, including its
    // gains and its stopping flag.
    Voice v;
    v.id = command.voice;
    v.clip = s.clip;
    v.rateRatio = static_cast<double>(s.clip->sampleRate) / rate;
    v.pitch = ClampPitch(s.pitch);
    v.loop = s.loop;
    v.bus = s.bus;
    v.positional = s.positional;
    v.where = s.position;
    v.volume = Unit(s.volume);
    v.volumeTarget = v.volume;
    v.started = ++startCount;
    if (s.fadeInSeconds > 0.0f) {
        v.volume = 0.0f;
        RampVolume(v, Unit(s.volume), s.fadeInSeconds);
    }
    *slot = v;
}

void Mixer::Apply(const Command& c)
{
    switch (c.op) {
    case Op::Play:
        Start(c);
        return;
    case Op::Volume:
        // A voice that is fading out ignores volume changes; a new ramp would replace the fade,
        // and the voice might never reach the zero that frees it.
        if (Voice* v = Find(c.voice); v && !v->stopping)
            RampVolume(*v, Unit(c.a), std::isfinite(c.b) ? c.b : 0.0f);
        return;
    case Op::Pitch:
        if (Voice* v = Find(c.voice))
            v->pitch = ClampPitch(c.a);
        return;
    case Op::Position:
        if (Voice* v = Find(c.voice)) {
            v->where = c.v1;
            v->positional = true;
        }
        return;
    case Op::Stop:
        if (Voice* v = Find(c.voice)) {
            v->stopping = true;
            RampVolume(*v, 0.0f, std::isfinite(c.a) ? c.a : 0.0f);
            // Covers both an immediate cut and a voice that was already silent, whose ramp would
            // have a step of zero.
            if (v->volume <= 0.0f)
                *v = Voice{};
        }
        return;
    case Op::StopAll:
        for (Voice& v : voices)
            if (v.id) {
                v.stopping = true;
                RampVolume(v, 0.0f, std::isfinite(c.a) ? c.a : 0.0f);
                if (v.volume <= 0.0f)
                    v = Voice{};
            }
        return;
    case Op::Bus:
        busVolume[c.a > 0.5f ? 1 : 0] = Unit(c.b);
        return;
    case Op::Master:
        master = Unit(c.a);
        return;
    case Op::Listener: {
        listener = c.v1;
        // Up cross forward gives the right-hand side in these axes: (0,1,0) x (0,0,1) = (1,0,0).
        // Parallel or zero vectors give no direction, so X is used instead.
        const glm::vec3 right = glm::cross(c.v3, c.v2);
        const float length = glm::length(right);
        listenerRight = length > 1e-6f && std::isfinite(length) ? right / length : glm::vec3(1, 0, 0);
        return;
    }
    case Op::Model:
        attenuation = c.model;
        return;
    }
}

void Mixer::Targets(const Voice& v, float& left, float& right) const
{
    float gain = busVolume[v.bus == AudioBus::Music ? 1 : 0] * master;
    if (!v.positional) {
        left = right = gain;
        return;
    }
    const glm::vec3 offset = v.where - listener;
    const float distance = glm::length(offset);
    gain *= Attenuate(attenuation, distance);
    // A sound on top of the listener has no direction and stays centred, which also avoids
    // dividing by zero.
    float pan = distance > 1e-4f ? glm::dot(offset / distance, listenerRight) * PanWidth : 0.0f;
    if (!std::isfinite(pan))
        pan = 0.0f;
    // Equal power, scaled so that a sound straight ahead is as loud as an unplaced one.
    left = gain * std::sqrt(1.0f - pan);
    // The squares of the two factors always add up to 2. A sound fully to the right has pan 0.8,
    // giving about 0.45 left and 1.34 right.
    right = gain * std::sqrt(1.0f + pan);
}

void Mixer::MixBlock(float* out, int frames)
{
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
    const float inverseFrames = 1.0f / static_cast<float>(frames);
    for (Voice& v : voices) {
        if (!v.id)
            continue;
        float targetLeft, targetRight;
        Targets(v, targetLeft, targetRight);
        // A new voice begins at its target gains; ramping from zero would soften the attack of
        // each sound.
        if (v.fresh) {
            v.gainLeft = targetLeft;
            v.gainRight = targetRight;
            v.fresh = false;
        }
        const float* samples = v.clip->samples.data();
        const auto length = static_cast<std::int64_t>(v.clip->samples.size());
        const double lengthD = static_cast<double>(length);
        // Clip frames to advance per output frame: a 44100 Hz clip at pitch 2 in a 48000 Hz mix
        // moves 0.91875 * 2 = 1.8375.
        const double step = v.rateRatio * v.pitch;
        const float deltaLeft = (targetLeft - v.gainLeft) * inverseFrames;
        const float deltaRight = (targetRight - v.gainRight) * inverseFrames;
        float gl = v.gainLeft, gr = v.gainRight;
        bool finished = false;
        for (int i = 0; i < frames; ++i) {
            const auto index = static_cast<std::int64_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(index));
            const float a = samples[index];
            // The last sample blends towards the first in a loop and towards silence otherwise, so
            // the read never passes the end.
            const float b = index + 1 < length ? samples[index + 1] : (v.loop ? samples[0] : 0.0f);
            const float s = (a + (b - a) * frac) * v.volume;
            gl += deltaLeft;
            gr += deltaRight;
            out[2 * i] += s * gl;
            out[2 * i + 1] += s * gr;

            if (v.volumeStep != 0.0f) {
                v.volume += v.volumeStep;
                // The comparison follows the ramp's direction, and landing exactly on the target
                // removes overshoot; a fade to zero relies on that to end.
                if (v.volumeStep > 0.0f ? v.volume >= v.volumeTarget : v.volume <= v.volumeTarget) {
                    v.volume = v.volumeTarget;
                    v.volumeStep = 0.0f;
                }
            }
            if (v.stopping && v.volume <= 0.0f) {
                finished = true;
                break;
            }
            v.position += step;
            if (v.position >= lengthD) {
                if (!v.loop) {
                    finished = true;
                    break;
                }
                // The remainder keeps the fractional position, so loops do not drift, and it also
                // handles a step longer than the whole clip.
                v.position = std::fmod(v.position, lengthD);
            }
        }
        // Stored as the exact targets so that rounding in the per-frame additions does not build
        // up from block to block.
        v.gainLeft = targetLeft;
        v.gainRight = targetRight;
        if (finished)
            v = Voice{};
    }
}

void Mixer::Render(float* out, int frames)
{
    if (frames <= 0)
        return;
    {
        // Never wait for the game: what is queued now is taken with the next block.
        std::unique_lock lock(queueMutex, std::try_to_lock);
        // The vector given back is empty, since the previous Render cleared it. If the lock is
        // busy, no commands are applied this time.
        if (lock.owns_lock())
            pending.swap(taken);
    }
    for (const Command& c : taken)
        Apply(c);
    taken.clear();

    // A request for 600 frames is mixed as 256, 256 and 88; the gain ramps span whatever length
    // each block has.
    for (int done = 0; done < frames;) {
        const int n = std::min(BlockFrames, frames - done);
        float* block = out + static_cast<std::ptrdiff_t>(done) * 2;
        MixBlock(block, n);
        for (int i = 0; i < n * 2; ++i)
            block[i] = std::clamp(block[i], -1.0f, 1.0f);
        done += n;
    }
    int count = 0;
    for (const Voice& v : voices)
        count += v.id != 0;
    active.store(count, std::memory_order_release);
    rendered.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_release);
}

void Mixer::Render(std::int16_t* out, int frames)
{
    for (int done = 0; done < frames;) {
        const int n = std::min(BlockFrames, frames - done);
        // Each chunk fits scratch and is a full float Render, so queued commands can take effect
        // between chunks.
        Render(scratch.data(), n);
        // The samples are already clamped to -1..1, so the scaled values stay within -32767..32767
        // and cannot overflow 16 bits.
        for (int i = 0; i < n * 2; ++i)
            out[static_cast<std::ptrdiff_t>(done) * 2 + i] = static_cast<std::int16_t>(std::lround(scratch[static_cast<std::size_t>(i)] * 32767.0f));
        done += n;
    }
}

} // namespace Platform::Desktop
