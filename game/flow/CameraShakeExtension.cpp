/*
 * Turns course events into a camera shake that dies away. There is one current jolt, shared by all
 * cameras: Jolt replaces it, and Offset works out the displacement from it and the game time
 * alone, so cameras asking at the same time get the same answer.
 */
#include "game/flow/CameraShakeExtension.h"

#include <algorithm>
#include <cmath>

#include "game/world/CourseEvents.h"
#include "persistence/PlayerSettings.h"
#include "platform/core/Time.h"

namespace Kestova {

namespace {

struct Shake {
    float amplitude = 0.0f; // m at `since`
    double since = 0.0;     // game time of the jolt
};

Shake& Current()
{
    static Shake shake;
    return shake;
}

// Exponential decay: about 37% of the amplitude is left after one DecaySeconds. A clock reading
// before the jolt gives the full amplitude.
float AmplitudeAt(double now)
{
    const Shake& s = Current();
    if (s.amplitude <= 0.0f || now < s.since)
        return s.amplitude;
    return s.amplitude * static_cast<float>(std::exp(-(now - s.since) / CameraShakeExtension::DecaySeconds));
}

} // namespace

void CameraShakeExtension::Jolt(float amplitude)
{
    // Written as a negation so that NaN is turned away too.
    if (!(amplitude > 0.0f))
        return;
    const double now = Platform::Time::timeAsDouble();
    // Compared with what is left of the running jolt, not its starting strength: a new 0.04 is
    // dropped while 0.05 remains but takes over once that has decayed to 0.03.
    const float running = AmplitudeAt(now);
    const float next = std::min(amplitude, MaxAmplitude);
    // Every camera hears the same event: the same jolt twice is one jolt.
    if (next <= running)
        return;
    Current() = {next, now};
}

Platform::Vector2 CameraShakeExtension::Offset()
{
    const double now = Platform::Time::timeAsDouble();
    const float amplitude = AmplitudeAt(now) * PlayerSettings::CameraShakeScale();
    // The decay never quite reaches zero, so a tenth of a millimetre counts as over; a settings
    // scale of 0 ends here too.
    if (amplitude < 1e-4f)
        return Platform::Vector2{0.0f};
    // Two sines of unrelated frequencies per axis: irregular, smooth, and repeatable.
    const double w = 2.0 * 3.14159265358979 * Frequency;
    // The weights add up to 1, so neither axis exceeds the amplitude.
    const float x = static_cast<float>(0.6 * std::sin(w * now) + 0.4 * std::sin(w * 1.73 * now + 1.3));
    const float y = static_cast<float>(0.6 * std::sin(w * 1.31 * now + 0.7) + 0.4 * std::sin(w * 2.11 * now + 2.1));
    return Platform::Vector2{x, y} * amplitude;
}

void CameraShakeExtension::Reset() { Current() = {}; }

float CameraShakeExtension::JoltFor(const CourseEvent& event)
{
    switch (event.kind) {
    // A value of 15 gives 0.08 + 0.2 * 0.5 = 0.18; from 30 up it stays at 0.28.
    case CourseEventKind::PropBreakThrough: return 0.08f + 0.2f * std::clamp(event.value / 30.0f, 0.0f, 1.0f);
    case CourseEventKind::PropBurst: return 0.04f;
    case CourseEventKind::WaterEntered: return 0.12f;
    case CourseEventKind::ChasmFailed: return 0.15f;
    default: return 0.0f;
    }
}

void CameraShakeExtension::Awake()
{
    CourseEvents::OnEvent().Add([](const CourseEvent& e) { Jolt(JoltFor(e)); }, this);
}

void CameraShakeExtension::PostPipelineStageCallback(Platform::VirtualCamera&, Platform::CameraStage stage,
                                                     Platform::CameraStateData& state, float)
{
    if (stage != Platform::CameraStage::Finalize)
        return;
    const Platform::Vector2 offset = Offset();
    if (offset.x == 0.0f && offset.y == 0.0f)
        return;
    // Rotated so the shake runs along the camera's own right and up axes, not the world's.
    state.position += state.rotation * Platform::Vector3{offset.x, offset.y, 0.0f};
}

} // namespace Kestova
