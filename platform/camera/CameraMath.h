#pragma once
// Small rotation helpers shared by the camera stages.
#include "platform/math/MathTypes.h"

namespace Platform::CameraMath {

// The yaw-only part of a rotation: its forward flattened onto the ground plane. When the
// forward is vertical the up vector gives the heading (the way the top of the view points).
Quaternion Heading(Quaternion rotation);

} // namespace Platform::CameraMath
