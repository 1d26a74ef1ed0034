#pragma once
// Process-wide shader values: what every material reads when neither it nor the renderer's
// property block sets the property ("_TrackMask", "_TrackWindow", a hole seen by every shader that
// reads "_Center"; Renderer::Resolved* takes block, then material, then global). Writing a property that
// already exists allocates nothing (the values live in flat lists, like a material's). Game code
// on the main thread only.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/render/MaterialProperties.h"

namespace Platform {

class Texture;

class ShaderGlobals {
public:
    static void SetFloat(std::string_view name, float value) { Values().SetFloat(name, value); }
    static void SetColor(std::string_view name, Color value) { Values().SetColor(name, value); }
    static void SetVector(std::string_view name, Vector4 value) { Values().SetVector(name, value); }
    static void SetVectorArray(std::string_view name, std::span<const Vector4> values) { Values().SetVectorArray(name, values); }
    // The table keeps the texture alive until the name is given another one.
    static void SetTexture(std::string_view name, std::shared_ptr<const Texture> texture);

    // Unset values read neutral: 0, white, the zero vector, an empty array, no texture.
    static float GetFloat(std::string_view name);
    static Color GetColor(std::string_view name);
    static Vector4 GetVector(std::string_view name);
    static std::span<const Vector4> GetVectorArray(std::string_view name);
    static const Texture* GetTexture(std::string_view name);

    // Nothing when unset, for a lookup that must tell unset from neutral.
    static const float* FindFloat(std::string_view name) { return Values().FindFloat(name); }
    static const Color* FindColor(std::string_view name) { return Values().FindColor(name); }
    static const Vector4* FindVector(std::string_view name) { return Values().FindVector(name); }

    // For a drawing backend.
    static const MaterialProperties& Properties() { return Values(); }
    static const std::vector<std::pair<std::string, std::shared_ptr<const Texture>>>& Textures() { return TextureList(); }

    // Forgets every value (tests).
    static void Clear();

private:
    static MaterialProperties& Values();
    static std::vector<std::pair<std::string, std::shared_ptr<const Texture>>>& TextureList();
};

} // namespace Platform
