#pragma once
// The airplane model: wing trails that emit while its player is launched and widen and brighten
// with the dive share.
#include <vector>

#include "game/player/VehicleVisualBehavior.h"
#include "platform/core/Object.h"

namespace Platform {
class TrailRenderer;
}

namespace Kestova {

class PlayerController;

class PlaneVisualBehavior : public VehicleVisualBehavior {
public:
    std::vector<Platform::TrailRenderer*> wingTrails; // inside the model
    float width = 0.1f;
    float alpha = 0.3f;
    float time = 0.4f;                 // s
    float boostWidthMultiplier = 2.5f;
    float boostAlpha = 0.85f;
    float boostTime = 0.9f;            // s
    float boostSharpness = 5.0f;       // 1/s

    void Awake() override;
    void LateUpdate() override;

    void SetBoost(float share);
    void ClearTrails();
    float Boost() const { return boost; }

private:
    void Apply();

    Platform::Ref<PlayerController> owner;
    float boost = 0.0f;
};

} // namespace Kestova
