/*
 * Turns the launched player's speed into a wider field of view and speed-line particles. Update
 * picks a target from 0 to 1, and Step springs a smoothed fraction towards it and feeds that
 * through a curve for each effect. Stop only holds the target at 0, so the effects ease out, while
 * ResetFeedback clears them at once and lifts the stop. Both static calls act on the component
 * that last ran Awake and do nothing without one.
 */
#include "game/flow/SpeedFeedbackController.h"

#include "game/flow/SpeedFovExtension.h"
#include "game/player/PlayerController.h"
#include "persistence/PlayerSettings.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/ParticleSystem.h"

namespace Kestova {

using namespace Platform;

namespace {

constexpr float KmhPerMs = 3.6f;
constexpr float SpeedLinesThreshold = 0.01f;

SpeedFeedbackController* instance = nullptr;

} // namespace

SpeedFeedbackController::SpeedFeedbackController() = default;

SpeedFeedbackController::~SpeedFeedbackController()
{
    // An older component destroyed late must not unregister the one that replaced it.
    if (instance == this)
        instance = nullptr;
}

SpeedFeedbackController* SpeedFeedbackController::Instance()
{
    return instance;
}

void SpeedFeedbackController::Awake()
{
    instance = this;
}

void SpeedFeedbackController::OnDestroy()
{
    if (instance != this)
        return;
    instance = nullptr;
    // Cameras outliving the scene must not keep its kick.
    SpeedFovExtension::SetOffset(0.0f);
}

void SpeedFeedbackController::ResetFeedback()
{
    SpeedFeedbackController* c = instance;
    if (!c)
        return;
    c->isStopped = false;
    c->smoothedFraction = 0.0f;
    // Left over, the spring's velocity would push the fraction off 0 again after the reset.
    c->smoothVelocity = 0.0f;
    SpeedFovExtension::SetOffset(0.0f);
    if (c->speedLines)
        c->speedLines->Stop(true);
}

void SpeedFeedbackController::Stop()
{
    if (instance)
        instance->isStopped = true;
}

float SpeedFeedbackController::TargetFraction(float speed) const
{
    // Equal limits would divide by zero below.
    if (maxSpeedKmh == minSpeedKmh)
        return 0.0f;
    // With limits of 50 and 150 km/h, 25 m/s is 90 km/h and gives 0.4.
    return Mathf::Clamp01((speed * KmhPerMs - minSpeedKmh) / (maxSpeedKmh - minSpeedKmh));
}

void SpeedFeedbackController::Update()
{
    float target = 0.0f;
    PlayerController* player = PlayerController::Instance();
    if (!isStopped && player && player->State() == CharacterState::Launched)
        target = TargetFraction(player->Speed());
    Step(target, Time::deltaTime());
}

void SpeedFeedbackController::Step(float targetFraction, float deltaTime)
{
    // A frame without time (time scale 0) holds the spring: smoothing over 0 s would give NaN.
    if (deltaTime > 0.0f)
        smoothedFraction = Mathf::SmoothDamp(smoothedFraction, targetFraction, smoothVelocity, smoothTime, deltaTime);
    // The player's comfort options: reduced motion halves the widening of the view, and the
    // speed lines may be switched off.
    const ComfortSave& comfort = PlayerSettings::Comfort();
    SpeedFovExtension::SetOffset(maxFovKick * (comfort.reducedMotion ? 0.5f : 1.0f) * fovCurve.Evaluate(smoothedFraction));
    // The view offset is already set by now, so it works without a particle system too.
    if (!speedLines)
        return;
    speedLines->emissionRate = maxEmissionRate * particleRateCurve.Evaluate(smoothedFraction);
    // The spring only creeps towards 0, so a small threshold decides when the lines end.
    const bool wanted = comfort.speedLines && smoothedFraction > SpeedLinesThreshold;
    if (wanted && !speedLines->isPlaying())
        speedLines->Play();
    else if (!wanted && speedLines->isPlaying())
        speedLines->Stop(false);
}

} // namespace Kestova
