#pragma once
// One-tap power meter: a needle sweeps back and forth and a tap takes the power under it
// (full in the middle of the sweep, none at both ends).
#include "game/launch/AimInput.h"

namespace Platform {
class RectTransform;
class Text;
} // namespace Platform

namespace Kestova {

class TimingAimInput : public AimInput {
public:
    Platform::RectTransform* needle = nullptr; // rotated to show the sweep
    Platform::Text* powerText = nullptr;       // "{power}%"
    float arcAngle = 120.0f;                   // degrees, the needle's total swing
    float cycleDuration = 1.0f;                // s, one sweep from one end to the other

    AimInputType Type() const override { return AimInputType::Timing; }

    void OnEnable() override;
    void Update() override;
    void OnPointerDown(Platform::PointerEventData& data) override;

    // 1 - |t - 0.5| * 2 for the current sweep position.
    float GetPower() const;
    float Time() const { return time; }
    float SweepPosition() const { return t; }

private:
    void ApplySweep();

    float time = 0.0f; // s since enabled
    float t = 0.0f;    // 0..1
};

} // namespace Kestova
