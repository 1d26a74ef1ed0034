#pragma once
// A boost ramp: speed added every physics step while the player is on it, arrows with a chase
// light, and a wave along them when the player enters. The arrows animate only while the ramp's
// chunk is active.
#include <limits>
#include <vector>

#include "game/core/IChunkActivatable.h"
#include "platform/core/Behaviour.h"
#include "platform/math/MathTypes.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace Platform {
class Collider;
class Renderer;
} // namespace Platform

namespace Kestova {

class BoostRamp : public Platform::Behaviour, public IChunkActivatable {
public:
    static constexpr const char* EnterSound = "confirm_scifi_short";
    static constexpr const char* BaseColorProperty = "_BaseColor";
    static constexpr const char* EmissionColorProperty = "_EmissionColor";

    // Authored settings.
    float acceleration = 40.0f; // m/s per second while on the ramp
    std::vector<Platform::Renderer*> arrows; // in order along the ramp
    Platform::Color idleColor{0.95f, 0.9f, 0.8f, 1.0f};
    Platform::Color chaseColor{1.0f, 0.45f, 0.1f, 1.0f};
    Platform::Color waveColor{1.0f, 0.1f, 0.1f, 1.0f};
    float emissionIntensity = 0.6f;
    float chaseCycleDuration = 1.2f; // s
    float chaseSharpness = 3.0f;
    float waveStepDuration = 0.1f; // s per arrow
    float waveFadeSteps = 3.0f;

    bool ChunkActive() const { return chunkActive; }
    float WaveStartTime() const { return waveStartTime; }
    // The arrows' colours at game time t (the frame step calls it with the current time).
    void AnimateArrows(float t);
    Platform::Color ArrowColor(int index, float t) const;

    void Awake() override;
    void Update() override;
    void OnChunkActivated() override;
    void OnChunkDeactivated() override;
    void OnTriggerEnter(Platform::Collider& other) override;
    void OnTriggerStay(Platform::Collider& other) override;

private:
    Platform::MaterialPropertyBlock propertyBlock;
    float waveStartTime = -std::numeric_limits<float>::infinity();
    bool chunkActive = false;
    // Several colliders of the player may stay inside at once: the ramp pushes once per step.
    float lastPushTime = -std::numeric_limits<float>::infinity();
};

} // namespace Kestova
