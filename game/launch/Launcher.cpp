#include "game/launch/Launcher.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "economy/upgrades/LauncherPowerUpgrade.h"
#include "economy/upgrades/UpgradesController.h"
#include "game/core/ProgressionMultipliers.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"

namespace Kestova {

Launcher::~Launcher()
{
    if (instance == this)
        instance = nullptr;
}

Launcher* Launcher::Instance()
{
    return instance;
}

void Launcher::Awake()
{
    instance = this;
}

void Launcher::OnDestroy()
{
    if (instance == this)
        instance = nullptr;
}

void Launcher::Start()
{
    ApplyUpgradeVisual();
}

Platform::Quaternion Launcher::AimRotation() const
{
    return transform().rotation();
}

Platform::Transform* Launcher::FocusPoint()
{
    return visualRoot ? visualRoot : &transform();
}

std::vector<Platform::Transform*> Launcher::UpgradeScaleTargets()
{
    return {FocusPoint()};
}

Platform::Vector3 Launcher::LaunchPoint() const
{
    return muzzle ? muzzle->position() : transform().position();
}

void Launcher::SetPermanentVisual(const Platform::Prefab& prefab)
{
    if (Platform::GameObject* active = activeVisual.Get()) {
        Platform::Object::Destroy(active);
    } else if (defaultVisual) {
        Platform::Object::Destroy(defaultVisual);
        defaultVisual = nullptr; // gone at the end of the frame; never destroyed twice
    }
    activeVisual = (prefab && visualRoot) ? Platform::Instantiate(prefab, visualRoot) : nullptr;
    OnVisualChanged(activeVisual.Get());
}

void Launcher::OnVisualChanged(Platform::GameObject* /*visual*/) {}

Platform::Vector3 Launcher::ComputeVelocity(Platform::Vector3 forward, Platform::Vector3 up, float angleDegrees,
                                            float power01) const
{
    const float radians = angleDegrees * Platform::Mathf::Deg2Rad;
    const Platform::Vector3 direction = std::cos(radians) * forward + std::sin(radians) * up;
    const float length = glm::length(direction);
    if (!(length > 0.00001f))
        return {0.0f, 0.0f, 0.0f};
    const float power = std::isfinite(power01) ? Platform::Mathf::Clamp01(power01) : 0.0f;
    const float speed = minForce + (maxForce - minForce) * power;
    return (direction / length) * speed * ProgressionMultipliers::LauncherPower();
}

void Launcher::ApplyUpgradeVisual()
{
    // The registry answers lookups with the first upgrade of each type; finding it here rather
    // than through GetUpgrade keeps a character without this upgrade from logging an error.
    Upgrades::LauncherPowerUpgrade* upgrade = nullptr;
    for (const auto& candidate : Upgrades::UpgradesController::ActiveUpgrades()) {
        if (candidate && candidate->upgradeType == Upgrades::UpgradeType::LauncherPower) {
            upgrade = dynamic_cast<Upgrades::LauncherPowerUpgrade*>(candidate.get());
            break;
        }
    }
    if (!upgrade)
        return;
    // A damaged record can hold any level: start inside the stages, below 0 being stage 0 as the
    // upgrade itself reads it.
    const int last = upgrade->UpgradesCount() - 1;
    for (int level = std::min(std::max(upgrade->UpgradeLevel(), 0), last); level >= 0; --level) {
        const Upgrades::LauncherPowerStage* stage = upgrade->GetStage(level);
        if (stage && stage->visualPrefab) {
            SetPermanentVisual(stage->visualPrefab);
            return;
        }
    }
}

} // namespace Kestova
