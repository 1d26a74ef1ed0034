#include "platform/desktop/audio/SynthesizedClips.h"

#include <cmath>
#include <initializer_list>

#include "platform/desktop/audio/Synth.h"

namespace Platform::Desktop {

using namespace Synth;

namespace {

// Sections: user interface, pickups and rewards, the run, rolling loops, music. Each recipe is
// described in docs/sounds.md; keep the two in step.

// A bell: inharmonic partials that die away faster the higher they are.
Buffer Bell(int rate, float hz, float seconds, float decay)
{
    Buffer out;
    const std::initializer_list<std::pair<float, float>> partials = {{1.0f, 1.0f}, {2.76f, 0.45f}, {5.40f, 0.25f}, {8.93f, 0.12f}};
    for (auto [ratio, gain] : partials) {
        Buffer p = Tone(rate, Wave::Sine, seconds, hz * ratio, hz * ratio);
        Pluck(p, rate, 0.002f, decay / ratio * 1.5f);
        MixInto(out, p, rate, 0.0f, gain);
    }
    return out;
}

// A short bright ping, the coin's voice.
Buffer Ping(int rate, float hz, float seconds)
{
    Buffer out = Tone(rate, Wave::Triangle, seconds, hz, hz);
    Buffer octave = Tone(rate, Wave::Sine, seconds, hz * 2.0f, hz * 2.0f);
    MixInto(out, octave, rate, 0.0f, 0.35f);
    Pluck(out, rate, 0.002f, seconds);
    return out;
}

// ---- User interface ----

Buffer ButtonSound(int rate, Noise& noise)
{
    Buffer out = Tone(rate, Wave::Sine, 0.07f, 1300.0f, 650.0f);
    Pluck(out, rate, 0.002f, 0.06f);
    Buffer tick = WhiteNoise(rate, 0.008f, noise);
    HighPass(tick, rate, 3000.0f, 3000.0f);
    Pluck(tick, rate, 0.0005f, 0.008f);
    MixInto(out, tick, rate, 0.0f, 0.4f);
    Normalize(out, 0.5f);
    return out;
}

// ---- Pickups and rewards ----

Buffer CoinPickup(int rate, Noise&)
{
    Buffer out = Ping(rate, NoteHz(83), 0.09f);           // B5
    MixInto(out, Ping(rate, NoteHz(88), 0.35f), rate, 0.07f); // E6
    Normalize(out, 0.5f);
    return out;
}

Buffer GemPickup(int rate, Noise&)
{
    Buffer out = Bell(rate, NoteHz(90), 0.6f, 0.5f);               // F#6
    MixInto(out, Bell(rate, NoteHz(97), 0.5f, 0.4f), rate, 0.06f, 0.6f); // C#7
    Normalize(out, 0.5f);
    return out;
}

// Many small voices at random moments: a burst of coins or gems leaving the cloud.
Buffer Burst(int rate, Noise& noise, bool gems)
{
    static constexpr int Pentatonic[] = {84, 86, 88, 91, 93, 96};
    Buffer out;
    const int count = gems ? 6 : 9;
    for (int i = 0; i < count; ++i) {
        const int note = Pentatonic[static_cast<int>(noise.Uniform(0.0f, 5.99f))];
        const float at = noise.Uniform(0.0f, 0.35f);
        Buffer voice = gems ? Bell(rate, NoteHz(note), 0.4f, 0.3f) : Ping(rate, NoteHz(note), 0.12f);
        MixInto(out, voice, rate, at, noise.Uniform(0.5f, 1.0f));
    }
    Normalize(out, 0.55f);
    return out;
}

Buffer CoinsBurst(int rate, Noise& noise) { return Burst(rate, noise, false); }

// Four pings rising C6 E6 G6 C7 within 0.2 s: a shower of coins appears.
Buffer CoinAppear(int rate, Noise&)
{
    Buffer out;
    const int notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i)
        MixInto(out, Ping(rate, NoteHz(notes[i]), 0.15f), rate, 0.065f * static_cast<float>(i), 0.8f);
    Normalize(out, 0.5f);
    return out;
}
Buffer GemsBurst(int rate, Noise& noise) { return Burst(rate, noise, true); }

Buffer RewardSparkle(int rate, Noise& noise)
{
    Buffer out;
    const int notes[] = {84, 88, 91, 96, 100};
    for (int i = 0; i < 5; ++i)
        MixInto(out, Bell(rate, NoteHz(notes[i]), 0.35f, 0.25f), rate, 0.05f * static_cast<float>(i), 0.7f);
    Buffer shimmer = WhiteNoise(rate, 0.6f, noise);
    HighPass(shimmer, rate, 6000.0f, 6000.0f);
    Tremolo(shimmer, rate, 23.0f, 0.8f);
    Adsr(shimmer, rate, 0.1f, 0.2f, 0.4f, 0.3f);
    MixInto(out, shimmer, rate, 0.0f, 0.15f);
    Normalize(out, 0.5f);
    return out;
}

Buffer UpgradeComplete(int rate, Noise&)
{
    Buffer out;
    const int notes[] = {72, 76, 79, 84}; // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        const float at = 0.08f * static_cast<float>(i);
        Buffer note = Tone(rate, Wave::Triangle, 0.9f - at, NoteHz(notes[i]), NoteHz(notes[i]), 6.0f);
        Pluck(note, rate, 0.004f, 0.8f - at);
        MixInto(out, note, rate, at, 0.6f);
    }
    Normalize(out, 0.55f);
    return out;
}

