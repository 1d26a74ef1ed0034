/*
 * Runs one surface loop per player from Update, through Tick. On the ground, launched and fast
 * enough, Tick lets UpdateLoop pick the clip and sets a target volume; otherwise the target is 0
 * and the last loop fades out. The volume belongs to the controller rather than the loop, so it
 * carries over when the clip changes.
 */
#include "game/player/SurfaceAudioController.h"

#include <algorithm>
#include <cmath>

#include "game/player/IVehicleHost.h"
#include "game/world/SurfaceDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace Kestova {

void SurfaceAudioController::Awake() { character = gameObject().GetComponent<IVehicleHost>(); }

void SurfaceAudioController::Update()
{
    if (!character)
        character = gameObject().GetComponent<IVehicleHost>();
    if (character)
        Tick(*character, Platform::Time::deltaTime());
}

void SurfaceAudioController::OnDisable()
{
    activeLoop.Stop();
    hasLoop = false;
    volume = 0.0f;
}

void SurfaceAudioController::UpdateLoop(const IVehicleHost& player)
{
    const SurfaceType type = resolver.Resolve(surfaceDatabase.get(), player.GroundCollider(), player.GroundPoint());
    // A loop that has stopped by itself is started again, even on the same surface.
    if (type == currentSurfaceType && hasLoop && activeLoop.IsPlaying())
        return;
    activeLoop.Stop();
    hasLoop = false;
    currentSurfaceType = type;
    const std::string* clip = surfaceDatabase->GetLoopClip(type);
    if (clip && !clip->empty()) {
        // Starts silent; Tick sets the real volume, pitch and position in the same call.
        activeLoop = Platform::SoundService::PlayLoopAt(*clip, player.BodyTransform().position(), 0.0f, 1.0f);
        hasLoop = activeLoop.IsPlaying();
    }
}

void SurfaceAudioController::Tick(const IVehicleHost& player, float deltaTime)
{
    if (!surfaceDatabase)
        return;
    const float speed = player.Speed();
    const bool grounded = player.IsGrounded();
    float target = 0.0f;
    if (player.State() == CharacterState::Launched && grounded && speed >= minSpeed) {
        UpdateLoop(player);
        // With fullVolumeSpeed at 25, a speed of 10 m/s gives 0.4. The lower bound on the divisor
        // guards against a setting of 0.
        target = Platform::Mathf::Clamp01(speed / std::max(fullVolumeSpeed, 1e-3f));
    }
    if (hasLoop && activeLoop.IsPlaying()) {
        const float rate = grounded ? fadeSpeed : airFadeSpeed;
        // At a fadeSpeed of 4, a frame of 0.02 s moves the volume by at most 0.08. Negative rates
        // or times count as 0.
        const float maxDelta = std::max(rate, 0.0f) * std::max(deltaTime, 0.0f);
        volume = target > volume ? std::min(volume + maxDelta, target) : std::max(volume - maxDelta, target);
        if (volume <= 0.0f) {
            activeLoop.Stop();
            hasLoop = false;
            volume = 0.0f;
        } else {
            // The sound bus volume is applied where the loop is heard (the mixer), not here.
            activeLoop.SetVolume(volume);
            const float share = Platform::Mathf::Clamp01(speed / std::max(fullVolumeSpeed, 1e-3f));
            activeLoop.SetPitch(minPitch + (maxPitch - minPitch) * share);
            activeLoop.SetPosition(player.BodyTransform().position());
        }
    } else {
        hasLoop = false;
        volume = 0.0f;
    }
}

} // namespace Kestova
