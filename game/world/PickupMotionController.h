#pragma once
// The idle turn and bob every pickup shares, computed once per frame however many pickups read it,
// and the one frame step of the course's pickups: the idle pose of those in active chunks and the
// collect animation of coins just taken. Per frame it visits only the coins being collected; the
// idle pose is for the eye, so it is written only while something looks at what is drawn (or for
// a pickup without a visual, which bobs itself and its trigger).
#include <cstdint>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/math/MathTypes.h"

namespace Kestova {

class CoinPickup;
class Pickup;

class PickupMotionController final : public Platform::EngineSystem {
public:
    static constexpr float RotationSpeed = 120.0f; // degrees per second
    static constexpr float BobHeight = 0.1f;       // m
    static constexpr float BobSpeed = 2.0f;        // radians per second
    // First in the frame-update slot, where the pickups' own updates used to run.
    static constexpr int SystemPriority = -200;

    static Platform::Quaternion Rotation();
    static float BobOffset();

    // The current engine's controller, made on first use; none without an engine.
    static PickupMotionController* Current();
    // The current engine's controller if it has one.
    static PickupMotionController* Find();

    // Slots are kept in the pickups, so joining and leaving cost no search.
    void AddIdle(Pickup& pickup);
    void RemoveIdle(Pickup& pickup);
    void AddCollecting(CoinPickup& coin);
    void RemoveCollecting(CoinPickup& coin);

    void FrameUpdate(float deltaTime, float unscaledDeltaTime) override;
    int Priority() const override { return SystemPriority; }

private:
    static void Refresh();
    static inline std::int64_t cachedFrame = -1;
    static inline Platform::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    static inline float bobOffset = 0.0f;

    std::vector<Pickup*> idle;
    std::vector<CoinPickup*> collecting;
    std::vector<CoinPickup*> collectPass; // reused each frame: a coin may end or start during the pass
    int idleWithoutVisual = 0;
};

} // namespace Kestova
