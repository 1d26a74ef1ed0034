/*
 * Replays command buffers on the CPU into the byte pixels of render textures, and passes them to a
 * drawing device when one is set. A draw goes from mesh to triangles, each triangle to one span of
 * texels per row, and each span through the pass's constant or fragment function and its blend.
 * Separately, it gathers the instanced draws requested during the current frame for a reader to
 * collect. The device, the CPU switch and the instanced list are shared by the whole process.
 */
#include "platform/render/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/vec4.hpp>

#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/core/Time.h"

namespace Platform {

namespace {

GraphicsDevice* device = nullptr;
bool cpuRasterization = true;

// Only the first count entries belong to the stamped frame; later ones are old slots kept for
// reuse.
struct InstancedList {
    std::vector<InstancedDraw> draws;
    std::size_t count = 0;
    std::uint64_t frame = 0;
};

InstancedList& Instanced()
{
    static InstancedList list;
    return list;
}

std::uint8_t ToByte(float v)
{
    // Written as a negation so that NaN also becomes 0.
    if (!(v > 0.0f))
        return 0;
    if (v >= 1.0f)
        return 255;
    // Adding a half rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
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
            // The source alpha weights every channel, alpha included. Source 1.0 at alpha 0.25
            // over a texel of 0 stores 64.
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

// The x range (texel centres) where the edge weight alpha + beta * px stays >= 0, intersected
// into [lo, hi].
void ClipSpan(float alpha, float beta, float& lo, float& hi)
{
    // The weight is zero at px = -alpha / beta, and a positive beta puts the inside to the right.
    // With alpha -3 and beta 0.5, lo rises to 6.
    if (beta > 0.0f)
        lo = std::max(lo, -alpha / beta);
    else if (beta < 0.0f)
        hi = std::min(hi, -alpha / beta);
    else if (alpha < 0.0f)
        hi = lo - 1.0f; // never inside on this row
}

void DrawTriangle(const Target& target, const Vertex& a, const Vertex& b, const Vertex& c, const ShaderPass& pass,
                  const MaterialProperties& properties)
{
    // Twice the signed area. Dividing by it, sign included, makes the weights positive inside for
    // either winding, so both faces are drawn.
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (!(std::abs(area) > 1e-12f))
        return;
    // Rounding outwards may include a row whose centre misses the triangle: a lowest y of 2.2
    // gives row 1, centre 1.5. The span clipping below leaves such rows empty.
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}) - 0.5f)));
    const int y1 = std::min(target.height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}) - 0.5f)));
    const float xMin = std::min({a.x, b.x, c.x}), xMax = std::max({a.x, b.x, c.x});
    if (y0 > y1 || xMax < 0.0f || xMin > static_cast<float>(target.width))
        return;
    const float inv = 1.0f / area;
    // Each weight is linear along a row: w(px) = alpha + beta * px, beta the same on every row.
    const float betaA = (b.y - c.y) * inv, betaB = (c.y - a.y) * inv;
    const std::size_t stride = static_cast<std::size_t>(target.channels);
    std::uint8_t constant[4] = {};
    if (pass.writesConstant) {
        const float v[4] = {pass.constantValue.r, pass.constantValue.g, pass.constantValue.b, pass.constantValue.a};
        for (int k = 0; k < 4; ++k)
            constant[k] = ToByte(v[k]);
    }
    FragmentInput in;
    for (int y = y0; y <= y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        // The weights of a and b at px = 0 on this row's centre line.
        const float alphaA = (b.x * (c.y - py) - (b.y - py) * c.x) * inv;
        const float alphaB = (c.x * (a.y - py) - (c.y - py) * a.x) * inv;
        // wc = 1 - wa - wb.
        const float alphaC = 1.0f - alphaA - alphaB, betaC = -betaA - betaB;
        // Start from the first and last texel centres, then keep only the part where all three
        // weights are non-negative.
        float lo = 0.5f, hi = static_cast<float>(target.width) - 0.5f;
        ClipSpan(alphaA, betaA, lo, hi);
        ClipSpan(alphaB, betaB, lo, hi);
        ClipSpan(alphaC, betaC, lo, hi);
        if (!(lo <= hi))
            continue;
        // Back from centres to indices, rounding inwards: lo 3.2 and hi 6.4 give texels 3 to 5,
        // whose centres 3.5 and 5.5 lie inside.
        const int x0 = std::max(0, static_cast<int>(std::ceil(lo - 0.5f)));
        const int x1 = std::min(target.width - 1, static_cast<int>(std::floor(hi - 0.5f)));
        if (x0 > x1)
            continue;
        std::uint8_t* texel = target.pixels + (static_cast<std::size_t>(y) * static_cast<std::size_t>(target.width) + static_cast<std::size_t>(x0)) * stride;
        const std::size_t count = static_cast<std::size_t>(x1 - x0 + 1);
        // A replacing constant needs neither weights nor the old texel, so the span is filled
        // directly. Any target that is not single-channel is taken to have four bytes per texel.
        if (pass.writesConstant && pass.blend == BlendOp::Replace) {
            if (stride == 1)
                std::memset(texel, constant[0], count);
            else
                for (std::size_t i = 0; i < count; ++i)
                    std::memcpy(texel + i * 4, constant, 4);
            continue;
        }
        if (pass.writesConstant) {
            for (int x = x0; x <= x1; ++x, texel += stride)
                Write(texel, target.channels, pass.constantValue, pass.blend);
            continue;
        }
        // The weights, and with them the channels, step linearly along the row.
        const float px0 = static_cast<float>(x0) + 0.5f;
        float wa = alphaA + betaA * px0, wb = alphaB + betaB * px0;
        const Vector2 uv0Base = c.uv0, uv1Base = c.uv1;
        // Since wc = 1 - wa - wb, each coordinate is c's value plus weighted differences, and wc
        // need not be stepped.
        const Vector2 uv0A = a.uv0 - c.uv0, uv0B = b.uv0 - c.uv0, uv1A = a.uv1 - c.uv1, uv1B = b.uv1 - c.uv1;
        const bool oneChannel = stride == 1;
        for (int x = x0; x <= x1; ++x, texel += stride, wa += betaA, wb += betaB) {
            in.uv0 = uv0Base + uv0A * wa + uv0B * wb;
            in.uv1 = uv1Base + uv1A * wa + uv1B * wb;
            const Vector4 value = pass.fragment(in, properties);
            // Gives what Write would for one channel. Alpha blending is left to Write because it
            // also needs the source alpha.
            if (oneChannel && pass.blend != BlendOp::Alpha) {
                const std::uint8_t v = ToByte(value.r);
                *texel = pass.blend == BlendOp::Max ? std::max(*texel, v) : v;
            } else {
                Write(texel, target.channels, value, pass.blend);
            }
        }
    }
}

