/*
 * Drives the shield, flames and loop sound from the calls made through the booster visual
 * interface. The shield is one object that is shown, hidden and re-seated, while flames are made
 * anew for each start. Flames that are stopped move from boostFires to stoppedFlames, where Update
 * destroys them once their time is up. A change of the character's visual runs the same placing
 * code again for whatever is on.
 */
#include "game/boosters/BoosterVisualBehavior.h"

#include "game/player/PlayerController.h"
#include "game/player/VehicleVisualBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Bounds.h"
#include "platform/math/QuaternionMath.h"
#include "platform/render/ParticleSystem.h"

namespace Kestova {

using namespace Platform;

void BoosterVisualBehavior::Awake()
{
    character = GetComponent<PlayerController>();
    if (character)
        character->OnVisualChanged.Add(this, &BoosterVisualBehavior::OnVisualChanged);
    boostFires.reserve(4);
    stoppedFlames.reserve(8);
}

void BoosterVisualBehavior::OnDestroy() { StopBoostLoop(); }

void BoosterVisualBehavior::Update()
{
    if (stoppedFlames.empty())
        return;
    const float now = Time::time();
    std::size_t kept = 0;
    // Compacts the list in place, keeping order: flames already gone or due are skipped and the
    // rest slide down. A flame stopped at 10.0 s is destroyed on the first update at 11.0 s or
    // later.
    for (std::size_t i = 0; i < stoppedFlames.size(); ++i) {
        StoppedFlame& stopped = stoppedFlames[i];
        if (!stopped.flame)
            continue;
        if (now - stopped.stoppedAt >= StoppedFlameLife) {
            Object::Destroy(stopped.flame.Get());
            continue;
        }
        stoppedFlames[kept++] = stopped;
    }
    stoppedFlames.resize(kept);
}

bool BoosterVisualBehavior::IsShieldShown() const
{
    const GameObject* s = shield.Get();
    return s && s->activeSelf();
}

void BoosterVisualBehavior::SetShieldActive(bool isActive)
{
    // Only showing creates the shield; hiding one that was never made does nothing.
    if (isActive && !shield && shieldPrefab)
        shield = Instantiate(shieldPrefab, &transform());
    GameObject* s = shield.Get();
    if (!s)
        return;
    s->SetActive(isActive);
    // Seated at each showing, because a vehicle swap moves the shield only while it is shown.
    if (isActive)
        PlaceShield();
}

void BoosterVisualBehavior::PlaceShield()
{
    GameObject* s = shield.Get();
    if (!s)
        return;
    VehicleVisualBehavior* visual = character ? character->ActiveVisual() : nullptr;
    if (!visual) {
        // Without an active vehicle there is no shape to centre on, so the shield sits at this
        // object's origin.
        s->transform().SetLocalPosition(Vector3(0.0f));
        return;
    }
    const Bounds bounds = character->GetLocalBounds(&visual->transform());
    s->transform().SetLocalPosition(bounds.center);
}

void BoosterVisualBehavior::SetBoostFireActive(bool isActive)
{
    isBoostFireActive = isActive;
    // Runs for both values: a repeated start replaces the burning flames instead of doubling them,
    // and the old ones fade out.
    StopFlames();
    if (isActive)
        StartFlames();
}

void BoosterVisualBehavior::StartFlames()
{
    if (!boostFirePrefab)
        return;
    VehicleVisualBehavior* visual = character ? character->ActiveVisual() : nullptr;
    Transform& owner = visual ? visual->transform() : transform();
    // Flames blow backwards from the vehicle.
    const Quaternion facing = QuaternionMath::LookRotation(-owner.forward(), owner.up());
    const auto add = [&](Transform& point) {
        if (GameObject* flame = Instantiate(boostFirePrefab, &point)) {
            flame->transform().SetRotation(facing);
            boostFires.emplace_back(flame);
        }
    };
    // Null boost points are skipped. If no point takes a flame, or there is no vehicle, a single
    // flame goes on this object.
    bool placed = false;
    if (visual)
        for (Transform* point : visual->BoostPoints())
            if (point) {
                add(*point);
                placed = true;
            }
    if (!placed)
        add(transform());
}

void BoosterVisualBehavior::StopFlames()
{
    const float now = Time::time();
    for (const Ref<GameObject>& handle : boostFires) {
        GameObject* flame = handle.Get();
        if (!flame)
            continue;
        // Taken off its boost point first, so the flame is no longer part of the vehicle's
        // hierarchy while its last particles die out.
        flame->transform().SetParent(&transform(), true);
        for (ParticleSystem* particles : flame->GetComponentsInChildren<ParticleSystem>(true))
            particles->Stop();
        stoppedFlames.push_back({handle, now});
    }
    boostFires.clear();
}

void BoosterVisualBehavior::PlayBoostLoop(const std::string& clip)
{
    StopBoostLoop();
    if (!clip.empty())
        boostLoop = SoundService::PlayLoop(clip, 1.0f, 1.0f);
}

// Also called with no loop playing, by PlayBoostLoop before each new clip and by HideAll.
void BoosterVisualBehavior::StopBoostLoop()
{
    boostLoop.Stop();
    boostLoop = {};
}

void BoosterVisualBehavior::HideAll()
{
    SetShieldActive(false);
    SetBoostFireActive(false);
    StopBoostLoop();
}

void BoosterVisualBehavior::OnVisualChanged()
{
    if (IsShieldShown())
        PlaceShield();
    // The flag, not the flame list, decides the restart, so flames lost together with the old
    // vehicle are still replaced on the new one.
    if (isBoostFireActive) {
        StopFlames();
        StartFlames();
    }
}

} // namespace Kestova
