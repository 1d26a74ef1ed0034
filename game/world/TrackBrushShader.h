#pragma once
// The brush that draws the terrain track mask. Pass 0 (strokes) covers a capsule around each
// stroke's segment: texture channel 0 holds the texel's place along and across the stroke,
// channel 1 the stroke's half length and radius, and "_Softness" the share of the radius over
// which the edge fades; strokes accumulate (the larger value stays). Pass 1 (clear) writes 0.
// The CPU functions are what the headless backend draws with; a drawing backend compiles the
// program of the same name.
#include <memory>

namespace Platform {
class Shader;
}

namespace Kestova {

constexpr const char* TrackBrushShaderName = "Kestova/TrackBrush";

// One shared instance.
const std::shared_ptr<const Platform::Shader>& TrackBrushShader();

// Coverage of the capsule at a texel: 1 inside, 0 outside, faded over the last `softness` of the
// radius.
float TrackBrushCoverage(float along, float across, float halfLength, float radius, float softness);

} // namespace Kestova
