#pragma once
// Turns the aim into the player's launch velocity and shows the launch. Its look can be
// exchanged for the visual of the bought launcher power stage.
#include <vector>

#include "economy/upgrades/IUpgradeVisualTarget.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Prefab.h"
#include "platform/math/MathTypes.h"

namespace Platform {
class GameObject;
class Transform;
} // namespace Platform

namespace Kestova {

class RopePointBehavior;

class Launcher : public Platform::Behaviour, public IUpgradeVisualTarget {
public:
    Platform::Transform* muzzle = nullptr;       // launch point when set
    float minForce = 8.0f;                       // m/s at zero power or tension
    float maxForce = 20.0f;                      // m/s at full power or tension
    Platform::Transform* visualRoot = nullptr;   // parent of an upgrade visual; upgrade camera focus
    Platform::GameObject* defaultVisual = nullptr; // the look present in the template

    ~Launcher() override;

    // The most recently created launcher; nullptr once that one is destroyed.
    static Launcher* Instance();

    Platform::Transform* FocusPoint() override;
    float UpgradeFocusPadding() override { return 1.0f; }
    void SetPermanentVisual(const Platform::Prefab& prefab) override;
    std::vector<Platform::Transform*> UpgradeFxPoints() override { return {}; }
    std::vector<Platform::Transform*> UpgradeScaleTargets() override;
    // What the game controller drives, the same for every kind. Per attempt: Load with the
    // player's rope point, SetAim whenever the aim changes (tension or power 0..1, angle 0..1,
    // side -1..1), SetAim once more and Release at the launch, then GetLaunchVelocity.
    virtual void Load(RopePointBehavior* /*target*/) {}
    virtual void SetAim(float tension01, float angle01, float side) = 0;
    // The aim is let go; GetLaunchVelocity keeps reading the released aim.
    virtual void Release() {}
    // World space, m/s.
    virtual Platform::Vector3 GetLaunchVelocity() const = 0;
    // The player sits in the launcher while aiming, drawn back by PullOffset along AimRotation;
    // only such a launcher can draw itself back before a timed launch.
    virtual bool HoldsPlayer() const { return false; }
    virtual Platform::Vector3 PullOffset() const { return Platform::Vector3(0.0f); }
    virtual Platform::Quaternion AimRotation() const;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;

    Platform::Vector3 LaunchPoint() const;
    // The upgrade visual made by SetPermanentVisual, or nullptr.
    Platform::GameObject* ActiveVisual() const { return activeVisual.Get(); }

protected:
    virtual void OnVisualChanged(Platform::GameObject* visual);
    // Direction from the angle about the given axes, scaled by the speed and the power multiplier.
    Platform::Vector3 ComputeVelocity(Platform::Vector3 forward, Platform::Vector3 up, float angleDegrees,
                                      float power01) const;

private:
    void ApplyUpgradeVisual();

    Platform::Ref<Platform::GameObject> activeVisual;
    static inline Launcher* instance = nullptr;
};

} // namespace Kestova
