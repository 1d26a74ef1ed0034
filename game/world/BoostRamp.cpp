/*
 * Pushes the player while inside the trigger and colours the arrows. Entry starts the wave, the
 * sound and the event, stay callbacks add the speed, and exits lower the collider count. The arrow
 * colours follow from the game time and the last entry time alone, so frames can be skipped
 * without the pattern drifting.
 */
#include "game/world/BoostRamp.h"

#include <cmath>

#include "game/world/CourseEvents.h"
#include "game/world/ICoursePlayer.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/services/SoundService.h"

namespace Kestova {

using namespace Platform;

namespace {
constexpr float TwoPi = 6.28318530717958f;
Color LerpColor(Color a, Color b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color Scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
} // namespace

void BoostRamp::Awake() { SetEnabled(false); }

void BoostRamp::OnChunkActivated()
{
    chunkActive = true;
    SetEnabled(true);
}

void BoostRamp::OnChunkDeactivated()
{
    chunkActive = false;
    SetEnabled(false);
}

void BoostRamp::Update()
{
    // The arrows' wave is for the eye: skipped while nothing looks at what is drawn (headless).
    const RenderSystem* render = RenderSystem::Current();
    if (chunkActive && render && render->Watched())
        AnimateArrows(Time::time());
}

Color BoostRamp::ArrowColor(int i, float t) const
{
    const float n = static_cast<float>(arrows.size());
    const float cycle = t / chaseCycleDuration;
    const float wave = (t - waveStartTime) / waveStepDuration; // +inf before any entry
    // Arrow i peaks when the cycle reaches i/n: with 4 arrows and 1.2 s, arrow 1 peaks at 0.3 s.
    // The power narrows the light: a quarter cycle off the peak, 0.5 becomes 0.125.
    const float chase = Mathf::Clamp01(std::pow(std::cos(TwoPi * (cycle - static_cast<float>(i) / n)) * 0.5f + 0.5f, chaseSharpness));
    float w = 0.0f;
    if (std::isfinite(wave)) {
        const float e = wave - static_cast<float>(i) - 1.0f;
        // Rises over one step, then fades over waveFadeSteps. With the default timings arrow 2
        // starts 0.2 s after entry, is full at 0.3 s and has lost the wave at 0.6 s.
        w = e < 0.0f ? e + 1.0f : 1.0f - e / waveFadeSteps;
        w = Mathf::Clamp01(w);
        w = Mathf::Clamp01(w * w * (3.0f - 2.0f * w));
    }
    return LerpColor(LerpColor(idleColor, chaseColor, chase), waveColor, w);
}

void BoostRamp::AnimateArrows(float t)
{
    for (std::size_t i = 0; i < arrows.size(); ++i) {
        Renderer* arrow = arrows[i];
        if (!arrow)
            continue;
        const Color c = ArrowColor(static_cast<int>(i), t);
        arrow->GetPropertyBlock(propertyBlock);
        propertyBlock.SetColor(BaseColorProperty, c);
        propertyBlock.SetColor(EmissionColorProperty, Scaled(c, emissionIntensity));
        arrow->SetPropertyBlock(propertyBlock);
    }
}

void BoostRamp::OnTriggerEnter(Collider& other)
{
    ICoursePlayer* player = ICoursePlayer::On(other);
    // The first collider inside passes; later ones are counted but start no second wave, sound or
    // event.
    if (!player || playerCollidersInside++ > 0)
        return;
    waveStartTime = Time::time();
    SoundService::PlaySound(EnterSound, 1.0f);
    CourseEvent e;
    e.kind = CourseEventKind::RampBoost;
    e.position = transform().position();
    e.value = acceleration;
    CourseEvents::Raise(e);
}

void BoostRamp::OnTriggerExit(Collider& other)
{
    if (ICoursePlayer::On(other) && playerCollidersInside > 0)
        --playerCollidersInside;
}

void BoostRamp::OnTriggerStay(Collider& other)
{
    ICoursePlayer* player = ICoursePlayer::On(other);
    if (!player)
        return;
    const float now = Time::fixedTime();
    // Colliders reported in the same physics step share one fixed time, so the first pushes and
    // the rest return.
    if (now == lastPushTime)
        return;
    lastPushTime = now;
    // With a 0.02 s step, an acceleration of 40 adds 0.8 m/s per step.
    player->AddSpeed(acceleration * Time::fixedDeltaTime());
}

} // namespace Kestova
