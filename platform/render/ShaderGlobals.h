#pragma once
// Shader property values set for every material at once (a time of day, a wind, a hole in the
// finish wall seen by every shader that reads "_Center"). A renderer draws a property with its
// override block's value, else its material's, else the global one, else the neutral value
// (Renderer::Resolved*). Main thread only, like the rest of rendering; writing a value that
// already exists never allocates.
#include <string_view>

#include "platform/math/MathTypes.h"
#include "platform/render/MaterialProperties.h"

namespace Platform {

class ShaderGlobals {
public:
    static void SetFloat(std::string_view name, float value) { Table().SetFloat(name, value); }
    static void SetColor(std::string_view name, Color value) { Table().SetColor(name, value); }
    static void SetVector(std::string_view name, Vector4 value) { Table().SetVector(name, value); }
    static const float* FindFloat(std::string_view name) { return Table().FindFloat(name); }
    static const Color* FindColor(std::string_view name) { return Table().FindColor(name); }
    static const Vector4* FindVector(std::string_view name) { return Table().FindVector(name); }
    // For a drawing backend: every global in the order it was first set.
    static const MaterialProperties& Properties() { return Table(); }
    static void Clear() { Table().Clear(); }

private:
    static MaterialProperties& Table();
};

} // namespace Platform
