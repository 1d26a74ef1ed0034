/*
 * Keeps the state of one-shot sounds, loops and music, logs sound requests and passes changes to
 * an attached sink. The static calls work on the current instance, while a SoundHandle reaches its
 * loop through a weak pointer and an id. Loop states move between a playing list and a list kept
 * for reuse. Music goes through the active source, and Advance steps the fades of the sources
 * before the sink hears the resulting music. The sink pointer and the loop id counter belong to
 * the process, so they carry over from one service to the next.
 */
#include "platform/services/SoundService.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace Platform {

// State shared by the copies of a handle. The service owns it through loops or stoppedLoops, and
// the handles refer to it weakly. The id names one start rather than the object, because a reused
// state gets a new id.
struct SoundHandle::Loop {
    SoundRecord record;
    SoundService* owner = nullptr;
    std::uint64_t id = 0;
    bool playing = false;
};

namespace {

SoundService* instance = nullptr;
SoundSink* sink = nullptr;
// Kept outside the service so that loops of successive services don't share an id towards the
// sink.
std::uint64_t lastLoopId = 0;

// Empty names and non-finite numbers are caller mistakes worth a message; the sound is skipped.
bool CheckSound(std::string_view what, std::string_view clip, float volume, float pitch)
{
    if (clip.empty()) {
        Debug::LogWarning(std::string(what) + ": a clip name is needed; nothing played.");
        return false;
    }
    if (!std::isfinite(volume) || !std::isfinite(pitch)) {
        Debug::LogWarning(std::string(what) + " '" + std::string(clip) + "': volume and pitch must be finite numbers; nothing played.");
        return false;
    }
    return true;
}

// Used for the source made at construction and for a replacement made by Active.
constexpr const char* FirstSourceName = "[MUSIC SOURCE]";

} // namespace

// ---- SoundHandle -----------------------------------------------------------------------------

SoundHandle::SoundHandle(const std::shared_ptr<Loop>& state) : loop(state), id(state->id) {}

std::shared_ptr<SoundHandle::Loop> SoundHandle::Live() const
{
    auto state = loop.lock();
    // The id test matters after reuse: a handle given id 7 reads as stopped once the same state
    // plays again as id 8, and so can't change the new loop.
    return state && state->playing && state->id == id ? state : nullptr;
}

void SoundHandle::Stop()
{
    // StopLoop marks the shared state as not playing, so copies of this handle go dead too. The
    // local pointer keeps the state alive during the call.
    if (auto state = Live())
        state->owner->StopLoop(state.get());
    loop.reset();
}

void SoundHandle::SetVolume(float volume)
{
    auto state = Live();
    if (!state)
        return;
    if (!std::isfinite(volume)) {
        Debug::LogWarning("Looping sound '" + state->record.clip + "': the volume must be a finite number; left unchanged.");
        return;
    }
    // A volume of 1.5 is stored as 1. This changes the live loop and PlayingLoops, while the entry
    // in the played log keeps the volume from the start.
    state->record.volume = std::clamp(volume, 0.0f, 1.0f);
    if (sink)
        sink->LoopChanged(state->id, state->record.volume, state->record.pitch);
}

void SoundHandle::SetPitch(float pitch)
{
    auto state = Live();
    if (!state)
        return;
    if (!std::isfinite(pitch)) {
        Debug::LogWarning("Looping sound '" + state->record.clip + "': the pitch must be a finite number; left unchanged.");
        return;
    }
    state->record.pitch = pitch;
    if (sink)
        sink->LoopChanged(state->id, state->record.volume, state->record.pitch);
}

void SoundHandle::SetPosition(Vector3 position)
{
    auto state = Live();
    if (!state)
        return;
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
        Debug::LogWarning("Looping sound '" + state->record.clip + "': the position must be finite; left unchanged.");
        return;
    }
    // Setting placed here also turns a loop started by PlayLoop into a placed one.
    state->record.placed = true;
    state->record.position = position;
    if (sink)
        sink->LoopMoved(state->id, position);
}

bool SoundHandle::IsPlaced() const
{
    auto state = Live();
    return state && state->record.placed;
}

Vector3 SoundHandle::Position() const
{
    auto state = Live();
    return state ? state->record.position : Vector3(0.0f);
}

float SoundHandle::Volume() const
{
    auto state = Live();
    return state ? state->record.volume : 0.0f;
}

float SoundHandle::Pitch() const
{
    auto state = Live();
    return state ? state->record.pitch : 1.0f;
}

std::string SoundHandle::Clip() const
{
    auto state = Live();
    return state ? state->record.clip : std::string();
}

// ---- SoundService ----------------------------------------------------------------------------

