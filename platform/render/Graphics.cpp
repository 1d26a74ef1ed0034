#include "platform/render/Graphics.h"

#include <algorithm>
#include <cmath>

#include <glm/vec4.hpp>

#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"

namespace Platform {

namespace {

GraphicsDevice* device = nullptr;

std::uint8_t ToByte(float v)
{
    if (!(v > 0.0f))
        return 0;
    if (v >= 1.0f)
        return 255;
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

struct Target {
    RenderTexture* texture = nullptr;
    std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int channels = 1;
};

void Write(std::uint8_t* texel, int channels, Vector4 value, BlendOp blend)
{
    const float src[4] = {value.r, value.g, value.b, value.a};
    for (int c = 0; c < channels; ++c) {
        const std::uint8_t s = ToByte(src[c]);
        switch (blend) {
        case BlendOp::Replace: texel[c] = s; break;
        case BlendOp::Max: texel[c] = std::max(texel[c], s); break;
        case BlendOp::Alpha: {
            const float a = std::clamp(value.a, 0.0f, 1.0f);
            texel[c] = ToByte(src[c] * a + (texel[c] / 255.0f) * (1.0f - a));
            break;
        }
        }
    }
}

struct Vertex {
    float x, y; // texel space
    Vector2 uv0, uv1;
};

void DrawTriangle(const Target& target, const Vertex& a, const Vertex& b, const Vertex& c, const ShaderPass& pass,
                  const MaterialProperties& properties)
{
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (!(std::abs(area) > 1e-12f))
        return;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}) - 0.5f)));
    const int x1 = std::min(target.width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}) - 0.5f)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}) - 0.5f)));
    const int y1 = std::min(target.height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}) - 0.5f)));
    if (x0 > x1 || y0 > y1)
        return;
    const float inv = 1.0f / area;
    FragmentInput in;
    for (int y = y0; y <= y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        std::uint8_t* row = target.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(target.width) * static_cast<std::size_t>(target.channels);
        for (int x = x0; x <= x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            // Barycentric weights (signed by the winding, normalised by the area).
            const float wa = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) * inv;
            const float wb = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) * inv;
            const float wc = 1.0f - wa - wb;
            if (wa < 0.0f || wb < 0.0f || wc < 0.0f)
                continue;
            in.uv0 = a.uv0 * wa + b.uv0 * wb + c.uv0 * wc;
            in.uv1 = a.uv1 * wa + b.uv1 * wb + c.uv1 * wc;
            Write(row + static_cast<std::size_t>(x) * static_cast<std::size_t>(target.channels), target.channels, pass.fragment(in, properties),
                  pass.blend);
        }
    }
}

void DrawMesh(const Target& target, const glm::mat4& viewProjection, const CommandBuffer::Command& command)
{
    const Mesh& mesh = *command.mesh;
    const Material& material = *command.material;
    const ShaderPass* pass = material.program ? material.program->Pass(command.pass) : nullptr;
    if (!pass || !pass->fragment)
        return;
    const glm::mat4 m = viewProjection * command.matrix;
    const std::size_t count = mesh.vertices.size();
    auto vertex = [&](int index, Vertex& out) {
        if (index < 0 || static_cast<std::size_t>(index) >= count)
            return false;
        const std::size_t i = static_cast<std::size_t>(index);
        const glm::vec4 clip = m * glm::vec4(mesh.vertices[i], 1.0f);
        const float w = clip.w != 0.0f ? clip.w : 1.0f;
        out.x = (clip.x / w * 0.5f + 0.5f) * static_cast<float>(target.width);
        out.y = (clip.y / w * 0.5f + 0.5f) * static_cast<float>(target.height);
        out.uv0 = i < mesh.uv.size() ? mesh.uv[i] : Vector2(0.0f);
        out.uv1 = i < mesh.uv2.size() ? mesh.uv2[i] : Vector2(0.0f);
        return true;
    };
    Vertex a{}, b{}, c{};
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3)
        if (vertex(mesh.triangles[t], a) && vertex(mesh.triangles[t + 1], b) && vertex(mesh.triangles[t + 2], c))
            DrawTriangle(target, a, b, c, *pass, material.Properties());
}

} // namespace

void Graphics::ExecuteCommandBuffer(const CommandBuffer& buffer)
{
    Target target;
    glm::mat4 view(1.0f), projection(1.0f), viewProjection(1.0f);
    for (const CommandBuffer::Command& command : buffer.Commands()) {
        switch (command.op) {
        case CommandBuffer::Op::SetRenderTarget:
            target = {};
            if (command.target && command.target->IsCreated()) {
                target.texture = command.target;
                target.width = command.target->width();
                target.height = command.target->height();
                target.channels = command.target->Channels();
                target.pixels = command.target->MutablePixels().data();
            } else {
                Debug::LogWarning("[Graphics]: command buffer '" + buffer.name + "' targets a render texture that is not created; its draws are skipped.");
            }
            break;
        case CommandBuffer::Op::SetViewProjection:
            view = command.view;
            projection = command.projection;
            viewProjection = projection * view;
            break;
        case CommandBuffer::Op::ClearRenderTarget:
            if (target.texture && command.clearColorBuffer)
                target.texture->Fill(command.clearColor);
            break;
        case CommandBuffer::Op::DrawMesh:
            if (target.texture && command.mesh && command.material)
                DrawMesh(target, viewProjection, command);
            break;
        }
    }
    if (device)
        device->Execute(buffer);
}

void Graphics::SetDevice(GraphicsDevice* value) { device = value; }

GraphicsDevice* Graphics::Device() { return device; }

} // namespace Platform
