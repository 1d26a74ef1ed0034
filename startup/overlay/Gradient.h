#pragma once
// A colour gradient over time 0..1 with separate colour and alpha keys, blended linearly. Before
// the first key and after the last the end key's value holds; no keys read white and opaque.
#include <optional>
#include <vector>

#include "platform/math/MathTypes.h"

namespace Kestova {

struct GradientColorKey {
    Platform::Color color; // alpha ignored
    float time = 0.0f;     // 0..1
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f; // 0..1
};

struct OpaqueBand {
    float begin = 0.0f; // time of the first fully opaque alpha key
    float end = 1.0f;   // time of the last one
};

class Gradient {
public:
    Gradient() = default;
    // Keys are sorted by time; times are clamped to [0, 1].
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    const std::vector<GradientColorKey>& colorKeys() const { return colors; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphas; }

    Platform::Color Evaluate(float time) const;
    // The span between the first and the last alpha key that is exactly 1; empty when there is
    // no such span of non-zero width.
    std::optional<OpaqueBand> FindOpaqueBand() const;

private:
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
};

} // namespace Kestova
