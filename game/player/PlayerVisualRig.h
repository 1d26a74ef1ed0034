#pragma once
// The presentation side of the player: which vehicle model is shown and how it sits on the body,
// the collision capsule and the ground sphere that follow the model's size, the rider's seat,
// the pose hooks through which movement behaviours tilt and roll the model, the colour flash on
// booster activation, and the upgrade hooks through which a bought model replaces the default.
// Show-only poses move the visual anchor and the rider, never the physics body.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/core/FrameStepper.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"
#include "platform/math/MathTypes.h"
#include "platform/math/Bounds.h"

namespace Platform {
class CapsuleCollider;
class Material;
class Renderer;
class SphereCollider;
class Transform;
} // namespace Platform

namespace Kestova {

class PlayerController;
class RopePointBehavior;
class VehicleVisualBehavior;

class PlayerVisualRig : public Platform::Behaviour, private IFrameStepped {
public:
    static constexpr float CapsuleGroundLift = 0.05f; // m the capsule floats above the origin

    // Settings. The raw pointers stay inside the player's own hierarchy.
    Platform::Transform* visualAnchor = nullptr;      // carries every vehicle model
    Platform::Transform* defaultVisualRoot = nullptr; // the default model under the anchor
    float characterHeight = 1.8f;                     // m above the seat for the capsule
    RopePointBehavior* ropePoint = nullptr;           // used when the model has none
    float upgradeFocusPadding = 1.0f;
    // May sit on the default model, which a bought model replaces.
    Platform::Ref<Platform::Renderer> effectFlashRenderer;
    Platform::Color effectFlashColor{1.0f, 1.0f, 1.0f, 1.0f};

    ~PlayerVisualRig() override;
    void OnDestroy() override;

    // Done by the player as it is created, at its place in the player's set-up: the ground
    // sphere, the first capsule fit, the rest poses of the rider and the anchor, the model in use.
    void SetUp(PlayerController& player);
    // Once, before the player's first frame: the model of the bought vehicle-efficiency stage.
    void ApplyPermanentUpgradeVisual();

    VehicleVisualBehavior* ActiveVisual() const { return activeVisual; }
    Platform::Transform* ActiveVisualOverride() const { return activeVisualOverride; }
    Platform::CapsuleCollider* Capsule() const { return capsule; }
    Platform::SphereCollider* GroundSphere() const { return groundSphere; }
    RopePointBehavior* RopePoint() const;
    Platform::Transform* FocusPoint() const;
    // The override when one is shown, else the default model.
    Platform::Transform* ModelInUse() const;

    void SetPermanentVisual(const Platform::Prefab& prefab);
    void SwapVisual(const Platform::Prefab& overrideTemplate, bool hideRider);
    void FitToVehicleVisual(Platform::Transform* model, bool characterVisible);
    // Box of the model's active meshes in `space`'s local frame (the player's when null).
    Platform::Bounds GetLocalBounds(Platform::Transform* model, Platform::Transform* space = nullptr) const;
    void SetVisualPose(float yaw, float vehicleRoll, float riderRoll, float pitch);
    void SetVisualRotation(Platform::Quaternion rotation, Platform::Vector3 pivot);
    void SetVisualOffset(Platform::Vector3 offset);
    Platform::Vector3 GetVisualCenter() const;
    void Flash();

private:
    void FitCapsule(float top);
    void ClearActiveVisual();
    void NotifyVisualChanged();
    Platform::Transform* Rider() const;
    bool IsRiderEjected() const;

    Platform::Ref<PlayerController> player;
    Platform::CapsuleCollider* capsule = nullptr;
    Platform::SphereCollider* groundSphere = nullptr;
    Platform::Transform* activeVisualOverride = nullptr;
    VehicleVisualBehavior* activeVisual = nullptr;
    Platform::Quaternion characterRestRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Platform::Vector3 visualAnchorRestPosition{0.0f};
    std::shared_ptr<Platform::Material> effectFlashMaterial; // kept alive: the renderer may replace its copy
    Platform::Color effectFlashOriginalColor{1.0f, 1.0f, 1.0f, 1.0f};

    // Stepped by the FrameStepper rather than by tweens: none to allocate per booster taken.
    void FrameStep(double deltaTime) override;
    void StopFlash();
    int flashLeg = 0;          // 0 none, 1 towards the flash colour, 2 back
    double flashElapsed = 0.0; // s into the leg
};

} // namespace Kestova
