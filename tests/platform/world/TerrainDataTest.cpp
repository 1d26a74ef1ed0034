#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/world/TerrainData.h"

using namespace Platform;

namespace {

// 3 x 3 samples over 10 m x 10 m, 20 m tall: a ramp rising along +X (0, 0.5, 1 per column)
// with a bump of +0.25 at the centre sample.
TerrainData MakeRamp()
{
    TerrainData data("ramp");
    data.SetSize({10.0f, 20.0f, 10.0f});
    data.SetHeightmapResolution(3);
    data.SetHeights(0, 0, 3, 3, {0.0f, 0.5f, 1.0f, 0.0f, 0.75f, 1.0f, 0.0f, 0.5f, 1.0f});
    return data;
}

} // namespace

TEST(TerrainDataTest, HeightsSampleAndInterpolateInMetres)
{
    const TerrainData data = MakeRamp();
    struct Case { float u, v, height; };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f},     // corner sample
        {0.5f, 0.5f, 15.0f},    // the bump sample itself
        {1.0f, 0.25f, 20.0f},   // along the flat top edge
        {0.25f, 0.0f, 5.0f},    // halfway between two samples on the near row
        {0.25f, 0.25f, 6.25f},  // bilinear: the mean of the cell corners 0, 10, 0, 15
        {-1.0f, 2.0f, 0.0f},    // clamped to the corner (0, 1)
    };
    for (const Case& c : cases)
        EXPECT_NEAR(data.GetInterpolatedHeight(c.u, c.v), c.height, 1e-4f) << c.u << ", " << c.v;
    EXPECT_FLOAT_EQ(data.GetHeight(1, 1), 15.0f);
    EXPECT_FLOAT_EQ(data.GetHeight(7, -3), data.GetHeight(2, 0)); // indices clamp
    EXPECT_EQ(data.GetHeights(1, 1, 2, 2), (std::vector<float>{0.75f, 1.0f, 0.5f, 1.0f}));
}

TEST(TerrainDataTest, NormalsFollowThePlaneAndTheBump)
{
    // A plane rising 20 m over 10 m along +X: normal (-2, 1, 0) normalised, everywhere.
    TerrainData plane("plane");
    plane.SetSize({10.0f, 20.0f, 10.0f});
    plane.SetHeightmapResolution(3);
    plane.SetHeights(0, 0, 3, 3, {0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f});
    const Vector3 expected = glm::normalize(Vector3(-2.0f, 1.0f, 0.0f));
    for (float u : {0.0f, 0.3f, 1.0f})
        for (float v : {0.0f, 0.7f}) {
            const Vector3 n = plane.GetInterpolatedNormal(u, v);
            EXPECT_NEAR(glm::length(n - expected), 0.0f, 1e-5f) << u << ", " << v;
        }
    // The bump tilts the normal away from it: just before it along Z, the normal leans to -Z.
    const TerrainData ramp = MakeRamp();
    EXPECT_LT(ramp.GetInterpolatedNormal(0.5f, 0.25f).z, -0.1f);
    EXPECT_GT(ramp.GetInterpolatedNormal(0.5f, 0.75f).z, 0.1f);
}

TEST(TerrainDataTest, WorldToMapCellsTruncateAndClamp)
{
    TerrainData data("map");
    data.SetSize({100.0f, 10.0f, 50.0f});
    data.SetHeightmapResolution(5); // samples every 25 m along X, 12.5 m along Z
    data.SetAlphamapResolution(4);  // texels of 25 m x 12.5 m
    struct Case { Vector3 local; TerrainCell texel, sample; };
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, {0, 0}, {0, 0}},
        {{24.9f, 3.0f, 12.4f}, {0, 0}, {1, 1}},   // height ignored; nearest sample rounds up
        {{25.0f, 0.0f, 12.5f}, {1, 1}, {1, 1}},
        {{99.9f, 0.0f, 49.9f}, {3, 3}, {4, 4}},
        {{100.0f, 0.0f, 50.0f}, {3, 3}, {4, 4}},  // far edge reads the last cell
        {{-0.5f, 0.0f, -30.0f}, {0, 0}, {0, 0}},  // before the tile: edge cells
        {{250.0f, 0.0f, 30.0f}, {3, 2}, {4, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data.LocalToAlphamapTexel(c.local), c.texel) << c.local.x << ", " << c.local.z;
        EXPECT_EQ(data.LocalToHeightmapSample(c.local), c.sample) << c.local.x << ", " << c.local.z;
    }
}

