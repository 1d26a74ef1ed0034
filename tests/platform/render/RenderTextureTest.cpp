// Render textures drawn by command buffers: the headless backend rasterises into the CPU texels,
// so what a pass drew can be read back.
#include <gtest/gtest.h>

#include <memory>

#include <glm/ext/matrix_clip_space.hpp>

#include "platform/log/Log.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialProperties.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/ShaderGlobals.h"

namespace {

using namespace Platform;

// Pass 0 writes "_Value" (Max), pass 1 writes uv0.x (Replace), pass 2 has no CPU function.
Vector4 ValueFragment(const FragmentInput&, const MaterialProperties& m)
{
    const float* v = m.FindFloat("_Value");
    return Vector4(v ? *v : 0.0f);
}
Vector4 UvFragment(const FragmentInput& in, const MaterialProperties&) { return Vector4(in.uv0.x); }

std::shared_ptr<const Shader> TestShader()
{
    auto s = std::make_shared<Shader>();
    s->name = "Test/Brush";
    s->passes = {{"Value", BlendOp::Max, &ValueFragment}, {"Uv", BlendOp::Replace, &UvFragment}, {"GpuOnly", BlendOp::Replace, nullptr}};
    return s;
}

// A quad over [x0, x1] x [y0, y1] in target coordinates 0..1, uv0.x from 0 (left) to 1 (right).
void Quad(Mesh& mesh, float x0, float y0, float x1, float y1)
{
    const int k = mesh.vertexCount();
    mesh.vertices.insert(mesh.vertices.end(), {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
    mesh.uv.insert(mesh.uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh.triangles.insert(mesh.triangles.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
}

struct Drawing : ::testing::Test {
    Drawing() : material(TestShader()) {}

    void Run(const Mesh& mesh, int pass, bool clear = false)
    {
        buffer.Clear();
        buffer.SetRenderTarget(target);
        buffer.SetViewProjectionMatrices(glm::mat4(1.0f), glm::ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f));
        if (clear)
            buffer.ClearRenderTarget(false, true, {0.0f, 0.0f, 0.0f, 0.0f});
        buffer.DrawMesh(mesh, glm::mat4(1.0f), material, 0, pass);
        Graphics::ExecuteCommandBuffer(buffer);
    }

    RenderTexture target{"Mask", 16, 16, 0, TextureFormat::R8};
    Material material;
    CommandBuffer buffer{"Test"};
};

TEST_F(Drawing, QuadsCoverTheirTexelsClipAtTheEdgeAndBlendByPass)
{
    ASSERT_TRUE(target.Create());
    ASSERT_EQ(target.Pixels().size(), 16u * 16u);
    Mesh mesh;
    // Texels 4..7 across, rows 0..3; and one hanging over the right edge (texels 14, 15).
    Quad(mesh, 0.25f, 0.0f, 0.5f, 0.25f);
    Quad(mesh, 0.875f, 0.5f, 1.5f, 0.625f);
    material.SetFloat("_Value", 0.5f);
    Run(mesh, 0);
    EXPECT_NEAR(target.GetValue(4, 0), 0.5f, 0.01f);
    EXPECT_NEAR(target.GetValue(7, 3), 0.5f, 0.01f);
    EXPECT_EQ(target.GetValue(3, 0), 0.0f);
    EXPECT_EQ(target.GetValue(8, 0), 0.0f);
    EXPECT_EQ(target.GetValue(4, 4), 0.0f); // row 4 is v 0.25 and up
    EXPECT_NEAR(target.GetValue(15, 8), 0.5f, 0.01f);
    EXPECT_EQ(target.GetValue(13, 8), 0.0f);

    // Max keeps the larger value, so a weaker stroke over a strong one changes nothing.
    material.SetFloat("_Value", 0.2f);
    Run(mesh, 0);
    EXPECT_NEAR(target.GetValue(5, 1), 0.5f, 0.01f);
    material.SetFloat("_Value", 1.0f);
    Run(mesh, 0);
    EXPECT_NEAR(target.GetValue(5, 1), 1.0f, 0.01f);

    // Replace writes the interpolated channel: texel centres 4.5..7.5 run across the quad.
    Mesh one;
    Quad(one, 0.25f, 0.0f, 0.5f, 0.25f);
    Run(one, 1);
    EXPECT_NEAR(target.GetValue(4, 0), 0.125f, 0.01f);
    EXPECT_NEAR(target.GetValue(7, 0), 0.875f, 0.01f);
    EXPECT_NEAR(target.GetValue(15, 8), 1.0f, 0.01f); // the other quad was not in this draw

    // A pass without a CPU function draws nothing headless; the clear before it still runs.
    Run(one, 2, true);
    for (std::uint8_t texel : target.Pixels())
        ASSERT_EQ(texel, 0);
}

TEST_F(Drawing, FourChannelTargetsAndTargetsThatDoNotExist)
{
    RenderTexture colour("Colour", 8, 8, 0, TextureFormat::RGBA32);
    Mesh mesh;
    Quad(mesh, 0.0f, 0.0f, 1.0f, 1.0f);
    material.SetFloat("_Value", 1.0f);

    // Not created: a warning, nothing drawn, no texels to read.
    LogCapture log;
    buffer.SetRenderTarget(colour);
    buffer.DrawMesh(mesh, glm::mat4(1.0f), material, 0, 0);
    Graphics::ExecuteCommandBuffer(buffer);
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "[Graphics]: command buffer 'Test' targets a render texture that is not created; its draws are skipped."));
    EXPECT_TRUE(colour.Pixels().empty());

    colour.Create();
    buffer.Clear();
    buffer.SetRenderTarget(colour);
    buffer.SetViewProjectionMatrices(glm::mat4(1.0f), glm::ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f));
    buffer.ClearRenderTarget(false, true, {0.0f, 0.5f, 0.0f, 1.0f});
    Graphics::ExecuteCommandBuffer(buffer);
    const Color cleared = colour.GetPixel(3, 3);
    EXPECT_NEAR(cleared.g, 0.5f, 0.01f);
    EXPECT_EQ(cleared.r, 0.0f);
    EXPECT_EQ(cleared.a, 1.0f);
    colour.Release();
    EXPECT_FALSE(colour.IsCreated());
    EXPECT_TRUE(colour.Pixels().empty());
}

// A drawing backend hears every executed buffer; with the CPU copy switched off only it draws.
TEST_F(Drawing, AnAttachedDeviceHearsEachBufferAndMayTakeOverTheDrawing)
{
    struct Device : GraphicsDevice {
        int executed = 0;
        std::size_t commands = 0;
        void Execute(const CommandBuffer& b) override
        {
            ++executed;
            commands = b.Commands().size();
        }
    } device;
    target.Create();
    Mesh mesh;
    Quad(mesh, 0.0f, 0.0f, 1.0f, 1.0f);
    material.SetFloat("_Value", 1.0f);
    Graphics::SetDevice(&device);
    Run(mesh, 0);
    EXPECT_EQ(device.executed, 1);
    EXPECT_EQ(device.commands, 3u);
    EXPECT_NEAR(target.GetValue(8, 8), 1.0f, 0.01f);

    Graphics::SetCpuRasterization(false);
    Run(mesh, 0, true);
    Graphics::SetCpuRasterization(true);
    Graphics::SetDevice(nullptr);
    EXPECT_EQ(device.executed, 2);
    EXPECT_NEAR(target.GetValue(8, 8), 1.0f, 0.01f); // the CPU texels were left alone
}

TEST(ShaderGlobals, HoldValuesAndTexturesUntilReplaced)
{
    ShaderGlobals::Clear();
    EXPECT_EQ(ShaderGlobals::GetVector("_TrackWindow"), Vector4(0.0f));
    EXPECT_EQ(ShaderGlobals::GetTexture("_TrackMask"), nullptr);
    EXPECT_TRUE(ShaderGlobals::GetVectorArray("_TrackTints").empty());

    auto mask = std::make_shared<RenderTexture>("Mask", 4, 4, 0, TextureFormat::R8);
    std::weak_ptr<RenderTexture> watch = mask;
    ShaderGlobals::SetTexture("_TrackMask", mask);
    ShaderGlobals::SetVector("_TrackWindow", {1, 2, 3, 4});
    const Vector4 tints[2] = {Vector4(1.0f), Vector4(0.5f)};
    ShaderGlobals::SetVectorArray("_TrackTints", tints);
    mask.reset();
    ASSERT_FALSE(watch.expired()); // published textures stay alive
    EXPECT_EQ(ShaderGlobals::GetTexture("_TrackMask")->name, "Mask");
    EXPECT_EQ(ShaderGlobals::GetVector("_TrackWindow"), Vector4(1, 2, 3, 4));
    ASSERT_EQ(ShaderGlobals::GetVectorArray("_TrackTints").size(), 2u);

    ShaderGlobals::SetTexture("_TrackMask", Texture::Black());
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(ShaderGlobals::GetTexture("_TrackMask")->GetPixel(0, 0), (Color{0.0f, 0.0f, 0.0f, 1.0f}));
    ShaderGlobals::Clear();
}

} // namespace
