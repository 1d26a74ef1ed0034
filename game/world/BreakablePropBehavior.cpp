/*
 * Answers the controller's touch test and carries out the burst. Chunk activation lists the prop
 * with the controller, whose tick calls IsTouching and then Burst; ResetState undoes the burst. A
 * burst prop keeps its registration and merely stops being drawn, so after a reset it can be hit
 * again without registering anew.
 */
#include "game/world/BreakablePropBehavior.h"

#include <cmath>

#include "game/core/RunStateController.h"
#include "game/world/BreakablePropController.h"
#include "game/world/CourseEvents.h"
#include "game/world/ICoursePlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/services/HapticService.h"
#include "platform/services/ParticleService.h"
#include "platform/services/SoundService.h"

namespace Kestova {

using namespace Platform;

void BreakablePropBehavior::Awake() { renderers = gameObject().GetComponentsInChildren<Renderer>(true); }

// Leaves the cell list before the object goes, since the list holds raw pointers.
void BreakablePropBehavior::OnDestroy() { BreakablePropController::Unregister(this); }

void BreakablePropBehavior::OnChunkActivated() { BreakablePropController::Register(this); }

void BreakablePropBehavior::OnChunkDeactivated() { BreakablePropController::Unregister(this); }

Vector3 BreakablePropBehavior::CellPosition() const { return transform().position(); }

float BreakablePropBehavior::WorldRadius() const { return radius * transform().lossyScale().x; }

bool BreakablePropBehavior::IsTouching(Vector3 p, float characterRadius) const
{
    const Vector3 q = transform().position();
    const float r = WorldRadius();
    // The height limit works upwards alone: at radius 0.7 and scale 1, a player more than 1.05 m
    // above the base clears the prop.
    if (p.y - q.y > r * maxTouchHeight)
        return false;
    const float dx = p.x - q.x, dz = p.z - q.z;
    const float reach = r + characterRadius;
    return dx * dx + dz * dz < reach * reach;
}

void BreakablePropBehavior::Burst(ICoursePlayer& player)
{
    // Set before the knockback and the event, so code they run already sees the prop as burst.
    isBurst = true;
    for (Renderer* r : renderers)
        if (r)
            r->SetEnabled(false);
    player.ApplyKnockback(knockbackMultiplier);
    const Vector3 q = transform().position();
    const float r = WorldRadius();
    // An empty name means no particles. The scale follows the prop's diameter: radius 0.7 at scale
    // 1 gives 0.4 x 1.4 = 0.56.
    if (!particleName.empty())
        ParticleService::Play(particleName, q + Vector3(0.0f, r * 0.5f, 0.0f), particleScalePerMeter * 2.0f * r);
    HapticService::Play(HapticPreset::LightImpact);
    if (!soundName.empty())
        SoundService::PlaySound(soundName, 1.0f);
    RunStateController::MarkDirty(this);
    CourseEvent e;
    e.kind = CourseEventKind::PropBurst;
    e.position = q;
    CourseEvents::Raise(e);
}

void BreakablePropBehavior::ResetState()
{
    isBurst = false;
    for (Renderer* r : renderers)
        if (r)
            r->SetEnabled(true);
}

} // namespace Kestova
