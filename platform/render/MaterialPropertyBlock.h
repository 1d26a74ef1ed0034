#pragma once
// Per-renderer overrides of material properties: a renderer draws its material with the block's
// values on top, without touching (or cloning) the shared material. Values are copied into the
// renderer by SetPropertyBlock, so one block can be reused for many renderers.
#include <span>
#include <string_view>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/render/MaterialProperties.h"

namespace Platform {

class MaterialPropertyBlock {
public:
    void SetFloat(std::string_view name, float value) { properties.SetFloat(name, value); }
    float GetFloat(std::string_view name) const;
    void SetColor(std::string_view name, Color value) { properties.SetColor(name, value); }
    Color GetColor(std::string_view name) const;
    void SetVector(std::string_view name, Vector4 value) { properties.SetVector(name, value); }
    Vector4 GetVector(std::string_view name) const;
    void SetVectorArray(std::string_view name, std::span<const Vector4> values) { properties.SetVectorArray(name, values); }
    // Empty when the array was never set.
    std::span<const Vector4> GetVectorArray(std::string_view name) const;
    bool HasProperty(std::string_view name) const { return properties.Has(name); }

    void Clear() { properties.Clear(); }
    bool IsEmpty() const { return properties.IsEmpty(); }

    const MaterialProperties& Properties() const { return properties; }

private:
    MaterialProperties properties;
};

} // namespace Platform