SoundService::SoundService()
{
    if (instance)
        Debug::LogWarning("A second SoundService was made; the newer one takes over.");
    instance = this;
    // The first source is registered before the engine can step this service, and active and
    // firstSource are raw pointers into what sources owns.
    auto first = std::make_shared<MusicSource>(FirstSourceName, *this);
    firstSource = active = first.get();
    sources.push_back(std::move(first));
    engine = Engine::Current();
    if (engine)
        engine->AddSystem(this);
    // A sink attached before this service existed learns the starting state now: both volumes at
    // 1, no loops and no playing music.
    if (sink)
        TellSinkEverything();
}

SoundService::~SoundService()
{
    // An engine that has gone away first has no list to leave.
    if (engine && Engine::Current() == engine)
        engine->RemoveSystem(this);
    for (auto& source : sources)
        source->Detach();
    // Loops are reported one by one even when a newer service has taken over, which can't stop its
    // loops because ids are unique in the process.
    if (sink)
        for (const auto& loop : loops)
            sink->LoopStopped(loop->id);
    // The empty music list is sent only by the service still registered. Otherwise it would
    // silence the music of the newer one.
    if (instance == this) {
        instance = nullptr;
        if (sink)
            sink->MusicChanged({});
    }
}

SoundService* SoundService::Instance() { return instance; }

void SoundService::PlaySound(std::string_view clip, float volume, float pitch)
{
    // The instance is tested first, so without a service even a bad clip name gives no warning.
    if (!instance || !CheckSound("PlaySound", clip, volume, pitch))
        return;
    // Filled in place: the slot's clip text keeps its storage.
    SoundRecord& record = instance->played.Next();
    record.clip.assign(clip);
    // The slot may still hold an older sound, for instance a placed loop, so this and the
    // following lines must set every field.
    record.volume = std::clamp(volume, 0.0f, 1.0f);
    record.pitch = pitch;
    record.looping = false;
    record.placed = false;
    record.position = Vector3(0.0f);
    if (sink)
        sink->SoundPlayed(record);
}

SoundHandle SoundService::PlayLoop(std::string_view clip, float volume, float pitch)
{
    if (!instance || !CheckSound("PlayLoop", clip, volume, pitch))
        return {};
    // The handle keeps only a weak pointer. The loop goes on playing after the handle is dropped,
    // since the service's list owns it.
    return SoundHandle(instance->StartLoop(clip, volume, pitch, false, Vector3(0.0f)));
}

SoundHandle SoundService::PlayLoopAt(std::string_view clip, Vector3 position, float volume, float pitch)
{
    if (!instance || !CheckSound("PlayLoopAt", clip, volume, pitch))
        return {};
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
        Debug::LogWarning("PlayLoopAt '" + std::string(clip) + "': the position must be finite; nothing played.");
        return {};
    }
    return SoundHandle(instance->StartLoop(clip, volume, pitch, true, position));
}

std::shared_ptr<SoundHandle::Loop> SoundService::StartLoop(std::string_view clip, float volume, float pitch, bool placed, Vector3 position)
{
    // A stopped loop's state is filled in place (its clip text keeps its storage): a car that
    // lands again and again starts its rolling sound without allocating.
    std::shared_ptr<SoundHandle::Loop> loop;
    // Takes the most recently stopped state. Old handles may still point to it, and the new id
    // given below is what cuts them off.
    if (!stoppedLoops.empty()) {
        loop = std::move(stoppedLoops.back());
        stoppedLoops.pop_back();
    } else {
        loop = std::make_shared<SoundHandle::Loop>();
    }
    SoundRecord& r = loop->record;
    r.clip.assign(clip);
    r.volume = std::clamp(volume, 0.0f, 1.0f);
    r.pitch = pitch;
    r.looping = true;
    r.placed = placed;
    r.position = position;
    loop->owner = this;
    // Incremented before use, so the first loop gets 1 and 0 stays free for empty handles.
    loop->id = ++lastLoopId;
    loop->playing = true;
    // The log takes a copy, so later changes through the handle don't rewrite what was asked for
    // at the start.
    played.Add(r);
    loops.push_back(loop);
    if (sink)
        sink->LoopStarted(loop->id, r);
    return loop;
}

void SoundService::StopLoop(const SoundHandle::Loop* loop)
{
    const std::uint64_t id = loop->id;
    const auto it = std::find_if(loops.begin(), loops.end(), [&](const auto& l) { return l.get() == loop; });
    // A loop that isn't in the playing list is left alone, so it can't enter stoppedLoops and the
    // sink hears nothing.
    if (it == loops.end())
        return;
    (*it)->playing = false;
    // The move leaves an empty pointer in the list, which the erase then removes. Erasing in place
    // keeps the remaining loops in the order they started.
    stoppedLoops.push_back(std::move(*it));
    loops.erase(it);
    if (sink)
        sink->LoopStopped(id);
}