// ---- The run ----

Buffer LevelComplete(int rate, Noise&)
{
    Buffer out;
    const int melody[] = {67, 72, 76, 79}; // G4 C5 E5 G5
    for (int i = 0; i < 4; ++i) {
        Buffer note = Tone(rate, Wave::Saw, 0.16f, NoteHz(melody[i]), NoteHz(melody[i]), 8.0f);
        LowPass(note, rate, 2500.0f, 1800.0f);
        Adsr(note, rate, 0.005f, 0.05f, 0.7f, 0.04f);
        MixInto(out, note, rate, 0.12f * static_cast<float>(i), 0.6f);
    }
    for (int note : {72, 76, 79, 84}) { // the closing C major chord
        Buffer held = Tone(rate, Wave::Saw, 1.0f, NoteHz(note), NoteHz(note), 7.0f);
        LowPass(held, rate, 3000.0f, 700.0f);
        Pluck(held, rate, 0.01f, 1.0f);
        MixInto(out, held, rate, 0.48f, 0.35f);
    }
    Normalize(out, 0.6f);
    return out;
}

Buffer CheckpointChime(int rate, Noise&)
{
    Buffer out = Bell(rate, NoteHz(88), 1.0f, 0.9f);               // E6
    MixInto(out, Bell(rate, NoteHz(93), 1.0f, 0.9f), rate, 0.15f, 0.8f); // A6
    Normalize(out, 0.55f);
    return out;
}

Buffer WhooshSwing(int rate, Noise& noise)
{
    Buffer rise = WhiteNoise(rate, 0.18f, noise);
    BandPass(rise, rate, 300.0f, 2500.0f, 1.5f);
    Buffer fall = WhiteNoise(rate, 0.32f, noise);
    BandPass(fall, rate, 2500.0f, 500.0f, 1.5f);
    Buffer out;
    MixInto(out, rise, rate, 0.0f);
    MixInto(out, fall, rate, 0.18f);
    Adsr(out, rate, 0.16f, 0.1f, 0.6f, 0.24f);
    Normalize(out, 0.6f);
    return out;
}

// ---- Course props ----

// Two quick rising blips: a boost taken.
Buffer ConfirmSciFiShort(int rate, Noise&)
{
    Buffer out = Tone(rate, Wave::Square, 0.07f, 660.0f, 990.0f);
    Pluck(out, rate, 0.002f, 0.07f);
    Buffer second = Tone(rate, Wave::Square, 0.09f, 990.0f, 1480.0f);
    Pluck(second, rate, 0.002f, 0.09f);
    MixInto(out, second, rate, 0.07f, 0.8f);
    LowPass(out, rate, 4000.0f, 4000.0f);
    Normalize(out, 0.4f);
    return out;
}

