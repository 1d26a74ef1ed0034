/*
 * Keeps process-wide shader values in two function-local statics, a property table and a flat list
 * of named textures. Setters and getters reach them through the accessors, so each is built on
 * first use, even when that happens during static initialisation.
 */
#include "platform/render/ShaderGlobals.h"

#include "platform/render/Texture.h"

namespace Platform {

MaterialProperties& ShaderGlobals::Values()
{
    static MaterialProperties values;
    return values;
}

std::vector<std::pair<std::string, std::shared_ptr<const Texture>>>& ShaderGlobals::TextureList()
{
    static std::vector<std::pair<std::string, std::shared_ptr<const Texture>>> textures;
    return textures;
}

void ShaderGlobals::SetTexture(std::string_view name, std::shared_ptr<const Texture> texture)
{
    // An existing entry is overwritten in place, so a name appears once. Storing a null texture
    // keeps the entry, and GetTexture then returns null just as for an unset name.
    for (auto& [key, value] : TextureList())
        if (key == name) {
            value = std::move(texture);
            return;
        }
    TextureList().emplace_back(std::string(name), std::move(texture));
}

float ShaderGlobals::GetFloat(std::string_view name)
{
    const float* f = Values().FindFloat(name);
    return f ? *f : 0.0f;
}

Color ShaderGlobals::GetColor(std::string_view name)
{
    const Color* c = Values().FindColor(name);
    return c ? *c : Color{};
}

Vector4 ShaderGlobals::GetVector(std::string_view name)
{
    const Vector4* v = Values().FindVector(name);
    return v ? *v : Vector4(0.0f);
}

std::span<const Vector4> ShaderGlobals::GetVectorArray(std::string_view name)
{
    const std::vector<Vector4>* a = Values().FindVectorArray(name);
    // The span borrows the stored array, so don't hold it across a later set or Clear.
    return a ? std::span<const Vector4>(*a) : std::span<const Vector4>();
}

const Texture* ShaderGlobals::GetTexture(std::string_view name)
{
    for (const auto& [key, value] : TextureList())
        if (key == name)
            return value.get();
    return nullptr;
}

void ShaderGlobals::Clear()
{
    Values().Clear();
    TextureList().clear();
}

} // namespace Platform
