/*
 * Computes how strongly a capsule-shaped stroke covers a texel and wraps that in a two-pass shader
 * object, built on first request and then shared. The stroke fragment and the public coverage
 * function go through one helper, so equal inputs give equal values in both.
 */
#include "game/world/TrackBrushShader.h"

#include <algorithm>
#include <cmath>

#include "platform/render/MaterialProperties.h"
#include "platform/render/Shader.h"

namespace Kestova {

namespace {

inline float Coverage(float along, float across, float halfLength, float radius, float softness)
{
    // Written as a negated comparison so that a NaN radius also gives 0.
    if (!(radius > 0.0f))
        return 0.0f;
    const float a = std::max(std::abs(along) - halfLength, 0.0f);
    const float d2 = a * a + across * across;
    if (d2 >= radius * radius)
        return 0.0f;
    const float inner = radius * (1.0f - std::clamp(softness, 0.0f, 1.0f));
    if (d2 <= inner * inner)
        return 1.0f;
    // For finite input the returns above leave only distances strictly between inner and radius,
    // so the divisor is not zero even at softness 0. With radius 2 and softness 0.5, inner is 1; a
    // distance of 1.5 gives t = 0.5 and coverage 0.5.
    const float t = (std::sqrt(d2) - inner) / (radius - inner);
    return 1.0f - t * t * (3.0f - 2.0f * t);
}

Platform::Vector4 StrokeFragment(const Platform::FragmentInput& in, const Platform::MaterialProperties& material)
{
    const float* softness = material.FindFloat("_Softness");
    const float c = Coverage(in.uv0.x, in.uv0.y, in.uv1.x, in.uv1.y, softness ? *softness : 0.0f);
    return {c, c, c, c};
}

Platform::Vector4 ClearFragment(const Platform::FragmentInput&, const Platform::MaterialProperties&) { return Platform::Vector4(0.0f); }

} // namespace

float TrackBrushCoverage(float along, float across, float halfLength, float radius, float softness)
{
    return Coverage(along, across, halfLength, radius, softness);
}

const std::shared_ptr<const Platform::Shader>& TrackBrushShader()
{
    static const std::shared_ptr<const Platform::Shader> shader = [] {
        auto s = std::make_shared<Platform::Shader>();
        s->name = TrackBrushShaderName;
        s->passes = {{"Stroke", Platform::BlendOp::Max, &StrokeFragment},
                     {"Clear", Platform::BlendOp::Replace, &ClearFragment, true, Platform::Vector4(0.0f)}};
        return std::shared_ptr<const Platform::Shader>(std::move(s));
    }();
    return shader;
}

} // namespace Kestova
