#pragma once
// The sound service: one-shot clips by name, looping sounds behind a SoundHandle, music sources
// with volume fades, and a volume per audio type with a change notification. Clip names are the
// content contract ("button_sound", "coin_pickup", ...); unknown names are fine.
//
// This headless implementation plays nothing. It records what it was asked to do, so tests of
// game code can assert on it: volumes as the callers gave them (clamped to 0..1), not multiplied
// by the audio type's volume.
//
// One instance per process, made by its start-up module; the static operations reach it and do
// nothing (neutral result) when there is none. Music fades are stepped by the engine that was
// current when the service was made; without one, call Advance.
//
// A front end that really plays sound attaches a SoundSink (SetSink); the service then tells it
// what it records, unchanged in behaviour without one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Event.h"
#include "platform/math/MathTypes.h"
#include "platform/services/MusicSource.h"
#include "platform/services/RecordLog.h"

namespace Platform {

class Engine;

enum class AudioType { Music, Sound };

struct SoundRecord {
    std::string clip;
    float volume = 1.0f; // 0..1
    float pitch = 1.0f;
    bool looping = false;
    bool placed = false;          // heard from `position` (a placed loop), else unplaced
    Vector3 position{0.0f};       // world position while placed
    friend bool operator==(const SoundRecord&, const SoundRecord&) = default;
};

enum class MusicAction { Play, Stop };

// A music source starting or stopping playback.
struct MusicRecord {
    std::string source;
    std::string clip;
    MusicAction action = MusicAction::Play;
    friend bool operator==(const MusicRecord&, const MusicRecord&) = default;
};

// One playing music source as a sink sees it: the source's own volume, without the type volume.
struct MusicVoice {
    std::uint64_t source = 0; // the source's instance id
    std::string clip;
    float volume = 1.0f; // 0..1
    friend bool operator==(const MusicVoice&, const MusicVoice&) = default;
};

// What a front end that plays sound hears from the service; called on the game thread. Loop ids
// are unique in the process. The sink is process-wide: it follows whichever service exists.
class SoundSink {
public:
    virtual ~SoundSink() = default;
    virtual void SoundPlayed(const SoundRecord& sound) = 0;
    virtual void LoopStarted(std::uint64_t loop, const SoundRecord& sound) = 0;
    virtual void LoopChanged(std::uint64_t loop, float volume, float pitch) = 0;
    virtual void LoopStopped(std::uint64_t loop) = 0;
    // A placed loop moved (its start already carries the first position). A sink that places
    // voices overrides it; the others hear the loop unplaced.
    virtual void LoopMoved(std::uint64_t /*loop*/, Vector3 /*position*/) {}
    // Every music source that plays now (a fade-out included), in creation order: after each
    // step of the fades, and when the sink is attached or a service comes or goes.
    virtual void MusicChanged(const std::vector<MusicVoice>& playing) = 0;
    // Also once per type when the sink is attached and when a service is made.
    virtual void VolumeChanged(AudioType type, float volume) = 0;
};

// A looping sound. Cheap to copy; all copies control the same loop. Empty, stopped, or outliving
// its service, it does nothing and reads as not playing, volume 0, pitch 1, no clip.
class SoundHandle {
public:
    SoundHandle() = default;

    bool IsPlaying() const { return Live() != nullptr; }
    void Stop();
    void SetVolume(float volume); // clamped to 0..1
    void SetPitch(float pitch);
    // Places the loop at a world position (a loop started unplaced becomes placed).
    void SetPosition(Vector3 position);
    float Volume() const;
    float Pitch() const;
    bool IsPlaced() const;
    Vector3 Position() const; // zero when unplaced
    std::string Clip() const;

private:
    friend class SoundService;
    struct Loop;
    explicit SoundHandle(const std::shared_ptr<Loop>& state);
    // The loop while it still plays the start this handle was given (a stopped loop's state is
    // kept for the next start, under a new id).
    std::shared_ptr<Loop> Live() const;
    std::weak_ptr<Loop> loop;
    std::uint64_t id = 0;
};

class SoundService : private EngineSystem {
public:
    // Fade-in of a music source when it is activated or PlayMusic starts it.
    static constexpr float DefaultMusicFade = 0.3f; // s

