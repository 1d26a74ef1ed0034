// The grass field: the 16-byte record, its matrices, the baker's determinism, and the per-camera
// culling by distance and view without allocating in a frame.
// The allocation counter below replaces the global operator new with malloc.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <new>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "game/world/GrassBaker.h"
#include "game/world/GrassData.h"
#include "game/world/GrassField.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSystem.h"

namespace {
std::atomic<long> allocations{0};
std::atomic<bool> counting{false};
} // namespace

namespace {
void* Counted(std::size_t size) noexcept
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
} // namespace

// Every plain form is replaced, so whatever the library allocates with one it frees with ours.
void* operator new(std::size_t size)
{
    if (void* p = Counted(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using namespace Kestova;
using Platform::Vector3;

TEST(GrassData, RecordsDecodeYawAndScaleQuantisation)
{
    const struct {
        std::uint16_t yaw, scale;
        float degrees, size;
    } cases[] = {
        {0, 0, 0.0f, 0.0f},
        {16384, 65535, 90.0f, 4.0f},
        {32768, 32768, 180.0f, 32768.0f / 65535.0f * 4.0f},
        {65535, 16384, 65535.0f / 65536.0f * 360.0f, 16384.0f / 65535.0f * 4.0f},
    };
    for (const auto& c : cases) {
        std::uint8_t record[GrassData::InstanceStride];
        GrassData::Encode(record, {1.5f, -2.0f, 300.25f}, c.yaw, c.scale);
        const GrassData::Instance i = GrassData::Decode(record);
        EXPECT_EQ(i.position, Vector3(1.5f, -2.0f, 300.25f));
        EXPECT_FLOAT_EQ(i.yawDegrees, c.degrees) << c.yaw;
        EXPECT_FLOAT_EQ(i.scale, c.size) << c.scale;
    }
    // Little-endian on the wire: yaw 16384 is 00 40.
    std::uint8_t record[GrassData::InstanceStride];
    GrassData::Encode(record, {}, 16384, 1);
    EXPECT_EQ(record[12], 0x00);
    EXPECT_EQ(record[13], 0x40);
    EXPECT_EQ(record[14], 0x01);
}

TEST(GrassData, MatricesPlaceTurnAndScaleEachRecord)
{
    GrassData data;
    data.Append({10.0f, 1.0f, 20.0f}, 90.0f, 2.0f);
    data.Append({0.0f, 0.0f, 0.0f}, -90.0f, 1.0f); // wraps to 270
    data.chunks.push_back({{}, 0, 0, 2});
    data.chunks.push_back({{}, 0, 1, 5}); // claims records the asset does not have
    data.chunks.push_back({{}, 0, 0, 0});

    std::vector<GrassMatrix> m(2);
    data.FillMatrices(0, m);
    const glm::vec4 tip = m[0] * glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(tip.x, 10.0f, 1e-3f); // x turned a quarter about up, doubled
    EXPECT_NEAR(tip.y, 1.0f, 1e-3f);
    EXPECT_NEAR(tip.z, 18.0f, 1e-3f);
    EXPECT_NEAR(data.Decode(data.instances.data() + 16).yawDegrees, 270.0f, 0.01f);

    std::vector<GrassMatrix> damaged(5, GrassMatrix(0.0f));
    data.FillMatrices(1, damaged); // one record there; the rest untouched
    EXPECT_EQ(damaged[0][3][3], 1.0f);
    EXPECT_EQ(damaged[1], GrassMatrix(0.0f));
    data.FillMatrices(2, damaged);
    data.FillMatrices(7, damaged);
}

TEST(GrassBaker, CoversOnlyTheMeadowAndRepeatsFromItsSeed)
{
    GrassBakeSettings s;
    s.minX = -30.0f;
    s.maxX = 30.0f;
    s.minZ = 0.0f;
    s.maxZ = 200.0f;
    s.spacing = 0.5f;
    s.variantCount = 3;
    s.seed = GrassSeed("Level_01");
    auto meadow = [](float, float z) { return z >= 50.0f && z < 150.0f; };
    auto ground = [](float, float z) { return z * 0.1f; };
    auto a = BakeGrass(s, meadow, ground);
    auto b = BakeGrass(s, meadow, ground);
    EXPECT_EQ(a->instances, b->instances);
    ASSERT_GT(a->InstanceCount(), 20000);

    int total = 0;
    for (const GrassData::Chunk& c : a->chunks) {
        EXPECT_LE(c.count, GrassData::MaxChunkInstances);
        EXPECT_EQ(c.start, total);
        EXPECT_LT(c.variant, 3);
        total += c.count;
        for (int k = 0; k < c.count; ++k) {
            const auto i = GrassData::Decode(a->instances.data() + (c.start + k) * GrassData::InstanceStride);
            ASSERT_TRUE(meadow(i.position.x, i.position.z));
            ASSERT_TRUE(c.bounds.Contains(i.position));
            ASSERT_FLOAT_EQ(i.position.y, i.position.z * 0.1f);
        }
    }
    EXPECT_EQ(total, a->InstanceCount());

    s.seed = GrassSeed("Level_02");
    EXPECT_NE(BakeGrass(s, meadow, ground)->instances, a->instances);
}

struct GrassCamera : ::testing::Test {
    Platform::Engine engine;
    std::shared_ptr<GrassData> data = std::make_shared<GrassData>();
    GrassField* field = nullptr;
    Platform::Camera* camera = nullptr;

    // A row of chunks of 10 records along z, centred at z = 0, 20, 40, 65, 80 and one behind at -30.
    void SetUp() override
    {
        for (float z : {-30.0f, 0.0f, 20.0f, 40.0f, 65.0f, 80.0f}) {
            const int start = data->InstanceCount();
            for (int k = 0; k < 10; ++k)
                data->Append({static_cast<float>(k) - 5.0f, 0.0f, z}, 0.0f, 1.0f);
            data->chunks.push_back({{{0.0f, 0.0f, z}, {5.0f, 1.0f, 5.0f}}, 0, start, 10});
        }
        data->chunks[3].variant = 7; // no such mesh
        auto* cameraObject = Platform::GameObject::Create("Camera");
        camera = cameraObject->AddComponent<Platform::Camera>();
        field = Platform::GameObject::Create("Grass")->AddComponent<GrassField>();
        field->data = data;
        field->variants = {std::make_shared<Platform::Mesh>()};
        field->material = std::make_shared<Platform::Material>("Grass");
    }

    // A frame while something looks at what is drawn (as the window's renderer does).
    void WatchedTick()
    {
        (void)Platform::RenderSystem::For(engine).Drawn();
        engine.Tick(0.02);
    }

    std::vector<int> Drawn() const
    {
        std::vector<int> chunks;
        for (const GrassDraw& d : field->Draws())
            chunks.push_back(d.chunk);
        return chunks;
    }
};

TEST_F(GrassCamera, ChunksBehindTheCameraOrBeyondTheDistanceAreSkipped)
{
    camera->transform().SetPosition({0.0f, 1.0f, 0.0f}); // inside chunk 1's box, looking down +z
    WatchedTick();
    // -30 behind, 65 and 80 beyond 55 m, 40 has no mesh.
    EXPECT_EQ(Drawn(), (std::vector<int>{1, 2}));
    EXPECT_EQ(field->Matrices(1).size(), 10u);
    EXPECT_TRUE(field->Matrices(4).empty()); // never seen: never filled
    // The window's renderer draws what the field queued this frame: the same chunks' matrices.
    const auto queued = Platform::Graphics::InstancedDraws();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].matrices.data(), field->Matrices(1).data());
    EXPECT_EQ(queued[1].matrices.size(), 10u);
    EXPECT_EQ(queued[0].mesh, field->variants[0]);
    EXPECT_EQ(queued[0].camera, camera);

    field->drawDistance = 200.0f;
    WatchedTick();
    EXPECT_EQ(Drawn(), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(GrassShadowmask::Published().texture, "white");
    EXPECT_EQ(GrassShadowmask::Published().st, Platform::Vector4(0.0f));

    // Nothing looks for two frames: nothing is culled or queued; the next look draws again.
    engine.Tick(0.02);
    engine.Tick(0.02);
    EXPECT_TRUE(Drawn().empty());
    EXPECT_TRUE(Platform::Graphics::InstancedDraws().empty());
    WatchedTick();
    EXPECT_EQ(Drawn(), (std::vector<int>{1, 2, 4, 5}));
}

TEST_F(GrassCamera, AFrameOfCullingAllocatesNothing)
{
    field->drawDistance = 200.0f;
    camera->transform().SetPosition({0.0f, 1.0f, -10.0f});
    WatchedTick(); // buffers are made, matrices filled
    counting = true;
    auto* probe = new int(1); // the counter sees allocations at all
    counting = false;
    delete probe;
    ASSERT_EQ(allocations.load(), 1);
    for (int i = 0; i < 3; ++i) {
        allocations = 0;
        (void)Platform::RenderSystem::For(engine).Drawn();
        counting = true;
        engine.Tick(0.02);
        counting = false;
        EXPECT_EQ(allocations.load(), 0);
        EXPECT_EQ(field->Draws().size(), 4u);
        EXPECT_EQ(Platform::Graphics::InstancedDraws().size(), 4u);
    }
}

TEST_F(GrassCamera, NothingIsBuiltWhileNothingDrawsAndAllOfItOnceSomethingDoes)
{
    struct Device : Platform::GraphicsDevice {
        void Execute(const Platform::CommandBuffer&) override {}
    } device;
    camera->transform().SetPosition({0.0f, 1.0f, 0.0f});
    Platform::Graphics::SetCpuRasterization(false); // as a headless session plays
    engine.Tick(0.02);
    EXPECT_TRUE(field->Draws().empty());
    EXPECT_TRUE(Platform::Graphics::InstancedDraws().empty());
    EXPECT_TRUE(field->Matrices(1).empty());
    // A window's device reads the draws, rasterisation off or not.
    Platform::Graphics::SetDevice(&device);
    engine.Tick(0.02);
    EXPECT_EQ(Drawn(), (std::vector<int>{1, 2}));
    EXPECT_EQ(field->Matrices(1).size(), 10u);
    Platform::Graphics::SetDevice(nullptr);
    Platform::Graphics::SetCpuRasterization(true);
}

TEST(GrassShadowmask, TakesTheTerrainsLightmapOrStaysLit)
{
    EXPECT_EQ(GrassShadowmask::Resolve(nullptr).texture, "white");
    GrassLightmap lightmap;
    lightmap.lightmapIndex = 0;
    lightmap.lightmapCount = 1;
    lightmap.scaleOffset = {0.5f, 0.25f, 0.1f, 0.2f};
    lightmap.terrainSize = {100.0f, 50.0f};
    lightmap.terrainPositionXZ = {-50.0f, 10.0f};
    EXPECT_EQ(GrassShadowmask::Resolve(&lightmap).st, Platform::Vector4(0.0f)); // no mask baked
    lightmap.shadowmaskTexture = "Lightmap-0_comp_shadowmask";
    const GrassShadowmask mask = GrassShadowmask::Resolve(&lightmap);
    EXPECT_EQ(mask.texture, "Lightmap-0_comp_shadowmask");
    // The terrain's corner (-50, 10) maps to the lightmap offset, its far corner to offset + scale.
    const Platform::Vector4 st = mask.st;
    EXPECT_NEAR(-50.0f * st.x + st.z, 0.1f, 1e-5f);
    EXPECT_NEAR(10.0f * st.y + st.w, 0.2f, 1e-5f);
    EXPECT_NEAR(50.0f * st.x + st.z, 0.6f, 1e-5f);
    EXPECT_NEAR(60.0f * st.y + st.w, 0.45f, 1e-5f);
    lightmap.lightmapIndex = 1; // beyond the baked lightmaps
    EXPECT_EQ(GrassShadowmask::Resolve(&lightmap).texture, "white");
}

} // namespace
