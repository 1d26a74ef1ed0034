#pragma once
// A list of drawing commands into render textures, executed at once by
// Graphics::ExecuteCommandBuffer. Commands keep pointers to their target, meshes and materials:
// those must live until the buffer is executed. Clear() keeps the list's storage, so a buffer
// rebuilt every frame allocates nothing once warm.
#include <span>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/math/MathTypes.h"

namespace Platform {

class Material;
class Mesh;
class RenderTexture;

class CommandBuffer {
public:
    enum class Op { SetRenderTarget, SetViewProjection, ClearRenderTarget, DrawMesh };

    struct Command {
        Op op = Op::DrawMesh;
        RenderTexture* target = nullptr;     // SetRenderTarget
        glm::mat4 view{1.0f};                // SetViewProjection
        glm::mat4 projection{1.0f};          // SetViewProjection
        Color clearColor{0.0f, 0.0f, 0.0f, 0.0f}; // ClearRenderTarget
        bool clearColorBuffer = true;        // ClearRenderTarget
        const Mesh* mesh = nullptr;          // DrawMesh
        glm::mat4 matrix{1.0f};              // DrawMesh: the mesh's object-to-world matrix
        const Material* material = nullptr;  // DrawMesh
        int pass = 0;                        // DrawMesh: the shader pass
    };

    CommandBuffer() = default;
    explicit CommandBuffer(std::string bufferName) : name(std::move(bufferName)) {}

    std::string name;

    void Clear() { commands.clear(); }
    void SetRenderTarget(RenderTexture& target);
    void SetViewProjectionMatrices(const glm::mat4& view, const glm::mat4& projection);
    void ClearRenderTarget(bool clearDepth, bool clearColor, Color backgroundColor);
    void DrawMesh(const Mesh& mesh, const glm::mat4& matrix, const Material& material, int submesh = 0, int pass = 0);

    std::span<const Command> Commands() const { return commands; }

private:
    std::vector<Command> commands;
};

} // namespace Platform
