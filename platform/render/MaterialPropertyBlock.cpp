/*
 * Reads overrides by name, with zero, the default colour or an empty span standing in for a name
 * that was never set.
 */
#include "platform/render/MaterialPropertyBlock.h"

namespace Platform {

float MaterialPropertyBlock::GetFloat(std::string_view name) const
{
    const float* f = properties.FindFloat(name);
    return f ? *f : 0.0f;
}

Color MaterialPropertyBlock::GetColor(std::string_view name) const
{
    const Color* c = properties.FindColor(name);
    return c ? *c : Color{};
}

Vector4 MaterialPropertyBlock::GetVector(std::string_view name) const
{
    const Vector4* v = properties.FindVector(name);
    return v ? *v : Vector4(0.0f);
}

std::span<const Vector4> MaterialPropertyBlock::GetVectorArray(std::string_view name) const
{
    const std::vector<Vector4>* a = properties.FindVectorArray(name);
    // The span views the block's own vector: Clear() or a longer array under this name leaves it
    // dangling.
    return a ? std::span<const Vector4>(*a) : std::span<const Vector4>();
}

} // namespace Platform
