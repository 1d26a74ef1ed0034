#pragma once
// A shader's settings shared by every renderer that uses it (held by std::shared_ptr). A fresh
// material has the main colour "_Color", white. Reading a property that was never set gives the
// neutral value (white, 0, zero vector) without a message, as shaders read unset uniforms.
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/MathTypes.h"
#include "platform/render/MaterialProperties.h"

namespace Platform {

class Shader;

class Material {
public:
    static constexpr const char* MainColor = "_Color";

    Material();
    explicit Material(std::string materialName);
    // A material of the program: named after it, `shader` is its name.
    explicit Material(std::shared_ptr<const Shader> shaderProgram);

    std::string name;
    std::string shader = "Standard"; // the backend's program name
    // The program's passes, when the material was made from one (command buffers draw them).
    std::shared_ptr<const Shader> program;

    // The main colour ("_Color").
    Color color() const { return GetColor(MainColor); }
    void SetColor(Color value) { SetColor(MainColor, value); }

    void SetColor(std::string_view property, Color value) { properties.SetColor(property, value); }
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value) { properties.SetFloat(property, value); }
    float GetFloat(std::string_view property) const;
    void SetVector(std::string_view property, Vector4 value) { properties.SetVector(property, value); }
    Vector4 GetVector(std::string_view property) const;
    bool HasProperty(std::string_view property) const { return properties.Has(property); }

    const MaterialProperties& Properties() const { return properties; }

private:
    MaterialProperties properties;
};

} // namespace Platform
