#pragma once
// A shader program: a name (what a drawing backend compiles) and its passes. A pass may carry a
// CPU fragment function, which the headless backend runs for every covered texel when a command
// buffer draws into a render texture; passes without one draw nothing headless.
#include <memory>
#include <string>
#include <vector>

#include "platform/math/MathTypes.h"

namespace Platform {

class MaterialProperties;

// What a fragment sees: the mesh's two texture channels, interpolated over the triangle.
struct FragmentInput {
    Vector2 uv0{0.0f};
    Vector2 uv1{0.0f};
};

// Returns the colour written (one-channel targets take its r).
using FragmentFunction = Vector4 (*)(const FragmentInput& input, const MaterialProperties& material);

enum class BlendOp {
    Replace, // the fragment's value
    Max,     // the larger of the fragment's and the target's, per channel (marks accumulate)
    Alpha,   // the fragment over the target by its alpha
};

struct ShaderPass {
    std::string name;
    BlendOp blend = BlendOp::Replace;
    FragmentFunction fragment = nullptr;
    // A pass whose output does not depend on the fragment (a clear): the headless backend fills
    // the covered spans with `constantValue` instead of calling `fragment`.
    bool writesConstant = false;
    Vector4 constantValue{0.0f};
};

class Shader {
public:
    std::string name;
    std::vector<ShaderPass> passes;

    int passCount() const { return static_cast<int>(passes.size()); }
    // nullptr for an index out of range.
    const ShaderPass* Pass(int index) const
    {
        return index >= 0 && index < passCount() ? &passes[static_cast<std::size_t>(index)] : nullptr;
    }
};

} // namespace Platform
