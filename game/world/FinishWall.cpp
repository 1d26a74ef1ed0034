/*
 * Detects the player passing the finish and animates the hole that opens there. Sample keeps the
 * last signed distance to the trigger plane and looks for a change from negative to non-negative;
 * a crossing within the wall's rectangle goes to Cross. Cross latches isCrossed, then starts a
 * tween that feeds elapsed seconds through SetElapsed and RadiusAt into the property block. Awake
 * must run first, since it finds the renderer and places the wall.
 */
#include "game/world/FinishWall.h"

#include <algorithm>
#include <cmath>

#include "game/world/CourseEvents.h"
#include "game/world/ICoursePlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenService.h"

namespace Kestova {

using namespace Platform;

void FinishWall::Awake()
{
    meshRenderer = gameObject().GetComponent<MeshRenderer>();
    PlaceOnGround();
    propertyBlock.SetFloat(RadiusProperty, -1.0f);
    if (meshRenderer)
        meshRenderer->SetPropertyBlock(propertyBlock);
}

// Casts down from 1000 m above the wall; on a miss the authored height stays. With ground at 5,
// sink 10 and height 120, the centre lands at 5 - 10 + 60 = 55, so the lower edge is at -5.
void FinishWall::PlaceOnGround()
{
    Vector3 p = transform().position();
    RaycastHit hit;
    if (Physics::Raycast(p + Vector3(0.0f, 1000.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit, Mathf::Infinity, groundMask,
                         QueryTriggerInteraction::Ignore))
        p.y = hit.point.y - sink + size.y * 0.5f;
    transform().SetPosition(p);
    transform().SetLocalScale({size.x, size.y, 1.0f});
}

void FinishWall::OnDestroy() { dissolveTweenCase.Kill(); }

void FinishWall::FixedUpdate()
{
    if (!isCrossed)
        Sample(ICoursePlayer::Current());
}

void FinishWall::Sample(ICoursePlayer* player)
{
    if (isCrossed)
        return;
    if (!player || !player->IsLaunched()) {
        // Forgetting the old sample keeps a later launch from being joined to a stale position and
        // read as a crossing.
        hasPrevious = false;
        return;
    }
    const Vector3 wallPosition = transform().position();
    const Vector3 forward = transform().forward();
    const Vector3 position = player->CoursePosition();
    // Negative before the trigger plane, zero on it, which is triggerOffset short of the wall.
    const float side = glm::dot(position - wallPosition, forward) + triggerOffset;
    if (hasPrevious && side >= 0.0f && previousSide < 0.0f) {
        // The signs differ here, so the divisor is never zero. Going from -2 to 6 gives t = -2 /
        // -8 = 0.25.
        const float t = Mathf::Clamp01(previousSide / (previousSide - side));
        // The last term carries the point from the trigger plane onto the wall's own plane.
        const Vector3 point = previousPosition + (position - previousPosition) * t + forward * triggerOffset;
        // On the wall: within its width and height, measured in its own plane.
        const Vector3 local = point - wallPosition;
        const float x = glm::dot(local, transform().right()) / size.x;
        const float y = glm::dot(local, transform().up()) / size.y;
        if (std::fabs(x) <= 0.5f && std::fabs(y) <= 0.5f) {
            previousSide = side;
            previousPosition = position;
            hasPrevious = true;
            Cross(*player, point);
            return;
        }
    }
    // A crossing outside the rectangle also ends here, so the player must get back before the
    // plane to be tested again.
    previousSide = side;
    previousPosition = position;
    hasPrevious = true;
}

void FinishWall::Cross(ICoursePlayer& player, Vector3 point)
{
    // Set before the event and the player call, so a nested Sample returns at once.
    isCrossed = true;
    const Vector3 c = transform().position();
    const Vector3 r = transform().right() * (size.x * 0.5f);
    const Vector3 u = transform().up() * (size.y * 0.5f);
    float farthest = 0.0f;
    for (const Vector3 corner : {c + r + u, c + r - u, c - r + u, c - r - u})
        farthest = std::max(farthest, glm::length(corner - point));
    maxRadius = 1.3f * farthest;
    propertyBlock.SetVector(CenterProperty, Vector4(point, 0.0f));
    propertyBlock.SetFloat(RadiusProperty, 0.0f);
    if (meshRenderer)
        meshRenderer->SetPropertyBlock(propertyBlock);
    // The tween's range equals its duration and its ease is linear, so its value is the seconds
    // since the crossing.
    const float total = dissolveDuration + clearDuration;
    Ref<FinishWall> self(this);
    dissolveTweenCase = TweenService::DoFloat(0.0f, total, total, [self](float s) {
                            if (FinishWall* wall = self.Get())
                                wall->SetElapsed(s);
                        }).SetEase(Ease::Linear);
    CourseEvent e;
    e.kind = CourseEventKind::FinishCrossed;
    e.position = point;
    CourseEvents::Raise(e);
    player.ReachFinish(point);
}

float FinishWall::RadiusAt(float s) const
{
    const float burst = Evaluate(burstEasing, Mathf::Clamp01(burstDuration > 0.0f ? s / burstDuration : 1.0f)) * burstRadius;
    const float k = (revealRadius - burstRadius) / dissolveDuration;
    float grow;
    if (s <= dissolveDuration) {
        grow = k * s;
    } else {
        const float u = std::min(s - dissolveDuration, clearDuration);
        // Solves k * T + a * T² / 2 = maxRadius - revealRadius, with T the clear time. Growth
        // starts at speed k, so there is no jump in speed, and the radius reaches maxRadius at the
        // end if the burst is over by then.
        const float a = 2.0f * (std::max(maxRadius - revealRadius, 0.0f) - k * clearDuration) / (clearDuration * clearDuration);
        grow = (revealRadius - burstRadius) + k * u + a * u * u * 0.5f;
    }
    return burst + grow;
}

void FinishWall::SetElapsed(float s)
{
    propertyBlock.SetFloat(RadiusProperty, RadiusAt(s));
    if (meshRenderer)
        meshRenderer->SetPropertyBlock(propertyBlock);
}

} // namespace Kestova
