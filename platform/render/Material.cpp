/*
 * Reads shader properties by name and turns a failed lookup into a neutral value, so callers get a
 * plain value and never a null pointer.
 */
#include "platform/render/Material.h"

namespace Platform {

Material::Material() : Material(std::string()) {}

Material::Material(std::string materialName) : name(std::move(materialName))
{
    // Stored at once, so HasProperty(MainColor) holds from the start.
    properties.SetColor(MainColor, Color{});
}

Color Material::GetColor(std::string_view property) const
{
    const Color* c = properties.FindColor(property);
    return c ? *c : Color{};
}

float Material::GetFloat(std::string_view property) const
{
    const float* f = properties.FindFloat(property);
    return f ? *f : 0.0f;
}

Vector4 Material::GetVector(std::string_view property) const
{
    const Vector4* v = properties.FindVector(property);
    return v ? *v : Vector4(0.0f);
}

} // namespace Platform
