#include "game/world/Pickup.h"

#include "game/core/RunStateController.h"
#include "game/world/ICoursePlayer.h"
#include "game/world/PickupMotionController.h"
#include "game/world/PickupsSave.h"
#include "persistence/SaveController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/ParticleService.h"
#include "platform/services/SoundService.h"

namespace Kestova {

using namespace Platform;

void Pickup::Awake()
{
    triggerCollider = gameObject().GetComponent<Collider>();
    basePosition = transform().position();
    PickupMotionController::Current(); // made at load, not when the first chunk wakes in a run
    if (visual)
        visualBasePosition = visual->transform().position();
}

void Pickup::AnimateIdle(Transform* model)
{
    // The visual bobs, not the pickup: its trigger stays put, so the physics world sees no moving
    // collider per pickup per frame. The visual's bob and spin are for the eye: while nothing
    // looks at what is drawn (headless) they are skipped, as hundreds of pose writes a frame were
    // a third of a headless session.
    const RenderSystem* render = RenderSystem::Current();
    const bool drawn = render && render->Watched();
    const Vector3 bob(0.0f, PickupMotionController::BobOffset(), 0.0f);
    if (visual) {
        if (drawn)
            visual->transform().SetPosition(visualBasePosition + bob);
    } else {
        transform().SetPosition(basePosition + bob);
    }
    if (model && drawn)
        model->SetRotation(PickupMotionController::Rotation());
}

void Pickup::JoinIdleMotion()
{
    if (idleSlot >= 0)
        return;
    if (PickupMotionController* motion = PickupMotionController::Current()) {
        joinedFrame = Time::frameCount();
        motion->AddIdle(*this);
    }
}

void Pickup::LeaveIdleMotion()
{
    if (idleSlot < 0)
        return;
    if (PickupMotionController* motion = PickupMotionController::Find())
        motion->RemoveIdle(*this);
    idleSlot = -1;
}

void Pickup::OnDestroy() { LeaveIdleMotion(); }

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
