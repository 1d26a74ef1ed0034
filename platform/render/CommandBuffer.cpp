/*
 * Each call appends one command tagged with its op and fills the fields that op uses, leaving the
 * others at their defaults. Nothing is drawn here; commands are read back in call order.
 */
#include "platform/render/CommandBuffer.h"

namespace Platform {

void CommandBuffer::SetRenderTarget(RenderTexture& target)
{
    Command& c = commands.emplace_back();
    c.op = Op::SetRenderTarget;
    c.target = &target;
}

void CommandBuffer::SetViewProjectionMatrices(const glm::mat4& view, const glm::mat4& projection)
{
    Command& c = commands.emplace_back();
    c.op = Op::SetViewProjection;
    c.view = view;
    c.projection = projection;
}

void CommandBuffer::ClearRenderTarget(bool /*clearDepth*/, bool clearColor, Color backgroundColor)
{
    Command& c = commands.emplace_back();
    c.op = Op::ClearRenderTarget;
    c.clearColorBuffer = clearColor;
    c.clearColor = backgroundColor;
}

// The matrix is copied, but changes made to the mesh or material before execution still show in
// the draw.
void CommandBuffer::DrawMesh(const Mesh& mesh, const glm::mat4& matrix, const Material& material, int /*submesh*/, int pass)
{
    Command& c = commands.emplace_back();
    c.op = Op::DrawMesh;
    c.mesh = &mesh;
    c.matrix = matrix;
    c.material = &material;
    c.pass = pass;
}

} // namespace Platform