std::vector<SoundRecord> SoundService::PlayingLoops() const
{
    std::vector<SoundRecord> out;
    out.reserve(loops.size());
    for (const auto& loop : loops)
        out.push_back(loop->record);
    return out;
}

void SoundService::Clear()
{
    // Loops, sources and volumes are untouched, so PlayingLoops still reports a loop whose start
    // record is gone.
    played.Clear();
    music.Clear();
}

// ---- Music -----------------------------------------------------------------------------------

MusicSource& SoundService::Active()
{
    // Forget nulls active when that source goes away. The next call then falls back to the first
    // source, or makes a new one if that is gone as well, so callers get a usable reference.
    if (active)
        return *active;
    if (!firstSource) {
        auto first = std::make_shared<MusicSource>(FirstSourceName, *this);
        firstSource = first.get();
        sources.push_back(std::move(first));
    }
    active = firstSource;
    return *active;
}

void SoundService::PlayMusic(std::string_view clip, float fadeSeconds)
{
    if (!instance)
        return;
    if (clip.empty()) {
        Debug::LogWarning("PlayMusic: a clip name is needed; the music is unchanged.");
        return;
    }
    MusicSource& source = instance->Active();
    // Asking again for the clip that already plays doesn't restart it. During a fade to 0 it turns
    // the fade round towards 1, and a fade to another volume is left to finish.
    if (source.IsPlaying() && source.Clip() == clip) {
        // A fade towards silence is a StopMusic on its way: bring the music back instead.
        if (source.IsFading() && source.fadeTo == 0.0f)
            source.FadeVolume(1.0f, fadeSeconds);
        return;
    }
    source.SetClip(std::string(clip));
    // The volume is set before Play so that a fade-in starts from silence. With fadeSeconds 0 the
    // source starts at full volume and no fade follows.
    source.SetVolume(fadeSeconds > 0.0f ? 0.0f : 1.0f);
    source.Play();
    if (fadeSeconds > 0.0f)
        source.FadeVolume(1.0f, fadeSeconds);
}

void SoundService::StopMusic(float fadeSeconds)
{
    if (!instance)
        return;
    MusicSource& source = instance->Active();
    // A stopped source gets no fade, and so no pending stop that could hit music started later.
    if (!source.IsPlaying())
        return;
    // The source may be destroyed before the fade ends. The callback therefore holds a Ref and
    // looks the source up again instead of keeping a raw pointer.
    Ref<MusicSource> ref(&source);
    source.FadeVolume(0.0f, fadeSeconds, [ref] {
        if (MusicSource* s = ref.Get())
            s->Stop();
    });
}

std::string SoundService::CurrentMusic()
{
    if (!instance)
        return {};
    MusicSource& source = instance->Active();
    return source.IsPlaying() ? source.Clip() : std::string();
}

MusicSource* SoundService::ActiveMusicSource()
{
    return instance ? &instance->Active() : nullptr;
}

void SoundService::SetActiveMusicSource(MusicSource* source, float fadeInSeconds)
{
    if (!instance)
        return;
    // The null test comes first because the other two read the source. The owner test keeps active
    // pointing at a source in this service's own list.
    if (!source || source->IsDestroyed() || source->owner != instance) {
        Debug::LogWarning("SetActiveMusicSource: the source is missing, destroyed or made by another sound service; the active source is unchanged.");
        return;
    }
    MusicSource& previous = instance->Active();
    // Activating the source that is already active and playing changes nothing, so its volume and
    // any running fade stay as they are.
    if (&previous == source && source->IsPlaying())
        return;
    if (&previous != source) {
        // Whatever the old source still had planned (its fade may be the one calling us) is over.
        previous.KillFade();
        previous.Stop();
        instance->active = source;
    }
    // Reached for a new source, even one already playing, and for the active source when stopped.
    // Both begin at 0 with a fade, or at 1 without.
    source->SetVolume(fadeInSeconds > 0.0f ? 0.0f : 1.0f);
    source->Play();
    if (fadeInSeconds > 0.0f)
        source->FadeVolume(1.0f, fadeInSeconds);
}

MusicSource* SoundService::CreateMusicSource(std::string name)
{
    if (!instance)
        return nullptr;
    auto source = std::make_shared<MusicSource>(std::move(name), *instance);
    // The raw pointer is taken before the shared one is moved into the list, which leaves source
    // empty.
    MusicSource* raw = source.get();
    instance->sources.push_back(std::move(source));
    return raw;
}

