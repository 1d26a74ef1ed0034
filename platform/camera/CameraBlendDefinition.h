#pragma once
// How the brain moves from one live camera to the next, and the per-camera-pair overrides.
#include <string>

namespace Platform {

struct CameraBlendDefinition {
    enum class Style { Cut, EaseInOut, EaseIn, EaseOut, HardIn, HardOut, Linear };

    Style style = Style::EaseInOut;
    float time = 2.0f; // s

    // 0 for a cut or a non-positive time.
    float Duration() const;
    // Blend weight at u = time in blend / duration, clamped to [0, 1].
    float Weight(float u) const;

    friend bool operator==(const CameraBlendDefinition&, const CameraBlendDefinition&) = default;
};

// Matches cameras by their object names; AnyCamera matches every camera.
struct CameraCustomBlend {
    static constexpr const char* AnyCamera = "**ANY CAMERA**";

    std::string from = AnyCamera;
    std::string to = AnyCamera;
    CameraBlendDefinition blend;
};

} // namespace Platform