// A bright rising sweep with a bell on top: a gem.
Buffer PowerupPickup(int rate, Noise&)
{
    Buffer out = Tone(rate, Wave::Triangle, 0.25f, 500.0f, 1500.0f);
    Pluck(out, rate, 0.004f, 0.25f);
    MixInto(out, Bell(rate, NoteHz(93), 0.5f, 0.4f), rate, 0.12f, 0.6f);
    Normalize(out, 0.5f);
    return out;
}

// A pre-run modifier bought: two rising triangle sweeps, the second a fifth up, and a bell.
Buffer PowerupActivate(int rate, Noise&)
{
    Buffer out = Tone(rate, Wave::Triangle, 0.3f, 400.0f, 1200.0f);
    Pluck(out, rate, 0.004f, 0.3f);
    Buffer second = Tone(rate, Wave::Triangle, 0.3f, 600.0f, 1800.0f);
    Pluck(second, rate, 0.004f, 0.3f);
    MixInto(out, second, rate, 0.1f, 0.7f);
    MixInto(out, Bell(rate, NoteHz(96), 0.6f, 0.4f), rate, 0.22f, 0.6f);
    Normalize(out, 0.5f);
    return out;
}

// Splintering: a noise crack over a low knock, longer and deeper for heavier props.
Buffer Splinter(int rate, Noise& noise, float seconds, float knockHz)
{
    Buffer crack = WhiteNoise(rate, seconds, noise);
    LowPass(crack, rate, 6000.0f, 900.0f);
    Pluck(crack, rate, 0.001f, seconds * 0.8f);
    Buffer knock = Tone(rate, Wave::Sine, seconds * 0.6f, knockHz, knockHz * 0.5f);
    Pluck(knock, rate, 0.002f, seconds * 0.5f);
    Buffer out;
    MixInto(out, crack, rate, 0.0f);
    MixInto(out, knock, rate, 0.0f, 0.9f);
    for (int i = 0; i < 4; ++i) { // pieces landing
        Buffer bit = WhiteNoise(rate, 0.03f, noise);
        HighPass(bit, rate, 1500.0f, 1500.0f);
        Pluck(bit, rate, 0.001f, 0.03f);
        MixInto(out, bit, rate, noise.Uniform(0.05f, seconds), noise.Uniform(0.2f, 0.4f));
    }
    Normalize(out, 0.6f);
    return out;
}

Buffer CrateBreak(int rate, Noise& noise) { return Splinter(rate, noise, 0.3f, 180.0f); }
Buffer FenceBreak(int rate, Noise& noise) { return Splinter(rate, noise, 0.22f, 240.0f); }
Buffer WoodBreak(int rate, Noise& noise) { return Splinter(rate, noise, 0.5f, 110.0f); }

Buffer WaterSplash(int rate, Noise& noise)
{
    Buffer wash = WhiteNoise(rate, 0.6f, noise);
    LowPass(wash, rate, 5000.0f, 400.0f);
    Pluck(wash, rate, 0.005f, 0.5f);
    Buffer thump = Tone(rate, Wave::Sine, 0.25f, 130.0f, 45.0f);
    Pluck(thump, rate, 0.002f, 0.22f);
    Buffer out;
    MixInto(out, wash, rate, 0.0f);
    MixInto(out, thump, rate, 0.0f, 0.8f);
    for (int i = 0; i < 7; ++i) { // droplets falling back
        const float hz = noise.Uniform(900.0f, 2200.0f);
        Buffer drop = Tone(rate, Wave::Sine, 0.05f, hz, hz * 1.8f);
        Pluck(drop, rate, 0.002f, 0.045f);
        MixInto(out, drop, rate, noise.Uniform(0.15f, 0.8f), noise.Uniform(0.15f, 0.35f));
    }
    Normalize(out, 0.65f);
    return out;
}

