/*
 * Builds GLSL programs from a vertex and a fragment body. Build puts the target's header before
 * each body with ShaderSource, compiles both through Compile and links them, passing on the
 * driver's log when a step fails. Building, using and destroying a program all need a current GL
 * context.
 */
#include "platform/desktop/GlProgram.h"

#include <epoxy/gl.h>

#include <vector>

#include <fmt/format.h>

namespace Platform {

// GLSL wants the version line first, so a body must not bring its own. The driver's log counts the
// added lines: a body starts on the second line for the core target and on the fifth in an ES
// fragment shader.
std::string ShaderSource(GlslTarget target, ShaderStage stage, std::string_view body)
{
    std::string source;
    if (target == GlslTarget::Es300) {
        source = "#version 300 es\n";
        // ES has no default float precision in fragment shaders; high everywhere keeps the two
        // targets computing alike (shadow depths need it).
        source += stage == ShaderStage::Fragment ? "precision highp float;\nprecision highp sampler2D;\nprecision highp sampler2DShadow;\n" : "precision highp float;\n";
    } else {
        source = "#version 330 core\n";
    }
    source += body;
    return source;
}

namespace {

// Returns 0 on failure, which is never a valid shader name.
unsigned Compile(GLenum kind, const std::string& source, std::string_view name, std::string& error)
{
    const unsigned shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // A driver may report an empty log; one zeroed char still makes a valid string.
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = fmt::format("shader \"{}\" ({}): {}", name, kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlProgram::~GlProgram()
{
    if (program)
        glDeleteProgram(program);
}

bool GlProgram::Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody, std::string& error,
                      GlslTarget target)
{
    const unsigned vs = Compile(GL_VERTEX_SHADER, ShaderSource(target, ShaderStage::Vertex, vertexBody), name, error);
    if (!vs)
        return false;
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, ShaderSource(target, ShaderStage::Fragment, fragmentBody), name, error);
    if (!fs) {
        // The vertex shader has no program to belong to yet, so it is deleted by hand.
        glDeleteShader(vs);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetProgramInfoLog(program, length, nullptr, log.data());
        error = fmt::format("program \"{}\": {}", name, log.data());
        glDeleteProgram(program);
        program = 0;
        return false;
    }
    return true;
}

// Gives -1 for a name the linker dropped or never saw; glUniform calls ignore that location.
int GlProgram::Uniform(const char* name) const
{
    return glGetUniformLocation(program, name);
}

void GlProgram::Use() const
{
    glUseProgram(program);
}

} // namespace Platform
