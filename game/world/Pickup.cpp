#include "game/world/Pickup.h"

#include "game/core/RunStateController.h"
#include "game/world/ICoursePlayer.h"
#include "game/world/PickupsSave.h"
#include "persistence/SaveController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/services/ParticleService.h"
#include "platform/services/SoundService.h"

namespace Kestova {

using namespace Platform;

void Pickup::Awake() { triggerCollider = gameObject().GetComponent<Collider>(); }

PickupsSave* Pickup::Save() const
{
    if (levelId.empty())
        return nullptr;
    return SaveController::GetSaveObject<PickupsSave>(PickupsSave::KeyFor(levelId));
}

void Pickup::InitSave(const std::string& id)
{
    levelId = id;
    bool taken = false;
    if (IsOneTime())
        if (PickupsSave* save = Save())
            taken = save->IsCollected(uniqueId);
    SetCollectedState(taken, false);
}

void Pickup::SetCollectedState(bool isCollected, bool animated)
{
    collected = isCollected;
    if (triggerCollider)
        triggerCollider->SetEnabled(!isCollected);
    if (visual)
        SetVisualActive(*visual, !isCollected, animated);
}

void Pickup::SetVisualActive(GameObject& v, bool active, bool) { v.SetActive(active); }

void Pickup::OnTriggerEnter(Collider& other)
{
    if (collected)
        return;
    ICoursePlayer* player = ICoursePlayer::On(other);
    if (!player)
        return;
    SetCollectedState(true, true);
    OnCollected(*player);
    if (!pickupParticleName.empty())
        ParticleService::Play(pickupParticleName, visual ? visual->transform().position() : transform().position());
    if (!pickupSound.empty())
        SoundService::PlaySound(pickupSound, 1.0f);
    if (IsOneTime()) {
        if (PickupsSave* save = Save())
            save->MarkCollected(uniqueId);
    } else {
        RunStateController::MarkDirty(this);
    }
}

void Pickup::ResetState() { SetCollectedState(false, false); }

} // namespace Kestova