// A thrown rider: a dull body thump and a short scrape.
Buffer CrashSoft(int rate, Noise& noise)
{
    Buffer thump = Tone(rate, Wave::Sine, 0.3f, 110.0f, 40.0f);
    Pluck(thump, rate, 0.002f, 0.25f);
    Buffer scrape = WhiteNoise(rate, 0.35f, noise);
    LowPass(scrape, rate, 2500.0f, 600.0f);
    Pluck(scrape, rate, 0.004f, 0.3f);
    Buffer out;
    MixInto(out, thump, rate, 0.0f);
    MixInto(out, scrape, rate, 0.02f, 0.5f);
    Normalize(out, 0.6f);
    return out;
}

// The airplane blown apart: a long rumbling blast with a falling boom.
Buffer ExplosionLong(int rate, Noise& noise)
{
    Buffer blast = WhiteNoise(rate, 1.6f, noise);
    LowPass(blast, rate, 4000.0f, 150.0f);
    Pluck(blast, rate, 0.004f, 1.5f);
    Buffer boom = Tone(rate, Wave::Sine, 0.9f, 90.0f, 28.0f);
    Pluck(boom, rate, 0.003f, 0.8f);
    Buffer out;
    MixInto(out, blast, rate, 0.0f);
    MixInto(out, boom, rate, 0.0f, 0.9f);
    Normalize(out, 0.7f);
    return out;
}

// ---- Loops: tone frequencies are whole cycles of the loop, the noise is cross-faded ----

constexpr float LoopFade = 0.12f; // s

Buffer RubberStretch(int rate, Noise& noise)
{
    const float seconds = 1.0f, made = seconds + LoopFade;
    Buffer creak = Tone(rate, Wave::Saw, made, 90.0f, 90.0f, 11.0f);
    BandPass(creak, rate, 650.0f, 650.0f, 3.0f);
    Tremolo(creak, rate, 6.0f, 0.5f);
    Buffer rub = WhiteNoise(rate, made, noise);
    BandPass(rub, rate, 1800.0f, 1800.0f, 2.0f);
    Tremolo(rub, rate, 14.0f, 0.9f);
    Buffer out;
    MixInto(out, creak, rate, 0.0f);
    MixInto(out, rub, rate, 0.0f, 0.25f);
    LoopCrossfade(out, rate, seconds, LoopFade);
    Normalize(out, 0.45f);
    return out;
}

// A rolling tyre: a low rumble plus the surface's own texture.
Buffer Roll(int rate, Noise& noise, const Buffer& texture, float rumble)
{
    const float seconds = 2.0f, made = seconds + LoopFade;
    Buffer out = BrownNoise(rate, made, noise, 250.0f);
    Tremolo(out, rate, 7.5f, 0.3f); // the tyre's turn
    Scale(out, rumble);
    MixInto(out, texture, rate, 0.0f);
    LoopCrossfade(out, rate, seconds, LoopFade);
    Normalize(out, 0.4f);
    return out;
}

constexpr float RollMade = 2.0f + LoopFade;

// The turbo's roar: a pulsing low saw under a band of hissing noise.
Buffer BoosterTurboLoop(int rate, Noise& noise)
{
    const float seconds = 1.0f, made = seconds + LoopFade;
    Buffer out = Tone(rate, Wave::Saw, made, 70.0f, 70.0f, 6.0f);
    LowPass(out, rate, 500.0f, 500.0f);
    Tremolo(out, rate, 12.0f, 0.3f);
    Buffer hiss = WhiteNoise(rate, made, noise);
    BandPass(hiss, rate, 1400.0f, 1400.0f, 1.2f);
    MixInto(out, hiss, rate, 0.0f, 0.5f);
    LoopCrossfade(out, rate, seconds, LoopFade);
    Normalize(out, 0.45f);
    return out;
}

