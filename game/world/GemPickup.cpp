#include "game/world/GemPickup.h"

#include "economy/CurrencyController.h"
#include "game/world/CourseEvents.h"
#include "game/world/PickupMotionController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/SoundService.h"

namespace Kestova {

using namespace Platform;

void GemPickup::Awake()
{
    Pickup::Awake();
    basePosition = transform().position();
    if (visual)
        visualBasePosition = visual->transform().position();
    SetEnabled(false);
}

void GemPickup::OnChunkActivated()
{
    chunkActive = true;
    SetEnabled(true);
}

void GemPickup::OnChunkDeactivated()
{
    chunkActive = false;
    SetEnabled(false);
}

void GemPickup::Update()
{
    if (!chunkActive)
        return;
    // The visual bobs, not the pickup: its trigger stays put, so the physics world sees no moving
    // collider per pickup per frame.
    // The visual's bob and spin are for the eye: while nothing looks at what is drawn (headless)
    // they are skipped, as hundreds of pose writes a frame were a third of a headless session.
    const RenderSystem* render = RenderSystem::Current();
    const bool drawn = render && render->Watched();
    if (visual) {
        if (drawn)
            visual->transform().SetPosition(visualBasePosition + Vector3(0.0f, PickupMotionController::BobOffset(), 0.0f));
    } else {
        transform().SetPosition(basePosition + Vector3(0.0f, PickupMotionController::BobOffset(), 0.0f));
    }
    if (model && drawn)
        model->SetRotation(PickupMotionController::Rotation());
}

void GemPickup::OnCollected(ICoursePlayer&)
{
    SoundService::PlaySound(GemSound, 1.0f);
    CurrencyController::Add(CurrencyType::Gems, amount);
    CourseEvent e;
    e.kind = CourseEventKind::GemTaken;
    e.position = transform().position();
    e.amount = amount;
    e.oneTime = IsOneTime();
    CourseEvents::Raise(e);
}

} // namespace Kestova
