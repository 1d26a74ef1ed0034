#pragma once
#include "platform/math/MathTypes.h"

namespace Kestova {

// The run camera of one character.
struct RunCameraSettings {
    Platform::Vector3 shoulderOffset{0.0f, 6.0f, -10.0f}; // m
    float cameraDistance = 3.0f;                          // m
    float fieldOfView = 60.0f;                            // degrees
};

} // namespace Kestova