Buffer RollDefault(int rate, Noise& noise)
{
    Buffer road = WhiteNoise(rate, RollMade, noise);
    BandPass(road, rate, 700.0f, 700.0f, 1.0f);
    Scale(road, 0.3f);
    return Roll(rate, noise, road, 1.0f);
}

Buffer RollGrass(int rate, Noise& noise)
{
    Buffer swish = WhiteNoise(rate, RollMade, noise);
    BandPass(swish, rate, 3000.0f, 3000.0f, 1.2f);
    // Blades brushing past: a slow, uneven swell.
    Tremolo(swish, rate, 3.0f, 0.7f);
    Tremolo(swish, rate, 5.5f, 0.4f);
    Scale(swish, 0.8f);
    return Roll(rate, noise, swish, 0.6f);
}

Buffer RollSand(int rate, Noise& noise)
{
    // Grains: sparse clicks of random size over a soft hiss.
    Buffer grains(static_cast<std::size_t>(Frames(rate, RollMade)), 0.0f);
    for (float& s : grains)
        if (noise.Uniform(0.0f, 1.0f) < 0.004f)
            s = noise.Next();
    HighPass(grains, rate, 2000.0f, 2000.0f);
    Buffer hiss = WhiteNoise(rate, RollMade, noise);
    BandPass(hiss, rate, 1500.0f, 1500.0f, 1.0f);
    MixInto(grains, hiss, rate, 0.0f, 0.15f);
    Normalize(grains, 0.8f);
    return Roll(rate, noise, grains, 0.7f);
}

Buffer RollSnow(int rate, Noise& noise)
{
    // Crunches: short bursts of band-passed noise at an uneven pace.
    Buffer crunch;
    for (float at = 0.0f; at < RollMade;) {
        Buffer bit = WhiteNoise(rate, 0.09f, noise);
        BandPass(bit, rate, noise.Uniform(800.0f, 1400.0f), 600.0f, 2.5f);
        Pluck(bit, rate, 0.01f, 0.08f);
        MixInto(crunch, bit, rate, at, noise.Uniform(0.5f, 1.0f));
        at += noise.Uniform(0.08f, 0.16f);
    }
    crunch.resize(static_cast<std::size_t>(Frames(rate, RollMade)), 0.0f);
    Normalize(crunch, 0.8f);
    return Roll(rate, noise, crunch, 0.5f);
}

// ---- Music ----

// Eight seconds at 120 beats a minute: four bars of C, A minor, F and G with a bass, pads, an
// arpeggio, a kick on every beat and a hat between. Notes that ring past the end are folded
// into the start, so the loop is seamless.
Buffer MusicLevel01(int rate, Noise& noise)
{
    constexpr float Beat = 0.5f, Bar = 4 * Beat, Length = 4 * Bar;
    const int roots[] = {48, 45, 41, 43};                 // C3 A2 F2 G2
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    Buffer out;
    for (int bar = 0; bar < 4; ++bar) {
        const float start = Bar * static_cast<float>(bar);
        for (int beat = 0; beat < 4; ++beat) {
            const float at = start + Beat * static_cast<float>(beat);
            // Bass on the beat and the half beat, the fifth on beat three.
            const int bassNote = roots[bar] + (beat == 2 ? 7 : 0);
            for (float half : {0.0f, 0.5f}) {
                Buffer bass = Tone(rate, Wave::Triangle, Beat * 0.45f, NoteHz(bassNote), NoteHz(bassNote));
                LowPass(bass, rate, 900.0f, 400.0f);
                Adsr(bass, rate, 0.005f, 0.08f, 0.6f, 0.05f);
                MixInto(out, bass, rate, at + Beat * half, 0.5f);
            }
            Buffer kick = Tone(rate, Wave::Sine, 0.25f, 150.0f, 45.0f);
            Pluck(kick, rate, 0.001f, 0.22f);
            MixInto(out, kick, rate, at, 0.55f);
            Buffer hat = WhiteNoise(rate, 0.05f, noise);
            HighPass(hat, rate, 7000.0f, 7000.0f);
            Pluck(hat, rate, 0.001f, 0.045f);
            MixInto(out, hat, rate, at + Beat * 0.5f, 0.12f);
            // Arpeggio in eighths, an octave above the chord.
            for (int step = 0; step < 2; ++step) {
                const int note = chords[bar][(beat * 2 + step) % 3] + 12;
                Buffer arp = Tone(rate, Wave::Square, Beat * 0.5f, NoteHz(note), NoteHz(note));
                LowPass(arp, rate, 2600.0f, 1200.0f);
                Pluck(arp, rate, 0.003f, Beat * 0.45f);
                MixInto(out, arp, rate, at + Beat * 0.5f * static_cast<float>(step), 0.09f);
            }
        }
        for (int note : chords[bar]) {
            Buffer pad = Tone(rate, Wave::Saw, Bar + 0.3f, NoteHz(note), NoteHz(note), 9.0f);
            LowPass(pad, rate, 900.0f, 900.0f);
            Adsr(pad, rate, 0.25f, 0.4f, 0.7f, 0.35f);
            MixInto(out, pad, rate, start, 0.12f);
        }
    }
    LoopFold(out, rate, Length);
    Normalize(out, 0.6f);
    return out;
}