    SoundService();
    ~SoundService() override;
    SoundService(const SoundService&) = delete;
    SoundService& operator=(const SoundService&) = delete;

    static SoundService* Instance();

    static void PlaySound(std::string_view clip, float volume = 1.0f, float pitch = 1.0f);
    static SoundHandle PlayLoop(std::string_view clip, float volume = 1.0f, float pitch = 1.0f);
    // A loop heard from a world position; move it with SoundHandle::SetPosition.
    static SoundHandle PlayLoopAt(std::string_view clip, Vector3 position, float volume = 1.0f, float pitch = 1.0f);

    // On the active music source. The clip already playing there is left alone, unless it is
    // fading out, in which case it fades back in. fadeSeconds 0 switches at once.
    static void PlayMusic(std::string_view clip, float fadeSeconds = DefaultMusicFade);
    // Fades the active source out, then stops it.
    static void StopMusic(float fadeSeconds = DefaultMusicFade);
    // The clip of the active source while it plays (also while it fades out), else empty.
    static std::string CurrentMusic();

    // Without a service: 1, so that code multiplying by it is unaffected.
    static float GetVolume(AudioType type);
    // Clamped to 0..1; raises volumeChanged when the value changes.
    static void SetVolume(AudioType type, float volume);

    // The service starts with one source, "[MUSIC SOURCE]", active and stopped. Activating another
    // source stops the previous one and starts the new one fading in from 0; activating the
    // active source only starts it when stopped. Destroying the active source makes the first
    // source active again (a fresh one if that was destroyed too).
    static MusicSource* ActiveMusicSource();
    static void SetActiveMusicSource(MusicSource* source, float fadeInSeconds = DefaultMusicFade);
    // A new source, stopped, volume 1, that lives as long as the service (or until destroyed).
    static MusicSource* CreateMusicSource(std::string name);

    Event<AudioType, float> volumeChanged;

    // One-shots and loop starts, oldest first.
    std::vector<SoundRecord> Played() const { return played.Snapshot(); }
    std::size_t PlayedCount() const { return played.Total(); }
    // The loops playing now, in the order they started.
    std::vector<SoundRecord> PlayingLoops() const;
    std::vector<MusicRecord> MusicLog() const { return music.Snapshot(); }
    // Forgets the records; nothing stops.
    void Clear();

    // Steps the music fades by unscaled seconds; the engine calls it once per frame.
    void Advance(float unscaledSeconds);

    // Null detaches. The sink must outlive its attachment; it is told the current state at once.
    static void SetSink(SoundSink* sink);
    static SoundSink* Sink();

private:
    friend class MusicSource;
    friend class SoundHandle;
    void FrameUpdate(float deltaTime, float unscaledDeltaTime) override;
    MusicSource& Active();
    void Forget(MusicSource& source);
    void StopLoop(const SoundHandle::Loop* loop);
    void TellSinkMusic() const;
    void TellSinkEverything() const;

    Engine* engine = nullptr;
    float volumes[2] = {1.0f, 1.0f}; // by AudioType
    RecordLog<SoundRecord> played;
    RecordLog<MusicRecord> music;
    std::vector<std::shared_ptr<SoundHandle::Loop>> loops;
    std::vector<std::shared_ptr<SoundHandle::Loop>> stoppedLoops; // reused by the next start
    std::shared_ptr<SoundHandle::Loop> StartLoop(std::string_view clip, float volume, float pitch, bool placed, Vector3 position);
    std::vector<std::shared_ptr<MusicSource>> sources;
    std::vector<std::shared_ptr<MusicSource>> stepping; // the per-frame snapshot's storage
    bool advancing = false;
    MusicSource* firstSource = nullptr;
    MusicSource* active = nullptr;
    std::uint64_t step = 0;
};

} // namespace Platform
