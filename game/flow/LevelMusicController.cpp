/*
 * Changes music in two steps that share one static state. Play stores the wanted clip and fades
 * the active source to silence; OnFadedOut then reads the stored clip, chooses the general or the
 * level source and fades it in.
 */
#include "game/flow/LevelMusicController.h"

#include "platform/core/Object.h"
#include "platform/services/MusicSource.h"
#include "platform/services/SoundService.h"

namespace Kestova {

using namespace Platform;

namespace {

// Handles, so a sound service made again (a new process in tests) starts from scratch.
struct MusicState {
    Ref<MusicSource> globalSource;
    Ref<MusicSource> levelSource;
    std::string targetClip;
};

MusicState& State()
{
    static MusicState state;
    return state;
}

void OnFadedOut()
{
    MusicState& s = State();
    if (s.targetClip.empty()) {
        if (MusicSource* global = s.globalSource.Get())
            SoundService::SetActiveMusicSource(global, LevelMusicController::FadeInDuration);
        return;
    }
    // Made when first needed, and made again if the handle has gone empty.
    if (!s.levelSource)
        s.levelSource = SoundService::CreateMusicSource(LevelMusicController::LevelSourceName);
    MusicSource* level = s.levelSource.Get();
    if (!level)
        return;
    level->SetClip(s.targetClip);
    if (SoundService::ActiveMusicSource() != level) {
        SoundService::SetActiveMusicSource(level, LevelMusicController::FadeInDuration);
        return;
    }
    // When one level clip follows another the source is already active, so it is restarted and
    // faded up here.
    level->Play();
    level->FadeVolume(1.0f, LevelMusicController::FadeInDuration);
}

} // namespace

void LevelMusicController::Play(const std::string& clip)
{
    MusicSource* active = SoundService::ActiveMusicSource();
    if (!active)
        return;
    MusicState& s = State();
    if (!s.globalSource)
        s.globalSource = active;
    // General music counts as the empty clip, so an empty request while it plays changes nothing.
    const std::string playing = active == s.globalSource.Get() ? std::string() : active->Clip();
    if (clip == playing)
        return;
    s.targetClip = clip;
    active->FadeVolume(0.0f, FadeOutDuration, OnFadedOut);
}

} // namespace Kestova
