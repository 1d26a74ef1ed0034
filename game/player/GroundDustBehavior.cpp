/*
 * Creates the dust and debris emitters silent in Awake, then each LateUpdate finds the ground
 * surface and scales the matching emitters by speed. Rates authored in the prefabs are kept as the
 * maxima, since the live rates are overwritten every frame.
 */
#include "game/player/GroundDustBehavior.h"

#include <algorithm>

#include "game/player/IVehicleHost.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/render/ParticleSystem.h"

namespace Kestova {

void GroundDustBehavior::Awake()
{
    character = gameObject().GetComponent<IVehicleHost>();
    if (!dustPrefab)
        return;
    dust = MakeEffect(dustPrefab, maxRate);
    // Tick does nothing without the dust effect, so no debris is made either.
    if (!dust)
        return;
    for (SurfaceDust& entry : surfaces)
        if (entry.debrisPrefab)
            entry.debris = MakeEffect(entry.debrisPrefab, entry.debrisMaxRate);
}

Platform::ParticleSystem* GroundDustBehavior::MakeEffect(const Platform::Prefab& prefab, float& rate)
{
    Platform::GameObject* object = Platform::Instantiate(prefab, &transform());
    if (!object)
        return nullptr;
    object->transform().SetLocalPosition(Platform::Vector3(0.0f));
    auto* effect = object->GetComponentInChildren<Platform::ParticleSystem>(true);
    if (!effect)
        return nullptr;
    // The authored rate must be read before it is zeroed below; the caller keeps it as the full
    // rate.
    rate = effect->emissionRate;
    effect->startSizeMultiplier *= size;
    effect->shapeScale *= size;
    effect->emissionRate = 0.0f;
    return effect;
}

void GroundDustBehavior::LateUpdate()
{
    // Retried each frame until the host is found, in case it was not there in Awake.
    if (!character)
        character = gameObject().GetComponent<IVehicleHost>();
    if (character)
        Tick(*character);
}

void GroundDustBehavior::Tick(const IVehicleHost& player)
{
    if (!dust)
        return;
    const float speed = player.Speed();
    current = nullptr;
    if (player.State() == CharacterState::Launched && player.IsGrounded() && speed >= minSpeed) {
        const SurfaceType type = resolver.Resolve(surfaceDatabase.get(), player.GroundCollider(), player.GroundPoint());
        for (const SurfaceDust& entry : surfaces)
            if (entry.surfaceType == type) {
                // With duplicate entries for one surface, the first wins.
                current = &entry;
                break;
            }
    }
    // At 22.5 m/s with 45 for full dust the share is 0.5; the floor avoids dividing by zero.
    const float share = Platform::Mathf::Clamp01(speed / std::max(fullDustSpeed, 1e-3f));
    for (SurfaceDust& entry : surfaces)
        if (entry.debris)
            entry.debris->emissionRate = entry.debrisMaxRate * (&entry == current ? share : 0.0f);
    if (current) {
        dust->startColor = current->color;
        dust->emissionRate = maxRate * share * current->amount;
    } else {
        dust->emissionRate = 0.0f;
    }
}

} // namespace Kestova