TEST(TerrainDataTest, AlphamapsHoldNormalisedWeightsPerLayer)
{
    TerrainData data("paint");
    data.SetAlphamapResolution(2);
    auto grass = std::make_shared<TerrainLayer>(TerrainLayer{"grass"});
    auto sand = std::make_shared<TerrainLayer>(TerrainLayer{"sand"});
    auto snow = std::make_shared<TerrainLayer>(TerrainLayer{"snow"});
    ASSERT_TRUE(data.SetTerrainLayers({grass, sand}));
    // A fresh paint is all first layer.
    EXPECT_EQ(data.GetAlphamaps(0, 0, 2, 2), (std::vector<float>{1, 0, 1, 0, 1, 0, 1, 0}));

    // Texel (1, 0) and (1, 1) painted; raw weights are normalised per texel.
    ASSERT_TRUE(data.SetAlphamaps(1, 0, 1, 2, {1.0f, 3.0f, 0.0f, 2.0f}));
    EXPECT_EQ(data.GetAlphamaps(0, 0, 2, 2), (std::vector<float>{1, 0, 0.25f, 0.75f, 1, 0, 0, 1}));
    EXPECT_EQ(data.GetAlphamaps(1, 1, 1, 1), (std::vector<float>{0, 1}));

    // Adding a layer keeps the paint; dropping the painted one hands its texels to the first.
    ASSERT_TRUE(data.SetTerrainLayers({grass, sand, snow}));
    EXPECT_EQ(data.alphamapLayers(), 3);
    EXPECT_EQ(data.GetAlphamaps(1, 0, 1, 1), (std::vector<float>{0.25f, 0.75f, 0.0f}));
    ASSERT_TRUE(data.SetTerrainLayers({grass}));
    EXPECT_EQ(data.GetAlphamaps(0, 0, 2, 2), (std::vector<float>{1, 1, 1, 1}));
}

TEST(TerrainDataTest, BadInputIsRefusedAndKeepsWhatWasStored)
{
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        std::function<bool(TerrainData&)> call;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"zero size", [](TerrainData& d) { return d.SetSize({0.0f, 5.0f, 5.0f}); },
         "[TerrainData]: 'ramp' refused size (0, 5, 5): every side must be positive and finite."},
        {"negative size", [](TerrainData& d) { return d.SetSize({5.0f, 5.0f, -1.0f}); },
         "[TerrainData]: 'ramp' refused size (5, 5, -1): every side must be positive and finite."},
        {"NaN size", [nan](TerrainData& d) { return d.SetSize({5.0f, nan, 5.0f}); },
         "[TerrainData]: 'ramp' refused size (5, nan, 5): every side must be positive and finite."},
        {"resolution 1", [](TerrainData& d) { return d.SetHeightmapResolution(1); },
         "[TerrainData]: 'ramp' refused heightmap resolution 1: it must be 2..4097."},
        {"alpha resolution 0", [](TerrainData& d) { return d.SetAlphamapResolution(0); },
         "[TerrainData]: 'ramp' refused alphamap resolution 0: it must be 1..4097."},
        {"height above 1", [](TerrainData& d) { return d.SetHeights(0, 0, 2, 1, {0.5f, 1.5f}); },
         "[TerrainData]: 'ramp' refused heights: value 1.5 at index 1 is outside 0..1."},
        {"NaN height", [nan](TerrainData& d) { return d.SetHeights(0, 0, 1, 1, {nan}); },
         "[TerrainData]: 'ramp' refused heights: value nan at index 0 is outside 0..1."},
        {"block off the grid", [](TerrainData& d) { return d.SetHeights(2, 0, 2, 1, {0.0f, 0.0f}); },
         "[TerrainData]: 'ramp' refused heights 2x1 at (2, 0): the block must lie inside the 3x3 grid."},
        {"short block", [](TerrainData& d) { return d.SetHeights(0, 0, 2, 2, {0.0f}); },
         "[TerrainData]: 'ramp' refused heights: 1 values given for a 2x2 block."},
        {"paint without layers", [](TerrainData& d) { return d.SetAlphamaps(0, 0, 1, 1, {1.0f}); },
         "[TerrainData]: 'ramp' refused alphamaps: the terrain has no layers to paint."},
        {"empty layer", [](TerrainData& d) { return d.SetTerrainLayers({nullptr}); },
         "[TerrainData]: 'ramp' refused terrain layers: layer 0 is empty."},
    };
    for (const Case& c : cases) {
        TerrainData data = MakeRamp();
        const std::vector<float> before = data.heights();
        LogCapture capture;
        EXPECT_FALSE(c.call(data)) << c.what;
        EXPECT_TRUE(capture.Contains(LogType::Error, c.message)) << c.what << ": "
                                                               << (capture.Entries().empty() ? "" : capture.Entries()[0].message);
        EXPECT_EQ(data.heights(), before) << c.what;
        EXPECT_EQ(data.size(), Vector3(10.0f, 20.0f, 10.0f)) << c.what;
        EXPECT_EQ(data.heightmapResolution(), 3) << c.what;
    }

    // Weights: negative, NaN or an all-zero texel refuse the whole block.
    TerrainData data = MakeRamp();
    data.SetAlphamapResolution(2);
    data.SetTerrainLayers({std::make_shared<TerrainLayer>(TerrainLayer{"a"}), std::make_shared<TerrainLayer>(TerrainLayer{"b"})});
    LogCapture capture;
    EXPECT_FALSE(data.SetAlphamaps(0, 0, 2, 1, {0.0f, 1.0f, -0.5f, 1.0f}));
    EXPECT_FALSE(data.SetAlphamaps(0, 0, 1, 1, {nan, 1.0f}));
    EXPECT_FALSE(data.SetAlphamaps(0, 0, 2, 1, {0.0f, 1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(capture.Count(LogType::Error), 3);
    EXPECT_TRUE(capture.Contains(LogType::Error, "[TerrainData]: 'ramp' refused alphamaps: texel 1 has no weight on any layer."));
    EXPECT_EQ(data.GetAlphamaps(0, 0, 2, 1), (std::vector<float>{1, 0, 1, 0}));
}
