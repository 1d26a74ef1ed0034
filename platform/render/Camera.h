#pragma once
// A perspective camera covering the full screen. Its view looks along the object's +Z with +Y
// up and +X right (left-handed); the object's scale does not affect the view. Screen points are
// in pixels with the origin at the bottom-left; viewport points run 0..1 across the screen. Both
// carry, as z, the depth of the point along the camera's forward axis in world units.
#include <span>

#include "platform/core/Behaviour.h"
#include "platform/math/MathTypes.h"
#include "platform/render/Ray.h"

namespace Platform {

class Camera : public Behaviour {
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    // Authored settings.
    float fieldOfView = 60.0f;    // degrees, vertical
    float nearClipPlane = 0.3f;   // world units in front of the camera
    float farClipPlane = 1000.0f; // world units in front of the camera

    ~Camera() override;

    // The first enabled camera (in the order cameras were enabled) whose object is tagged
    // "MainCamera"; nullptr when there is none.
    static Camera* main();
    // Every enabled camera, in the order they were enabled.
    static std::span<Camera* const> allCameras();

    // Screen width / height (1 without a screen).
    float aspect() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The ray from the near plane through the screen point (pixels, z ignored).
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Platform
