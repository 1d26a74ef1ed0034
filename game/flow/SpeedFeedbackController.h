#pragma once
// The sense of speed during a run: a field-of-view kick and speed-line particles, both driven by
// the player's speed fraction between minSpeedKmh and maxSpeedKmh, smoothed by a critically
// damped spring. Stop() lets the effect decay; ResetFeedback() clears it at once.
#include "game/flow/FeedbackCurve.h"
#include "platform/core/Behaviour.h"

namespace Platform {
class ParticleSystem;
}

namespace Kestova {

class SpeedFeedbackController : public Platform::Behaviour {
public:
    // Scene settings.
    float minSpeedKmh = 30.0f;   // km/h
    float maxSpeedKmh = 120.0f;  // km/h
    float smoothTime = 0.6f;     // s
    float maxFovKick = 6.0f;     // degrees
    FeedbackCurve fovCurve;
    Platform::ParticleSystem* speedLines = nullptr; // optional
    float maxEmissionRate = 60.0f; // particles/s
    FeedbackCurve particleRateCurve;

    SpeedFeedbackController();
    ~SpeedFeedbackController() override;

    static SpeedFeedbackController* Instance();
    static void ResetFeedback();
    static void Stop();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The fraction the smoothing moves towards for a player speed in m/s.
    float TargetFraction(float speed) const;
    float SmoothedFraction() const { return smoothedFraction; }
    bool IsStopped() const { return isStopped; }
    // One smoothing step of dt seconds towards target (what Update does with the live player).
    void Step(float targetFraction, float deltaTime);

private:
    float smoothedFraction = 0.0f;
    float smoothVelocity = 0.0f;
    bool isStopped = false;
};

} // namespace Kestova
