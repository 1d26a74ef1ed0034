#pragma once
// The optical settings a virtual camera hands to the output camera.

namespace Platform {

struct LensSettings {
    float fieldOfView = 60.0f;    // degrees, vertical
    float nearClipPlane = 0.3f;   // world units
    float farClipPlane = 1000.0f; // world units
};

} // namespace Platform