void SoundService::Forget(MusicSource& source)
{
    // Both raw pointers are cleared before the owner is dropped, so neither can dangle. Active
    // picks a replacement when it is next asked.
    if (active == &source)
        active = nullptr;
    if (firstSource == &source)
        firstSource = nullptr;
    // If this happens during Advance, the snapshot still holds the source, so the object outlives
    // the step that is running.
    std::erase_if(sources, [&](const auto& s) { return s.get() == &source; });
}

void SoundService::Advance(float unscaledSeconds)
{
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(unscaledSeconds > 0.0f))
        return;
    // Last, so that the sink hears the fades and whatever their callbacks started.
    struct TellSink {
        const SoundService& s;
        // Runs on each way out of Advance. In a nested call advancing is still true, so nothing is
        // sent and the outer call reports once at its end.
        ~TellSink()
        {
            if (sink && !s.advancing)
                s.TellSinkMusic();
        }
    } tellSink{*this};
    // Each call gets its own step number, which is handed to every source stepped in it.
    ++step;
    // A snapshot: fade callbacks may create or destroy sources. The snapshot's storage is kept
    // between frames (a nested call, which nothing makes today, takes a copy of its own).
    if (advancing) {
        // A nested call can't use stepping, because the outer loop is still walking through it.
        auto snapshot = sources;
        for (auto& source : snapshot)
            if (!source->IsDestroyed())
                source->Step(unscaledSeconds, step);
        return;
    }
    struct Guard {
        SoundService& s;
        // This guard is declared after tellSink and so is destroyed first: advancing is false
        // again by the time tellSink tests it. It also resets the flag when a callback throws.
        ~Guard()
        {
            // Drops the extra ownership of the sources but keeps the vector's capacity for the
            // next frame.
            s.stepping.clear();
            s.advancing = false;
        }
    } guard{*this};
    advancing = true;
    stepping.assign(sources.begin(), sources.end());
    for (auto& source : stepping)
        if (!source->IsDestroyed())
            source->Step(unscaledSeconds, step);
}

// The scaled time is ignored, so slowing or pausing game time doesn't slow the fades.
void SoundService::FrameUpdate(float, float unscaledDeltaTime) { Advance(unscaledDeltaTime); }

// ---- Sink -----------------------------------------------------------------------------------

void SoundService::SetSink(SoundSink* value)
{
    // Without a service the pointer is just stored, and the next service's constructor sends the
    // state.
    sink = value;
    if (sink && instance)
        instance->TellSinkEverything();
}

SoundSink* SoundService::Sink() { return sink; }

void SoundService::TellSinkMusic() const
{
    // A service that was replaced stays silent here, so its sources don't overwrite the newer
    // service's music at the sink.
    if (instance != this)
        return;
    std::vector<MusicVoice> playing;
    // A source that is playing at volume 0 is still listed, as at the start of a fade-in. The
    // callers make sure a sink is attached.
    for (const auto& source : sources)
        if (source->IsPlaying() && !source->IsDestroyed() && !source->Clip().empty())
            playing.push_back({source->GetInstanceId(), source->Clip(), source->Volume()});
    sink->MusicChanged(playing);
}

void SoundService::TellSinkEverything() const
{
    if (instance != this)
        return;
    // Volumes go first, so the sink knows them before it hears of loops and music. Running loops
    // are announced as starts with their present volume, pitch and position.
    sink->VolumeChanged(AudioType::Music, volumes[static_cast<int>(AudioType::Music)]);
    sink->VolumeChanged(AudioType::Sound, volumes[static_cast<int>(AudioType::Sound)]);
    for (const auto& loop : loops)
        sink->LoopStarted(loop->id, loop->record);
    TellSinkMusic();
}

// ---- Volumes ---------------------------------------------------------------------------------

float SoundService::GetVolume(AudioType type)
{
    return instance ? instance->volumes[static_cast<int>(type)] : 1.0f;
}

void SoundService::SetVolume(AudioType type, float volume)
{
    if (!instance)
        return;
    if (!std::isfinite(volume)) {
        Debug::LogWarning("SoundService::SetVolume: the volume must be a finite number; left unchanged.");
        return;
    }
    volume = std::clamp(volume, 0.0f, 1.0f);
    float& current = instance->volumes[static_cast<int>(type)];
    // Compared after clamping: with the volume at 1, a request for 1.5 becomes 1 and raises
    // neither a sink call nor the event.
    if (current == volume)
        return;
    // Stored before anyone is told, so a handler that calls GetVolume reads the new value.
    current = volume;
    if (sink)
        sink->VolumeChanged(type, volume);
    // An exception that leaves the event is logged here and doesn't reach the caller of SetVolume.
    // The new volume stays in force.
    try {
        instance->volumeChanged.Invoke(type, volume);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in a volume-changed handler: ") + e.what());
    } catch (...) {
        Debug::LogError("Exception in a volume-changed handler");
    }
}

} // namespace Platform
