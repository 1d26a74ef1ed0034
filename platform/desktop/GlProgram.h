#pragma once
// A linked GLSL program. Shader bodies are written once in the common subset of GLSL 3.30 core
// and GLSL ES 3.00; ShaderSource puts the right version line (and the ES precision defaults) in
// front, so the same text serves the desktop context and a later phone port.
#include <string>
#include <string_view>

namespace Platform {

enum class GlslTarget { Core330, Es300 };
enum class ShaderStage { Vertex, Fragment };

// The full source of a shader for `target`: version line, precision (ES), then `body`.
std::string ShaderSource(GlslTarget target, ShaderStage stage, std::string_view body);

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the compiler's log in `error`.
    bool Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody, std::string& error,
               GlslTarget target = GlslTarget::Core330);
    unsigned id() const { return program; }
    int Uniform(const char* name) const;
    void Use() const;

private:
    unsigned program = 0;
};

} // namespace Platform
