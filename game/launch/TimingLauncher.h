#pragma once
// A fixed-angle launcher whose strength comes from the timing meter's power.
#include "game/launch/Launcher.h"

namespace Kestova {

class TimingLauncher : public Launcher {
public:
    float angle = 35.0f; // degrees above the horizontal

    void SetPower(float power01);
    // The timing meter gives one power: the tension slot carries it, angle and side are fixed.
    void SetAim(float power01, float /*angle01*/, float /*side*/) override { SetPower(power01); }
    float Power() const { return power; }
    Platform::Vector3 GetLaunchVelocity() const override;

private:
    float power = 0.0f; // 0..1
};

} // namespace Kestova
