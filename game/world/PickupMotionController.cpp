/*
 * Steps coin collect animations and pickup idle poses from one place once a frame. Pickups and
 * coins join and leave lists of raw pointers and carry their own index there, so they must leave
 * before they are destroyed. The static pose values are refreshed by whichever reader comes first
 * in a frame, while the lists belong to the instance the current engine owns. Each frame runs
 * collects first, then idle poses.
 */
#include "game/world/PickupMotionController.h"

#include <cmath>
#include <memory>
#include <vector>

#include "game/world/CoinPickup.h"
#include "game/world/Pickup.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"

namespace Kestova {

namespace {

// Takes `item` out of `list` by moving the last entry into its slot; false when it was not there.
template <class T>
bool SwapRemove(std::vector<T*>& list, T& item, int T::*slot)
{
    const int at = item.*slot;
    // The slot is checked against the list itself, so a stale or unset one fails instead of
    // evicting another entry.
    if (at < 0 || static_cast<std::size_t>(at) >= list.size() || list[static_cast<std::size_t>(at)] != &item)
        return false;
    T* last = list.back();
    list[static_cast<std::size_t>(at)] = last;
    // When the item is itself the last entry this writes its own slot, so the -1 must come after.
    last->*slot = at;
    list.pop_back();
    item.*slot = -1;
    return true;
}
// Only its address matters, as the key for finding the controller in the engine.
const char controllerKey = 0;
} // namespace

void PickupMotionController::Refresh()
{
    const auto frame = static_cast<std::int64_t>(Platform::Time::frameCount());
    if (frame == cachedFrame)
        return;
    cachedFrame = frame;
    const float t = Platform::Time::time();
    // At t = 4 s, 480 degrees wrap to 120, keeping the angle within one turn.
    const float degrees = std::fmod(t * RotationSpeed, 360.0f);
    rotation = glm::angleAxis(glm::radians(degrees), Platform::Vector3{0.0f, 1.0f, 0.0f});
    bobOffset = std::sin(t * BobSpeed) * BobHeight;
}

Platform::Quaternion PickupMotionController::Rotation()
{
    Refresh();
    return rotation;
}

float PickupMotionController::BobOffset()
{
    Refresh();
    return bobOffset;
}

PickupMotionController* PickupMotionController::Find()
{
    Platform::Engine* engine = Platform::Engine::Current();
    return engine ? static_cast<PickupMotionController*>(engine->FindOwnedSystem(&controllerKey)) : nullptr;
}

PickupMotionController* PickupMotionController::Current()
{
    Platform::Engine* engine = Platform::Engine::Current();
    if (!engine)
        return nullptr;
    if (auto* found = static_cast<PickupMotionController*>(engine->FindOwnedSystem(&controllerKey)))
        return found;
    auto made = std::make_unique<PickupMotionController>();
    // A course holds a few hundred pickups: the lists are not grown during a run.
    made->idle.reserve(512);
    made->collecting.reserve(64);
    made->collectPass.reserve(64);
    return static_cast<PickupMotionController*>(&engine->AdoptSystem(&controllerKey, std::move(made)));
}

void PickupMotionController::AddIdle(Pickup& pickup)
{
    if (pickup.idleSlot >= 0)
        return;
    pickup.idleSlot = static_cast<int>(idle.size());
    idle.push_back(&pickup);
    // RemoveIdle tests the same field, so visual must not change between null and set while the
    // pickup is listed, or the count drifts.
    if (!pickup.visual)
        ++idleWithoutVisual;
}

void PickupMotionController::RemoveIdle(Pickup& pickup)
{
    // The order of the idle poses does not matter: the last one takes the slot.
    if (SwapRemove(idle, pickup, &Pickup::idleSlot) && !pickup.visual)
        --idleWithoutVisual;
}

void PickupMotionController::AddCollecting(CoinPickup& coin)
{
    if (coin.collectSlot >= 0)
        return;
    coin.collectSlot = static_cast<int>(collecting.size());
    collecting.push_back(&coin);
}

void PickupMotionController::RemoveCollecting(CoinPickup& coin)
{
    SwapRemove(collecting, coin, &CoinPickup::collectSlot);
}

void PickupMotionController::FrameUpdate(float deltaTime, float)
{
    const std::uint64_t frame = Platform::Time::frameCount();
    if (!collecting.empty()) {
        // Ending a collect leaves the list during the pass: walk a copy, skipping those gone.
        collectPass.assign(collecting.begin(), collecting.end());
        // A coin that starts during the pass is not in the copy and first advances on a later
        // frame.
        for (CoinPickup* coin : collectPass)
            if (coin->collectSlot >= 0 && coin->isActiveAndEnabled() && coin->JoinedFrame() != frame)
                coin->AdvanceCollect(deltaTime);
    }
    const Platform::RenderSystem* render = Platform::RenderSystem::Current();
    const bool drawn = render && render->Watched();
    if (!drawn && idleWithoutVisual == 0)
        return;
    // Walked in place, unlike the collects: posing a pickup must not add to or remove from this
    // list.
    for (Pickup* pickup : idle) {
        if ((!drawn && pickup->visual) || !pickup->isActiveAndEnabled() || pickup->joinedFrame == frame)
            continue;
        pickup->AnimateIdle(pickup->IdleModel());
    }
}

} // namespace Kestova
