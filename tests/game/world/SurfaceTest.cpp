/*
 * Tests the path from a point on the ground to a surface type, and the track look that terrains
 * get from the same database. SurfaceDatabase maps physics materials and terrain layers to types,
 * TerrainSurfaceMap finds the dominant layer at a point, and SurfaceResolver chooses between them
 * by collider and caches one map per tile. TerrainTrackLookBehavior writes the tints and shapes of
 * the first four layers into each terrain's property block and reports setup problems when the
 * scene is saved. Lookups go by object identity, so the tests keep the layer pointers they map.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/world/SurfaceDatabase.h"
#include "game/world/SurfaceResolver.h"
#include "game/world/TerrainSurfaceMap.h"
#include "game/world/TerrainTrackLookBehavior.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/world/Terrain.h"

using Kestova::SurfaceType;
using Platform::Vector3;
using Platform::Vector4;

namespace {

using LayerPtr = std::shared_ptr<Platform::TerrainLayer>;

// Makes a new object on each call. Two layers of the same name are therefore different keys, which
// the lookup tests rely on.
LayerPtr Layer(const char* name) { return std::make_shared<Platform::TerrainLayer>(Platform::TerrainLayer{name}); }

// Supplies a live engine for the game objects and a builder for small terrains.
class SurfaceWorld : public ::testing::Test {
protected:
    Platform::Engine engine;

    // A 40 x 40 m terrain at `position` with `layers` on an alpha map of res x res texels; `paint`
    // holds res*res*layers weights (z rows of x texels), empty = all on the first layer.
    Platform::Terrain* MakeTerrain(std::vector<LayerPtr> layers, int res = 4, std::vector<float> paint = {}, Vector3 position = Vector3(0.0f),
                                   const char* name = "Tile")
    {
        auto data = std::make_shared<Platform::TerrainData>(name);
        data->SetSize({40.0f, 10.0f, 40.0f});
        data->SetAlphamapResolution(res);
        if (!layers.empty())
            data->SetTerrainLayers(layers);
        if (!paint.empty()) {
            // The write reports failure by its result. Checking it here keeps a wrongly sized
            // paint array from passing as an unpainted tile.
            EXPECT_TRUE(data->SetAlphamaps(0, 0, res, res, paint));
        }
        auto* object = Platform::GameObject::Create(name);
        object->transform().SetPosition(position);
        auto* terrain = object->AddComponent<Platform::Terrain>();
        terrain->SetTerrainData(data);
        return terrain;
    }
};

TEST(SurfaceDatabaseTest, LookupsMatchByIdentityAndTheFirstEntryWins)
{
    auto ice = Platform::PhysicsMaterial::Make("Ice", 0.05f, 0.05f, 0.0f);
    auto iceTwin = Platform::PhysicsMaterial::Make("Ice", 0.05f, 0.05f, 0.0f);
    auto sand = Layer("Sand");
    Kestova::SurfaceDatabase db;
    // Ice is listed twice with different types, so the result shows whether the search stops at
    // the first match.
    db.materialMappings = {{ice, SurfaceType::Ice}, {ice, SurfaceType::Snow}};
    db.terrainLayerMappings = {{sand, SurfaceType::Sand}};
    db.surfaceTracks = {{SurfaceType::Snow, {0.9f, 0.9f, 1.0f, 1.0f}, 0.3f, 0.1f}, {SurfaceType::Snow, {}, 0.7f, 0.7f}};
    db.surfaceAudioClips = {{SurfaceType::Sand, "roll_sand"}};

    EXPECT_EQ(db.GetSurfaceType(ice), SurfaceType::Ice);
    EXPECT_EQ(db.GetSurfaceType(iceTwin), SurfaceType::Normal); // same values, another asset
    EXPECT_EQ(db.GetSurfaceType(std::shared_ptr<Platform::PhysicsMaterial>()), SurfaceType::Normal);
    EXPECT_EQ(db.GetSurfaceType(sand), SurfaceType::Sand);
    EXPECT_EQ(db.GetSurfaceType(Layer("Sand")), SurfaceType::Normal);
    EXPECT_EQ(db.GetSurfaceType(LayerPtr()), SurfaceType::Normal);
    // GetSurfaceType answers Normal for an unmapped layer, so HasMapping is the way to tell an
    // unknown layer from a mapped one.
    EXPECT_TRUE(db.HasMapping(sand));
    EXPECT_FALSE(db.HasMapping(Layer("Other")));
    EXPECT_FALSE(db.HasMapping(LayerPtr()));

    ASSERT_NE(db.GetTrack(SurfaceType::Snow), nullptr);
    // The second snow entry would give 0.7.
    EXPECT_FLOAT_EQ(db.GetTrack(SurfaceType::Snow)->Depth(), 0.3f);
    EXPECT_EQ(db.GetTrack(SurfaceType::Grass), nullptr);
    ASSERT_NE(db.GetLoopClip(SurfaceType::Sand), nullptr);
    EXPECT_EQ(*db.GetLoopClip(SurfaceType::Sand), "roll_sand");
    EXPECT_EQ(db.GetLoopClip(SurfaceType::Ice), nullptr);
}

TEST_F(SurfaceWorld, MapPicksTheHeaviestLayerTiesToTheLowerIndexAndClampsToTheEdge)
{
    auto a = Layer("A"), b = Layer("B"), c = Layer("C");
    // 2 x 2 texels of 20 m over a tile at (100, 0, 100): row 0 = (B, tie A/C -> A), row 1 = (C, tie B/C -> B).
    Platform::Terrain* terrain = MakeTerrain({a, b, c}, 2, {0.2f, 0.5f, 0.3f, 0.4f, 0.2f, 0.4f, 0.1f, 0.2f, 0.7f, 0.0f, 0.5f, 0.5f},
                                             {100.0f, 0.0f, 100.0f});
    // A texel index is the offset from the corner divided by 20, cut to an integer and clamped to
    // 0..1. For (135, 135) that is 35 / 20 = 1.75, so texel (1, 1), while the far edge 40 / 20 = 2
    // is clamped back to 1.
    const Kestova::TerrainSurfaceMap map(*terrain);
    EXPECT_EQ(map.Width(), 2);
    EXPECT_EQ(map.Height(), 2);
    const struct {
        Vector3 point;
        const Platform::TerrainLayer* expected;
    } cases[] = {
        {{105.0f, 50.0f, 105.0f}, b.get()}, // height ignored
        {{125.0f, 0.0f, 105.0f}, a.get()},
        {{105.0f, 0.0f, 125.0f}, c.get()},
        {{135.0f, 0.0f, 135.0f}, b.get()},
        {{99.5f, 0.0f, 105.0f}, b.get()},   // just before the tile: truncation and clamp both give 0
        {{-500.0f, 0.0f, 125.0f}, c.get()}, // far left: the edge column
        {{900.0f, 0.0f, -900.0f}, a.get()}, // far right, before: the opposite corner
        {{140.0f, 0.0f, 140.0f}, b.get()},  // the far edge itself
    };
    for (const auto& c : cases)
        EXPECT_EQ(map.GetLayer(c.point), c.expected) << c.point.x << ", " << c.point.z;

    // A snapshot: painting afterwards changes nothing.
    terrain->terrainData()->SetAlphamaps(0, 0, 1, 1, {0.0f, 0.0f, 1.0f});
    EXPECT_EQ(map.GetLayer({105.0f, 0.0f, 105.0f}), b.get());
}

TEST_F(SurfaceWorld, ResolverGivesNormalWithoutDatabaseColliderLayersOrMaterial)
{
    auto snow = Layer("Snow");
    auto ice = Platform::PhysicsMaterial::Make("Ice", 0.05f, 0.05f, 0.0f);
    Kestova::SurfaceDatabase db;
    db.terrainLayerMappings = {{snow, SurfaceType::Snow}};
    db.materialMappings = {{ice, SurfaceType::Ice}};

    // Two tiles 100 m apart, one without layers, so each lookup point belongs clearly to one of
    // them.
    Platform::Terrain* bare = MakeTerrain({}, 4, {}, Vector3(0.0f), "Bare");
    Platform::Terrain* snowy = MakeTerrain({snow}, 4, {}, {100.0f, 0.0f, 0.0f}, "Snowy");
    auto* mesh = Platform::GameObject::Create("Mesh")->AddComponent<Platform::MeshCollider>();
    // A single triangle with no physics material: a collider that is not terrain is judged by its
    // material, and here there is none.
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
    auto* iceBox = Platform::GameObject::Create("Ice Box")->AddComponent<Platform::BoxCollider>();
    iceBox->SetSharedMaterial(ice);

    Kestova::SurfaceResolver resolver;
    // The same collider and point give Snow further down, so only the absent database can cause
    // Normal here.
    EXPECT_EQ(resolver.Resolve(nullptr, snowy->collider(), {110.0f, 0.0f, 10.0f}), SurfaceType::Normal);
    EXPECT_EQ(resolver.Resolve(&db, nullptr, {}), SurfaceType::Normal);
    EXPECT_EQ(resolver.Resolve(&db, mesh, {}), SurfaceType::Normal); // no material
    EXPECT_EQ(resolver.Resolve(&db, iceBox, {}), SurfaceType::Ice);
    EXPECT_EQ(resolver.Resolve(&db, bare->collider(), {10.0f, 0.0f, 10.0f}), SurfaceType::Normal); // no layers
    EXPECT_EQ(resolver.Resolve(&db, snowy->collider(), {110.0f, 0.0f, 10.0f}), SurfaceType::Snow);

    // A terrain collider without a Terrain component has no map.
    auto* loose = Platform::GameObject::Create("Loose")->AddComponent<Platform::TerrainCollider>();
    // Has heights but no layers to read, so the resolver must cope with finding no Terrain beside
    // the collider.
    loose->SetHeightField({2, 2, 10.0f, 1.0f, 10.0f, {0, 0, 0, 0}});
    EXPECT_EQ(resolver.Resolve(&db, loose, {1.0f, 0.0f, 1.0f}), SurfaceType::Normal);
}

TEST_F(SurfaceWorld, ResolverBuildsAMapOncePerTileEvenAcrossASeam)
{
    auto snow = Layer("Snow"), grass = Layer("Grass");
    Kestova::SurfaceDatabase db;
    db.terrainLayerMappings = {{snow, SurfaceType::Snow}, {grass, SurfaceType::Grass}};
    Platform::Terrain* left = MakeTerrain({snow}, 4, {}, Vector3(0.0f), "Left");
    Platform::Terrain* right = MakeTerrain({grass}, 4, {}, {40.0f, 0.0f, 0.0f}, "Right");

    Kestova::SurfaceResolver resolver;
    // A cache that remembered only the last tile would rebuild on each of these 100 lookups. The
    // expected count of 2 requires both maps to be kept.
    for (int step = 0; step < 50; ++step) {
        // Wheels on both sides of the seam, alternating every lookup.
        EXPECT_EQ(resolver.Resolve(&db, left->collider(), {39.0f, 0.0f, 5.0f}), SurfaceType::Snow);
        EXPECT_EQ(resolver.Resolve(&db, right->collider(), {41.0f, 0.0f, 5.0f}), SurfaceType::Grass);
    }
    EXPECT_EQ(resolver.MapBuilds(), 2);

    // A destroyed tile is forgotten; a new tile gets a new map.
    Platform::Object::DestroyImmediate(&right->gameObject());
    Platform::Terrain* next = MakeTerrain({grass}, 4, {}, {40.0f, 0.0f, 0.0f}, "Next");
    EXPECT_EQ(resolver.Resolve(&db, next->collider(), {41.0f, 0.0f, 5.0f}), SurfaceType::Grass);
    // One more build for the new tile. Two would mean the left tile's map was dropped as well.
    EXPECT_EQ(resolver.MapBuilds(), 3);
}

// Sets up six layers with deliberate holes: L2 and L5 have no mapping, and L1 maps to grass, which
// has no track entry. Snow has two track entries to show that the first one counts.
class TrackLookTest : public SurfaceWorld {
protected:
    std::shared_ptr<Kestova::SurfaceDatabase> db = std::make_shared<Kestova::SurfaceDatabase>();
    std::vector<LayerPtr> layers{Layer("L0"), Layer("L1"), Layer("L2"), Layer("L3"), Layer("L4"), Layer("L5")};

    void SetUp() override
    {
        db->terrainLayerMappings = {{layers[0], SurfaceType::Snow}, {layers[1], SurfaceType::Grass}, {layers[3], SurfaceType::Sand},
                                    {layers[4], SurfaceType::Snow}};
        db->surfaceTracks = {{SurfaceType::Snow, {0.5f, 1.0f, 0.0f, 0.25f}, 0.4f, 0.2f},
                             {SurfaceType::Snow, {0.0f, 0.0f, 0.0f, 1.0f}, 9.0f, 9.0f},
                             {SurfaceType::Sand, {1.0f, 1.0f, 1.0f, 1.0f}, 0.1f, 0.3f}};
    }

    // The look is applied on enabling, so terrains have to exist before this call.
    Kestova::TerrainTrackLookBehavior* AddLook(std::shared_ptr<Kestova::SurfaceDatabase> database)
    {
        auto* object = Platform::GameObject::Create("Track Look");
        // Deactivated first, because adding the component to an active object would enable it
        // before its database is set.
        object->SetActive(false);
        auto* look = object->AddComponent<Kestova::TerrainTrackLookBehavior>();
        look->surfaceDatabase = std::move(database);
        object->SetActive(true); // enabling applies
        return look;
    }
};

TEST_F(TrackLookTest, SlotsTakeTheFirstFourLayersTrackLookConvertedToLinear)
{
    Platform::Terrain* six = MakeTerrain(layers, 2, {}, Vector3(0.0f), "Six");
    // Holds sand in slot 0, where the other tile has snow, so a block shared between terrains
    // would be noticed. Its two layers leave two slots empty.
    Platform::Terrain* two = MakeTerrain({layers[3], layers[2]}, 2, {}, {40.0f, 0.0f, 0.0f}, "Two");
    // The terrain's existing overrides survive.
    Kestova::TerrainMaterialBlock::FindOrAdd(*two).SetPropertyBlock([] {
        Platform::MaterialPropertyBlock block;
        block.SetFloat("_Wetness", 0.5f);
        return block;
    }());
    AddLook(db);

    const auto* sixBlock = Kestova::TerrainMaterialBlock::Find(*six);
    ASSERT_NE(sixBlock, nullptr);
    const auto tints = sixBlock->PropertyBlock().GetVectorArray("_TrackTints");
    const auto shapes = sixBlock->PropertyBlock().GetVectorArray("_TrackShapes");
    ASSERT_EQ(tints.size(), 4u);
    ASSERT_EQ(shapes.size(), 4u);
    // Slot 0: snow, the first snow entry, gamma 0.5 -> linear 0.214, alpha kept.
    EXPECT_NEAR(tints[0].x, 0.2140f, 1e-3f);
    EXPECT_FLOAT_EQ(tints[0].y, 1.0f);
    EXPECT_FLOAT_EQ(tints[0].w, 0.25f);
    // Depth goes into x and the entry's second number into y.
    EXPECT_EQ(shapes[0], Vector4(0.4f, 0.2f, 0.0f, 0.0f));
    // Slot 1: grass without a track entry, slot 2: an unmapped layer (Normal): neutral.
    EXPECT_EQ(tints[1], Vector4(1.0f));
    EXPECT_EQ(shapes[2], Vector4(0.0f));
    EXPECT_EQ(shapes[3], Vector4(0.1f, 0.3f, 0.0f, 0.0f));

    const auto& twoBlock = Kestova::TerrainMaterialBlock::Find(*two)->PropertyBlock();
    EXPECT_EQ(twoBlock.GetVectorArray("_TrackShapes")[0], Vector4(0.1f, 0.3f, 0.0f, 0.0f));
    // Four slots are written even for two layers, so the shader's array has a defined value in
    // each.
    EXPECT_EQ(twoBlock.GetVectorArray("_TrackShapes")[2], Vector4(0.0f)); // beyond the layer count
    EXPECT_FLOAT_EQ(twoBlock.GetFloat("_Wetness"), 0.5f);

    // In gamma space the tint passes unchanged.
    Kestova::TerrainTrackLookBehavior::linearColorSpace = false;
    EXPECT_EQ(Kestova::TerrainTrackLookBehavior::ToShaderColor({0.5f, 0.2f, 0.1f, 0.3f}), Vector4(0.5f, 0.2f, 0.1f, 0.3f));
    // The flag is static, so leaving it false would change the tints in tests that run later in
    // the process.
    Kestova::TerrainTrackLookBehavior::linearColorSpace = true;
}

TEST_F(TrackLookTest, WithoutDatabaseNothingIsWrittenAndSavingReportsIt)
{
    Platform::Terrain* terrain = MakeTerrain(layers, 2);
    // Capturing starts before the component is enabled, so the single entry below also shows that
    // enabling without a database logs nothing.
    Platform::LogCapture log;
    Kestova::TerrainTrackLookBehavior* look = AddLook(nullptr);
    EXPECT_EQ(Kestova::TerrainMaterialBlock::Find(*terrain), nullptr);
    look->OnSceneSaving();
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains(Platform::LogType::Error, "[TerrainTrackLook]: no SurfaceDatabase linked in scene '" +
                                                           look->gameObject().scene()->GetName() + "'."));
}

TEST_F(TrackLookTest, SavingReportsTooManyLayersAndUnmappedOnes)
{
    MakeTerrain(layers, 2, {}, Vector3(0.0f), "Six");
    MakeTerrain({layers[0]}, 2, {}, {40.0f, 0.0f, 0.0f}, "One");
    auto* empty = Platform::GameObject::Create("No Data");
    // A terrain without data has no layers to inspect, and saving must pass over it without a
    // message.
    empty->AddComponent<Platform::Terrain>();
    Kestova::TerrainTrackLookBehavior* look = AddLook(db);
    // Starts after enabling, so the counts at the end belong to the save alone.
    Platform::LogCapture log;
    look->OnSceneSaving();
    EXPECT_TRUE(log.Contains(Platform::LogType::Error,
                             "[TerrainTrackLook]: terrain 'Six' has 6 layers, Dazezar Adev draws 4 — split it into tiles or remove layers."));
    // L5 lies beyond the four drawn slots but is reported too, so the mapping check covers the
    // whole layer list.
    for (const char* unmapped : {"L2", "L5"})
        EXPECT_TRUE(log.Contains(Platform::LogType::Warning, std::string("[TerrainTrackLook]: layer '") + unmapped +
                                                                 "' on terrain 'Six' has no surface in SurfaceDatabase — it counts as Normal."));
    EXPECT_EQ(log.Count(Platform::LogType::Error), 1);
    // Exactly the two unmapped layers. Tile One has a single mapped layer and adds nothing.
    EXPECT_EQ(log.Count(Platform::LogType::Warning), 2);
}

} // namespace
