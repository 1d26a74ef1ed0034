// Grass per camera per frame: culling 200 chunks of 1000 instances (200,000 in all) by distance
// and view, and filling the matrices of the chunks that are visible.
#include <vector>

#include <benchmark/benchmark.h>

#include "game/world/GrassData.h"
#include "game/world/GrassField.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"

namespace {

using namespace Kestova;

// The scene both benchmarks read. The members are built before the constructor body runs, so the
// engine already exists when the body creates the camera object.
struct Field {
    GrassData data;
    Platform::Engine engine;
    Platform::Frustum frustum{};
    Platform::Vector3 position{0.0f, 1.5f, 0.0f};

    Field()
    {
        // 20 chunks across, 10 deep, 16 m each; the camera at the middle of the near edge.
        constexpr int across = 20, deep = 10, perChunk = GrassData::MaxChunkInstances;
        constexpr float size = 16.0f;
        data.instances.reserve(static_cast<std::size_t>(across * deep * perChunk * GrassData::InstanceStride));
        for (int cz = 0; cz < deep; ++cz)
            for (int cx = 0; cx < across; ++cx) {
                // x0 runs from -160 to 144 and z0 from -20 to 124, so the field covers x -160..160
                // and z -20..140. The camera at the origin stands on the seam between columns 9
                // and 10, inside the second row (z -4..12).
                const float x0 = (static_cast<float>(cx) - across / 2.0f) * size, z0 = static_cast<float>(cz) * size - 20.0f;
                // Read before the appends below, so it is the index of this chunk's first
                // instance: 0, 1000, 2000 and so on.
                const int start = data.InstanceCount();
                // Rows of 32 at 0.5 m reach 15.5 m, which keeps the instances inside their 16 m
                // chunk; the last of the 32 rows holds only 8.
                for (int k = 0; k < perChunk; ++k)
                    data.Append({x0 + static_cast<float>(k % 32) * 0.5f, 0.0f, z0 + static_cast<float>(k / 32) * 0.5f},
                                static_cast<float>(k) * 7.0f, 1.0f);
                data.chunks.push_back({{{x0 + size / 2, 0.5f, z0 + size / 2}, {size / 2, 1.0f, size / 2}}, 0, start, perChunk});
            }
        // The frustum is a copy taken once, so the camera has to be in place before it is
        // computed.
        auto* camera = Platform::GameObject::Create("Camera")->AddComponent<Platform::Camera>();
        camera->transform().SetPosition(position);
        frustum = Platform::Frustum::FromCamera(*camera);
    }
};

// Built on the first call and kept until exit. Both benchmarks call it before their timed loop, so
// building the field is not measured.
Field& Shared()
{
    static Field field;
    return field;
}

void BM_GrassCullPerCamera(benchmark::State& state)
{
    Field& f = Shared();
    // Room for every chunk, since all of them could pass the culling; only the first n entries are
    // meaningful afterwards.
    std::vector<int> visible(static_cast<std::size_t>(f.data.ChunkCount()));
    int n = 0;
    for (auto _ : state) {
        n = GrassField::CullChunks(f.data, f.position, f.frustum, 55.0f, visible);
        benchmark::DoNotOptimize(visible.data());
    }
    state.counters["visible_chunks"] = n;
}
BENCHMARK(BM_GrassCullPerCamera)->Unit(benchmark::kMicrosecond);

void BM_GrassFillVisibleMatrices(benchmark::State& state)
{
    Field& f = Shared();
    std::vector<int> visible(static_cast<std::size_t>(f.data.ChunkCount()));
    // Culled once outside the loop, so only the matrix filling is timed.
    const int n = GrassField::CullChunks(f.data, f.position, f.frustum, 55.0f, visible);
    std::vector<std::vector<GrassMatrix>> matrices(static_cast<std::size_t>(n), std::vector<GrassMatrix>(GrassData::MaxChunkInstances));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            f.data.FillMatrices(visible[static_cast<std::size_t>(i)], matrices[static_cast<std::size_t>(i)]);
        benchmark::DoNotOptimize(matrices.data());
    }
    // Exact because the constructor fills every chunk to the maximum; with partly filled chunks
    // this product would count too many.
    state.counters["visible_instances"] = n * GrassData::MaxChunkInstances;
}
BENCHMARK(BM_GrassFillVisibleMatrices)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
