/*
 * Constructors all end in the one taking a name, which seeds the main colour; getters copy the
 * stored value or fall back to a neutral one.
 */
#include "platform/render/Material.h"

#include "platform/render/Shader.h"

namespace Platform {

Material::Material() : Material(std::string()) {}

Material::Material(std::string materialName) : name(std::move(materialName))
{
    properties.SetColor(MainColor, Color{});
}

// A null program gives an empty name and leaves `shader` at "Standard".
Material::Material(std::shared_ptr<const Shader> shaderProgram) : Material(shaderProgram ? shaderProgram->name : std::string())
{
    if (shaderProgram)
        shader = shaderProgram->name;
    // Moved last, because the lines above still read the name through it.
    program = std::move(shaderProgram);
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
