#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/world/Terrain.h"

using namespace Platform;

namespace {

// 64 m x 64 m, 10 m tall, 5 x 5 samples rising along +Z by 0.25 per row (a 2.5 m step per 16 m).
std::shared_ptr<TerrainData> MakeData()
{
    auto data = std::make_shared<TerrainData>("hill");
    data->SetSize({64.0f, 10.0f, 64.0f});
    data->SetHeightmapResolution(5);
    data->SetAlphamapResolution(8);
    std::vector<float> heights;
    for (int z = 0; z < 5; ++z)
        for (int x = 0; x < 5; ++x)
            heights.push_back(0.25f * static_cast<float>(z));
    data->SetHeights(0, 0, 5, 5, heights);
    return data;
}

} // namespace

TEST(TerrainTest, FeedsItsColliderAndSamplesFromItsBase)
{
    Engine engine;
    auto* go = GameObject::Create("Terrain");
    go->transform().SetPosition({100.0f, -3.0f, 200.0f});
    auto* terrain = go->AddComponent<Terrain>();
    auto data = MakeData();
    terrain->SetTerrainData(data);
    ASSERT_NE(terrain->collider(), nullptr);
    EXPECT_EQ(terrain->collider()->heightField().resolutionX, 5);
    EXPECT_EQ(terrain->collider()->heightField().heights, data->heights());

    struct Case { Vector3 world; float height; TerrainCell texel, sample; };
    const Case cases[] = {
        {{100.0f, 0.0f, 200.0f}, 0.0f, {0, 0}, {0, 0}},
        {{132.0f, 50.0f, 224.0f}, 3.75f, {4, 3}, {2, 2}}, // the query's own height is ignored
        {{163.9f, 0.0f, 263.9f}, 9.984375f, {7, 7}, {4, 4}},
        {{90.0f, 0.0f, 300.0f}, 10.0f, {0, 7}, {0, 4}}, // off the tile: nearest edge
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(terrain->SampleHeight(c.world), c.height, 1e-4f) << c.world.x << ", " << c.world.z;
        EXPECT_EQ(terrain->WorldToAlphamapTexel(c.world), c.texel) << c.world.x << ", " << c.world.z;
        EXPECT_EQ(terrain->WorldToHeightmapSample(c.world), c.sample) << c.world.x << ", " << c.world.z;
    }

    // The collider sees the same ground: a ray from above lands at base + sampled height.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({140.0f, 50.0f, 232.0f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, terrain->collider());
    EXPECT_NEAR(hit.point.y, -3.0f + terrain->SampleHeight({140.0f, 0.0f, 232.0f}), 1e-3f);

    // Editing the heights reaches the collider at once.
    data->SetHeights(0, 0, 5, 5, std::vector<float>(25, 0.8f));
    ASSERT_TRUE(Physics::Raycast({140.0f, 50.0f, 232.0f}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 5.0f, 1e-3f);

    // Detaching the data takes the collider out of the world.
    terrain->SetTerrainData(nullptr);
    EXPECT_FALSE(Physics::Raycast({140.0f, 50.0f, 232.0f}, {0, -1, 0}, hit));
    EXPECT_EQ(terrain->SampleHeight({140.0f, 0.0f, 232.0f}), 0.0f);
}
