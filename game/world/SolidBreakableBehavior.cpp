/*
 * Lets an obstacle shatter once per run: TryBreak weighs the player's impact speed against the
 * threshold, and on a break hides the renderers and disables the colliders that Awake gathered,
 * slows the player, plays the effects and raises an event. The broken flag keeps all that from
 * happening twice until ResetState clears it.
 */
#include "game/world/SolidBreakableBehavior.h"

#include <algorithm>

#include "game/core/RunStateController.h"
#include "game/world/CourseEvents.h"
#include "game/world/ICoursePlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/services/HapticService.h"
#include "platform/services/ParticleService.h"
#include "platform/services/SoundService.h"

namespace Kestova {

using namespace Platform;

void SolidBreakableBehavior::Awake()
{
    renderers = gameObject().GetComponentsInChildren<Renderer>(true);
    colliders = gameObject().GetComponentsInChildren<Collider>(true);
}

bool SolidBreakableBehavior::TryBreak(ICoursePlayer& player)
{
    // Another collider of the player may report the same impact in the step it broke.
    if (broken)
        return true;
    // The whole velocity counts, not just the part into the obstacle, so a glancing hit at 20 m/s
    // breaks it at the default threshold.
    const float impactSpeed = glm::length(player.PreStepVelocity());
    if (impactSpeed < minBreakSpeed)
        return false;
    broken = true;
    Vector3 at = transform().position();
    // Without a first renderer the effect plays at the transform with scale 0. Otherwise the wider
    // horizontal side sets it: a 4 by 1 m wall at 0.5 per metre gives 2.
    float scale = 0.0f;
    if (!renderers.empty() && renderers.front()) {
        const Bounds b = renderers.front()->bounds();
        at = b.center;
        scale = std::max(b.size().x, b.size().z) * particleScalePerMeter;
    }
    for (Renderer* r : renderers)
        if (r)
            r->SetEnabled(false);
    for (Collider* c : colliders)
        if (c)
            c->SetEnabled(false);
    // Passes the share kept, not the share lost: a speedLoss of 0.75 gives 0.25.
    player.BreakThrough(1.0f - speedLoss);
    if (!particleName.empty())
        ParticleService::Play(particleName, at, scale);
    HapticService::Play(HapticPreset::HeavyImpact);
    if (!soundName.empty())
        SoundService::PlaySound(soundName, 1.0f);
    RunStateController::MarkDirty(this);
    CourseEvent e;
    e.kind = CourseEventKind::PropBreakThrough;
    e.position = at;
    e.value = impactSpeed;
    CourseEvents::Raise(e);
    return true;
}

void SolidBreakableBehavior::ResetState()
{
    broken = false;
    for (Renderer* r : renderers)
        if (r)
            r->SetEnabled(true);
    for (Collider* c : colliders)
        if (c)
            c->SetEnabled(true);
}

} // namespace Kestova
