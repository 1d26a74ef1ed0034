/*
 * Runs a triangle-wave power meter. Update advances the clock, folds it into a sweep position t,
 * and ApplySweep draws the needle and percentage from it. A tap disables the component and raises
 * the release with the power at that moment.
 */
#include "game/launch/TimingAimInput.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/QuaternionMath.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Kestova {

void TimingAimInput::OnEnable()
{
    time = 0.0f;
    t = 0.0f;
    ApplySweep();
}

void TimingAimInput::Update()
{
    time += Platform::Time::deltaTime();
    const float length = cycleDuration;
    if (length > 0.0f) {
        // Folds the time into one there-and-back trip. With a 1 s sweep, time 1.25 gives r 1.25
        // and t 0.75, so the power is 0.5.
        float r = time - 2.0f * length * std::floor(time / (2.0f * length));
        r = Platform::Mathf::Clamp(r, 0.0f, 2.0f * length);
        t = (length - std::fabs(r - length)) / length;
    } else {
        t = 0.0f; // a zero-length sweep has nowhere to go
    }
    ApplySweep();
}

void TimingAimInput::OnPointerDown(Platform::PointerEventData& /*data*/)
{
    // Stopping first freezes t; enabling again restarts from 0.
    SetEnabled(false);
    const float power = GetPower();
    RaiseAimReleased(power, power, 0.0f);
}

float TimingAimInput::GetPower() const
{
    return 1.0f - std::fabs(t - 0.5f) * 2.0f;
}

void TimingAimInput::ApplySweep()
{
    if (needle) {
        const float degrees = arcAngle * 0.5f - arcAngle * Platform::Mathf::Clamp01(t);
        needle->transform().SetLocalRotation(Platform::QuaternionMath::AngleAxis(degrees, {0.0f, 0.0f, 1.0f}));
    }
    if (powerText)
        powerText->SetText(fmt::format("{}%", Platform::Mathf::RoundToInt(GetPower() * 100.0)));
}

} // namespace Kestova