struct Recipe {
    const char* name;
    bool loop;
    Buffer (*make)(int rate, Noise& noise);
};

constexpr Recipe Recipes[] = {
    {"booster_turbo_loop", true, BoosterTurboLoop},
    {"button_sound", false, ButtonSound},
    {"car_crash_soft", false, CrashSoft},
    {"coin_appear", false, CoinAppear},
    {"coin_pickup", false, CoinPickup},
    {"confirm_scifi_short", false, ConfirmSciFiShort},
    {"crate_break", false, CrateBreak},
    {"fence_break", false, FenceBreak},
    {"coins_burst", false, CoinsBurst},
    {"complete_checkpoint_chime", false, CheckpointChime},
    {"explosion_long", false, ExplosionLong},
    {"gem_pickup", false, GemPickup},
    {"gems_burst", false, GemsBurst},
    {"level_complete_01", false, LevelComplete},
    {"music_level_01", true, MusicLevel01},
    {"powerup_activate", false, PowerupActivate},
    {"powerup_pickup", false, PowerupPickup},
    {"reward_sparkle", false, RewardSparkle},
    {"roll_default", true, RollDefault},
    {"roll_grass", true, RollGrass},
    {"roll_sand", true, RollSand},
    {"roll_snow", true, RollSnow},
    {"rubber_stretch", true, RubberStretch},
    {"upgrade_complete", false, UpgradeComplete},
    {"water_splash", false, WaterSplash},
    {"whoosh_swing", false, WhooshSwing},
    {"wood_break", false, WoodBreak},
};

// The same noise for a clip on every run, different between clips.
std::uint32_t Seed(std::string_view name)
{
    std::uint32_t h = 2166136261u;
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

} // namespace

SynthesizedClips::SynthesizedClips(int sampleRate)
{
    const int rate = sampleRate > 0 ? sampleRate : 48000;
    for (const Recipe& recipe : Recipes) {
        Noise noise(Seed(recipe.name));
        AudioClip clip;
        clip.name = recipe.name;
        clip.sampleRate = rate;
        clip.loop = recipe.loop;
        clip.samples = recipe.make(rate, noise);
        clips.emplace(clip.name, std::move(clip));
    }
}

const AudioClip* SynthesizedClips::Find(std::string_view name) const
{
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : &it->second;
}

std::vector<std::string> SynthesizedClips::Names()
{
    std::vector<std::string> names;
    for (const Recipe& recipe : Recipes)
        names.emplace_back(recipe.name);
    return names;
}

std::size_t SynthesizedClips::Bytes() const
{
    std::size_t bytes = 0;
    for (const auto& [name, clip] : clips)
        bytes += clip.samples.size() * sizeof(float);
    return bytes;
}

} // namespace Platform::Desktop