void DrawMesh(const Target& target, const glm::mat4& viewProjection, const CommandBuffer::Command& command)
{
    const Mesh& mesh = *command.mesh;
    const Material& material = *command.material;
    const ShaderPass* pass = material.program ? material.program->Pass(command.pass) : nullptr;
    // DrawTriangle calls the fragment function unchecked whenever the pass has no constant, so a
    // pass with neither must stop here.
    if (!pass || (!pass->fragment && !pass->writesConstant))
        return;
    const glm::mat4 m = viewProjection * command.matrix;
    const std::size_t count = mesh.vertices.size();
    auto vertex = [&](int index, Vertex& out) {
        // A bad index drops its whole triangle.
        if (index < 0 || static_cast<std::size_t>(index) >= count)
            return false;
        const std::size_t i = static_cast<std::size_t>(index);
        const glm::vec4 clip = m * glm::vec4(mesh.vertices[i], 1.0f);
        const float w = clip.w != 0.0f ? clip.w : 1.0f;
        // Maps -1..1 to 0..width: -0.5 on a 256-wide target lands at 64. Depth is not read, so
        // triangles are written in index order.
        out.x = (clip.x / w * 0.5f + 0.5f) * static_cast<float>(target.width);
        out.y = (clip.y / w * 0.5f + 0.5f) * static_cast<float>(target.height);
        out.uv0 = i < mesh.uv.size() ? mesh.uv[i] : Vector2(0.0f);
        out.uv1 = i < mesh.uv2.size() ? mesh.uv2[i] : Vector2(0.0f);
        return true;
    };
    Vertex a{}, b{}, c{};
    // Adding to t, rather than subtracting from the unsigned size, keeps an empty list from
    // wrapping. One or two leftover indices are ignored.
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3)
        if (vertex(mesh.triangles[t], a) && vertex(mesh.triangles[t + 1], b) && vertex(mesh.triangles[t + 2], c))
            DrawTriangle(target, a, b, c, *pass, material.Properties());
}

} // namespace

void Graphics::ExecuteCommandBuffer(const CommandBuffer& buffer)
{
    // With the CPU path off and no device set, the buffer has no effect.
    if (!cpuRasterization) {
        if (device)
            device->Execute(buffer);
        return;
    }
    Target target;
    // The matrices start as identity for each buffer and carry over when the target changes.
    glm::mat4 view(1.0f), projection(1.0f), viewProjection(1.0f);
    for (const CommandBuffer::Command& command : buffer.Commands()) {
        switch (command.op) {
        case CommandBuffer::Op::SetRenderTarget:
            // Cleared first, so a failed switch skips later draws instead of sending them to the
            // previous target.
            target = {};
            if (command.target && command.target->IsCreated()) {
                target.texture = command.target;
                target.width = command.target->width();
                target.height = command.target->height();
                target.channels = command.target->Channels();
                // Fetched once and used by the draws that follow, so the pixel storage must not
                // move until the next target switch.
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
    // The device gets the whole buffer too, after the CPU pass has finished.
    if (device)
        device->Execute(buffer);
}

// Only the address is kept, so the device must outlive its use here or be replaced with nullptr
// first.
void Graphics::SetDevice(GraphicsDevice* value) { device = value; }

GraphicsDevice* Graphics::Device() { return device; }

void Graphics::SetCpuRasterization(bool on) { cpuRasterization = on; }

bool Graphics::CpuRasterization() { return cpuRasterization; }

void Graphics::DrawMeshInstanced(std::shared_ptr<const Mesh> mesh, std::shared_ptr<const Material> material,
                                 std::span<const glm::mat4> matrices, const Camera* camera)
{
    if (!mesh || matrices.empty())
        return;
    InstancedList& list = Instanced();
    // The first accepted draw of a new frame restarts the list while keeping its slots.
    if (list.frame != Time::frameCount()) {
        list.frame = Time::frameCount();
        list.count = 0;
    }
    // Growing may move the entries, so a span from InstancedDraws should not be held across
    // further calls.
    if (list.count == list.draws.size())
        list.draws.emplace_back();
    InstancedDraw& d = list.draws[list.count++];
    d.mesh = std::move(mesh);
    d.material = std::move(material);
    d.matrices = matrices;
    d.camera = camera;
}

std::span<const InstancedDraw> Graphics::InstancedDraws()
{
    const InstancedList& list = Instanced();
    // If nothing was queued this frame, the list still holds an earlier frame's draws, which must
    // not be returned.
    if (list.frame != Time::frameCount())
        return {};
    return {list.draws.data(), list.count};
}

} // namespace Platform
