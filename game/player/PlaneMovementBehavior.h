#pragma once
// The simple plane: the vertical stick pitches the body and the velocity keeps its speed along
// the nose. No lift, no fuel, no crash of its own.
#include "game/player/MovementBehavior.h"

namespace Kestova {

class PlaneMovementBehavior : public MovementBehavior {
public:
    PlaneMovementBehavior(float pitchSpeed, float maxPitchAngle, bool invertPitch)
        : pitchSpeed(pitchSpeed), maxPitchAngle(maxPitchAngle), invertPitch(invertPitch) {}

    void OnEnter(IVehicleHost& character) override;
    void TickMovement(IVehicleHost& character) override;

    float CurrentPitch() const { return currentPitch; } // degrees, positive = nose down
    float PitchSpeed() const { return pitchSpeed; }

private:
    float pitchSpeed;
    float maxPitchAngle;
    bool invertPitch;
    float currentPitch = 0.0f;
};

} // namespace Kestova
