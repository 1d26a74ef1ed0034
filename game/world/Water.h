#pragma once
// A body of water: the player that drives in splashes, sinks and ends its run after a delay.
#include "game/world/IWaterVolume.h"
#include "platform/core/Behaviour.h"

namespace Kestova {

class Water : public Platform::Behaviour, public IWaterVolume {
public:
    // Authored settings.
    float sinkSpeed = 1.5f;   // m/s
    float drag = 3.0f;        // 1/s while sinking
    float finishDelay = 1.5f; // s from the splash to the end of the run

    float SinkSpeed() const override { return sinkSpeed; }
    float Drag() const override { return drag; }
    float FinishDelay() const override { return finishDelay; }
    // The top of the collider's world bounds.
    float SurfaceHeight() const override;

    void Awake() override;
    void OnTriggerEnter(Platform::Collider& other) override;

private:
    Platform::Collider* waterCollider = nullptr;
};

} // namespace Kestova
