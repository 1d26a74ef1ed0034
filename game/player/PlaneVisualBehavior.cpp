/*
 * Drives the wing trails: emission follows the player's launched state every frame, while their
 * look is blended between normal and boosted values by a smoothed boost share. Changes to the
 * boost reach the trails through Apply.
 */
#include "game/player/PlaneVisualBehavior.h"

#include "game/player/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/TrailRenderer.h"

namespace Kestova {

void PlaneVisualBehavior::Awake()
{
    owner = gameObject().GetComponentInParent<PlayerController>();
    Apply();
}

void PlaneVisualBehavior::LateUpdate()
{
    const PlayerController* player = owner.Get();
    const bool emit = player && player->State() == CharacterState::Launched;
    for (Platform::TrailRenderer* trail : wingTrails)
        if (trail)
            trail->emitting = emit;
}

void PlaneVisualBehavior::SetBoost(float share)
{
    // Moves part of the way to the target by elapsed time, so the trails fade in and out instead
    // of jumping.
    boost += (share - boost) * Platform::Mathf::SmoothingShare(boostSharpness, Platform::Time::deltaTime());
    Apply();
}

void PlaneVisualBehavior::ClearTrails()
{
    boost = 0.0f;
    Apply();
    for (Platform::TrailRenderer* trail : wingTrails)
        if (trail)
            trail->Clear();
}

void PlaneVisualBehavior::Apply()
{
    const float b = Platform::Mathf::Clamp01(boost);
    for (Platform::TrailRenderer* trail : wingTrails) {
        if (!trail)
            continue;
        // With the default values, a boost of 0.5 gives a time of 0.65 s, a width of 0.175 and a
        // start alpha of 0.575.
        trail->time = time + (boostTime - time) * b;
        trail->widthMultiplier = width * (1.0f + (boostWidthMultiplier - 1.0f) * b);
        trail->startColor = {1.0f, 1.0f, 1.0f, alpha + b * (boostAlpha - alpha)};
        trail->endColor = {1.0f, 1.0f, 1.0f, 0.0f};
    }
}

} // namespace Kestova
