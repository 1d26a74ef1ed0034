#pragma once
// Shakes the virtual camera it sits on after a jolt of the course: a solid prop giving way, a
// soft one bursting, a splash into water, a fall into a chasm. One shared shake, decaying from
// the latest jolt, so every camera of the scene shows the same; a stronger jolt while one plays
// takes over, a weaker one is lost in it. Scaled by the player's comfort settings (off: none,
// reduced motion: half). The camera rebuilds its state each update, so nothing accumulates.
#include "platform/camera/CameraExtension.h"
#include "platform/math/MathTypes.h"

namespace Kestova {

struct CourseEvent;

class CameraShakeExtension : public Platform::CameraExtension {
public:
    static constexpr float DecaySeconds = 0.18f;  // the amplitude falls by e in this time
    static constexpr float MaxAmplitude = 0.35f;  // m, before the comfort scale
    static constexpr float Frequency = 17.0f;     // Hz, about

    // A jolt of `amplitude` metres at the current game time.
    static void Jolt(float amplitude);
    // Camera-space offset (right, up) now, comfort scale applied.
    static Platform::Vector2 Offset();
    // Forgets any running shake (a new scene, a test).
    static void Reset();
    // The jolt a course event gives (0 for none).
    static float JoltFor(const CourseEvent& event);

    void Awake() override;
    void PostPipelineStageCallback(Platform::VirtualCamera& vcam, Platform::CameraStage stage,
                                   Platform::CameraStateData& state, float deltaTime) override;
};

} // namespace Kestova
