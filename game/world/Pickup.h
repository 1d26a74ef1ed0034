#pragma once
// A collectable the vehicle drives through. Repeatable pickups come back at the next run reset;
// one-time ones stay taken on their level for good (PickupsSave). The collected flag is set
// before any effect, so two colliders of the player entering in one step take it once.
#include <cstdint>
#include <string>

#include "game/core/IRunStateObject.h"
#include "game/core/ISceneSaveObject.h"
#include "platform/core/Behaviour.h"
#include "platform/math/MathTypes.h"

namespace Platform {
class Collider;
class GameObject;
class Transform;
} // namespace Platform

namespace Kestova {

class ICoursePlayer;
class PickupMotionController;
class PickupsSave;

class Pickup : public Platform::Behaviour, public IRunStateObject, public ISceneSaveObject {
public:
    // Authored settings.
    bool disableAfterPickup = false;         // one-time
    std::string uniqueId;                    // identity among the level's one-time pickups
    Platform::GameObject* visual = nullptr;  // shown while available; may be none
    std::string pickupParticleName;          // played where it is taken; empty for none
    std::string pickupSound;                 // played when taken; empty for none

    bool IsOneTime() const { return disableAfterPickup; }
    bool IsCollected() const { return collected; }
    const std::string& LevelId() const { return levelId; }
    Platform::Collider* TriggerCollider() const { return triggerCollider; }

    void Awake() override;
    void OnTriggerEnter(Platform::Collider& other) override;

    void InitSave(const std::string& levelId) override;
    void ResetState() override;
    void OnDestroy() override;

protected:
    virtual void OnCollected(ICoursePlayer& player) = 0;
    virtual void SetVisualActive(Platform::GameObject& visual, bool active, bool animated);
    void SetCollectedState(bool isCollected, bool animated);
    PickupsSave* Save() const;
    // The idle bob of the visual (or of the pickup when it has none) and the spin of `model`.
    void AnimateIdle(Platform::Transform* model);
    // While its chunk is active the pickup's idle pose is stepped by the PickupMotionController,
    // from the frame after it joins (as a behaviour enabled during the updates would be).
    void JoinIdleMotion();
    void LeaveIdleMotion();
    virtual Platform::Transform* IdleModel() const { return nullptr; }
    // The frame the pickup last joined the controller's idle list.
    std::uint64_t JoinedFrame() const { return joinedFrame; }

private:
    friend class PickupMotionController;
    int idleSlot = -1;
    std::uint64_t joinedFrame = 0;
    Platform::Collider* triggerCollider = nullptr;
    Platform::Vector3 basePosition{0.0f};
    Platform::Vector3 visualBasePosition{0.0f};
    bool collected = false;
    std::string levelId;
};

} // namespace Kestova
