// Course files: what a malformed one says, and what the authored Level_01 builds.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "content/CourseFile.h"
#include "content/GameContent.h"
#include "content/prefabs/PrefabRegistry.h"
#include "game/flow/FinishPoint.h"
#include "game/flow/LevelSceneController.h"
#include "game/flow/StartPoint.h"
#include "game/world/FinishWall.h"
#include "game/world/SurfaceDatabase.h"
#include "game/world/TerrainSurfaceMap.h"
#include "platform/assets/ContentFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/world/Terrain.h"
#include "platform/world/TerrainLayer.h"
#include "support/TempDir.h"

using namespace Kestova;
using namespace Platform;
using nlohmann::json;

namespace {

// Checks the content loaders from both sides: spoilt input must stop with an exact message naming
// file and field, and good input must build what was written. Course tests start from one small
// valid course in JSON, change it in memory, write it to a temporary directory and load it against
// a hand-made prefab registry and layer library. The whole-content test instead replaces text in a
// copy of the authored files, so links between files are checked as well. The scene test loads
// Level_01 through the engine and compares start, finish, ground, wall and surfaces with each
// other.
json ValidCourse()
{
    // The numbers are picked so that small edits break one rule each: the terrain reaches 20 m to
    // either side of x 0, the profile falls from 20 to 10 and then to 8, and Grass covers only the
    // second half, leaving Snow, the first layer, on the rest.
    return json::parse(R"({
      "terrain": {"width": 40, "length": 200},
      "profile": [{"z": 0, "height": 20}, {"z": 100, "height": 10}, {"z": 200, "height": 8}],
      "layers": ["Snow", "Grass"],
      "paint": [{"layer": "Grass", "fromZ": 100, "toZ": 200}],
      "start": {"z": 10},
      "finish": {"z": 180},
      "placements": [{"prefab": "Rock", "x": 12, "z": 50, "prop": true}]
    })");
}

} // namespace

// Each case must fail with its own message, and the unspoilt course must then load. That last part
// shows that the errors come from the edits and not from the base course.
TEST(CourseFile, AMalformedCourseNamesTheFileAndTheField)
{
    // The builders are empty because only name, kind and accepted settings matter for reading a
    // course. Rock is added without settings, which is why an amount on it is refused, while Coin
    // accepts id, one-time and amount.
    PrefabRegistry prefabs;
    prefabs.Add({"Rock", [](GameObject&) {}});
    prefabs.Add({"Car", [](GameObject&) {}}, PrefabKind::Player);
    prefabs.Add({"Coin", [](GameObject&) {}}, PrefabKind::Model, PlacementSettings::Id | PlacementSettings::OneTime | PlacementSettings::Amount);
    TerrainLayerLibrary layers;
    // Sand is known to the library but not listed by the course, so painting with it meets a
    // different error from Mud, which the library does not know at all.
    for (const char* name : {"Snow", "Grass", "Sand"})
        layers[name] = std::make_shared<TerrainLayer>(TerrainLayer{name});

    struct Case {
        // Edits the parsed course in place. Working on JSON values rather than text lets a case
        // remove a key, change a type or append list entries.
        std::function<void(json&)> spoil;
        const char* message;
    };
    // Many edits sit against a limit set by the base course: profile[2].z at 100 only equals the
    // point before it, paint ending at 50 lies before its start at 100, a finish at 5 lies before
    // the start at 10, and x 30 is beyond the half width of 20. The height 1e39 is a legal JSON
    // number but exceeds the largest float, about 3.4e38.
    const Case cases[] = {
        {[](json& c) { c["terrain"].erase("width"); },
         "content/levels/Test.json: terrain.width: missing; expected a width in metres from 1 to 10000"},
        {[](json& c) { c["profile"][1]["height"] = "high"; }, "content/levels/Test.json: profile[1].height: expected a number"},
        {[](json& c) { c["profile"] = "down"; }, "content/levels/Test.json: profile: expected a list"},
        {[](json& c) { c["profile"][2]["z"] = 100; },
         "content/levels/Test.json: profile[2].z: the profile must run down the course: expected a z above the previous point's"},
        {[](json& c) { c["placements"][0]["prefab"] = "Boulder"; }, "content/levels/Test.json: placements[0].prefab: no prefab named \"Boulder\""},
        {[](json& c) { c["layers"][1] = "Mud"; }, "content/levels/Test.json: layers[1]: no terrain layer named \"Mud\" in content/data/Surfaces.json"},
        {[](json& c) { c["paint"][0]["layer"] = "Sand"; }, "content/levels/Test.json: paint[0].layer: \"Sand\" is not one of the course's layers"},
        {[](json& c) { c["paint"][0]["toZ"] = 50; }, "content/levels/Test.json: paint[0].toZ: expected a z above fromZ"},
        {[](json& c) { c["finish"]["z"] = 5; },
         "content/levels/Test.json: finish.z: the finish must lie down the course from the start (a z above start.z)"},
        {[](json& c) { c["start"]["x"] = 30; }, "content/levels/Test.json: start.x: off the terrain; expected a value within half the terrain width of 0"},
        {[](json& c) { c.erase("start"); }, "content/levels/Test.json: start: missing; expected an object"},
        {[](json& c) { c["terrain"]["heightmapResolution"] = 5000; },
         "content/levels/Test.json: terrain.heightmapResolution: expected a whole number from 2 to 1025"},
        {[](json& c) { c["profile"][0]["height"] = 1e39; }, "content/levels/Test.json: profile[0].height: number out of range"},
        // Every heightmap sample walks every bump: an endless list would hang the level's build.
        {[](json& c) { c["bumps"] = json::array(); for (int i = 0; i < 257; ++i) c["bumps"].push_back({{"z", 50}}); },
         "content/levels/Test.json: bumps: expected at most 256 bumps"},
        // Bumps within range one by one, but stacked: heights stored as shares of a 30 km span lose their centimetres.
        {[](json& c) { for (int i = 0; i < 3; ++i) c["bumps"].push_back({{"z", 100}, {"length", 50}, {"height", 10000}}); },
         "content/levels/Test.json: terrain: the ground's heights (profile, bumps and banks together) span 30008 m; expected at most 20000 m"},
        {[](json& c) { c["placements"][0]["scale"] = {1e30, 1, 1}; },
         "content/levels/Test.json: placements[0].scale: expected three sizes above 0 and at most 1000"},
        // A second player in the level scene would take over the run's own.
        {[](json& c) { c["placements"][0]["prefab"] = "Car"; },
         "content/levels/Test.json: placements[0].prefab: \"Car\" is one of the run's own objects; a course places models only"},
        // Course-object settings: only where the prefab takes them, and one-time pickups need ids of their own.
        {[](json& c) { c["placements"][0]["amount"] = 5; }, "content/levels/Test.json: placements[0].amount: \"Rock\" takes no amount"},
        {[](json& c) { c["placements"].push_back({{"prefab", "Coin"}, {"z", 60}, {"oneTime", true}}); },
         "content/levels/Test.json: placements[1].id: a one-time pickup needs an id, unique on its level"},
        {[](json& c) {
             // The single coin takes the id a_1 first. The row below numbers its three copies a_0,
             // a_1 and a_2, so its second copy collides, and the error is laid on the row's id
             // because the row is what generated the clash.
             c["placements"].push_back({{"prefab", "Coin"}, {"z", 60}, {"oneTime", true}, {"id", "a_1"}});
             // The outer braces make rows a list and the next pair makes its one entry an object;
             // with a pair missing the JSON library would build a different shape.
             c["rows"] = {{{"prefab", "Coin"}, {"from", {{"z", 70}}}, {"to", {{"z", 80}}}, {"count", 3}, {"oneTime", true}, {"id", "a"}}};
         },
         "content/levels/Test.json: rows[0].id: \"a_1\" is already the id of another one-time pickup of this course"},
        {[](json& c) { c["rows"] = {{{"prefab", "Coin"}, {"from", {{"z", 70}}}, {"to", {{"z", 800}}}, {"count", 3}}}; },
         "content/levels/Test.json: rows[0].to.z: expected a distance down the course within the terrain (0 to terrain.length)"},
    };
    for (const Case& c : cases) {
        // Messages name the file under content/ and not under this directory, so the expected text
        // does not depend on where the temporary directory lies.
        Testing::TempDir dir;
        std::filesystem::create_directories(dir.File("levels"));
        // Built afresh for each case, so one edit never carries over into the next.
        json course = ValidCourse();
        c.spoil(course);
        dir.Write("levels/Test.json", course.dump());
        // Stays empty when loading succeeds, so a case that is wrongly accepted fails the
        // comparison below.
        std::string thrown;
        try {
            LoadCourseFile(dir.Path(), "levels/Test.json", prefabs, layers);
        } catch (const ContentError& e) {
            thrown = e.what();
        }
        EXPECT_EQ(thrown, c.message);
    }

    // The unspoilt file loads, and its ground follows the profile with banks outside the course.
    Testing::TempDir dir;
    std::filesystem::create_directories(dir.File("levels"));
    dir.Write("levels/Test.json", ValidCourse().dump());
    auto course = LoadCourseFile(dir.Path(), "levels/Test.json", prefabs, layers);
    // The JSON holds no name, so the scene name has to come from the file name, Test.json without
    // its extension.
    EXPECT_EQ(course->sceneName, "Test");
    // On the centre line at a profile point the ground is exactly the written height, with no bank
    // added.
    EXPECT_FLOAT_EQ(course->GroundHeight(0.0f, 100.0f), 10.0f);
    // At x 19, one metre inside the terrain's edge, the bank must already have lifted the ground
    // by more than half its height.
    EXPECT_GT(course->GroundHeight(19.0f, 100.0f), 10.0f + 0.5f * course->banks.height);
    // The slope changes from 10 m per 100 m to 2 m per 100 m at z 100, where a smooth curve could
    // overshoot and rise. The walk compares neighbours up to z 200, and the small allowance covers
    // float rounding.
    for (float z = 0.0f; z < 200.0f; z += 1.0f) // monotone between the points: no bump the designer did not write
        EXPECT_LE(course->ProfileHeight(z + 1.0f), course->ProfileHeight(z) + 1e-4f) << z;
    // The result is an index into the course's own layers list: z 50 is unpainted and falls to 0,
    // Snow.
    EXPECT_EQ(course->LayerAt(0.0f, 50.0f), 0);
    // z 150 lies inside the painted stretch from 100 to 200 and gives 1, Grass.
    EXPECT_EQ(course->LayerAt(0.0f, 150.0f), 1);
}

// A row puts its copies evenly from one end to the other, lifted on its arc, with numbered ids.
TEST(CourseFile, ARowOfCoinsIsPlacedEndToEndWithNumberedIds)
{
    PrefabRegistry prefabs;
    prefabs.Add({"Rock", [](GameObject&) {}});
    // The row below uses id, oneTime and amount, so the prefab has to accept all three or the load
    // would stop.
    prefabs.Add({"Coin", [](GameObject&) {}}, PrefabKind::Model, PlacementSettings::Id | PlacementSettings::OneTime | PlacementSettings::Amount);
    TerrainLayerLibrary layers;
    for (const char* name : {"Snow", "Grass"})
        layers[name] = std::make_shared<TerrainLayer>(TerrainLayer{name});
    json file = ValidCourse();
    // The near end leaves out heightOffset, which counts as 0, so the straight part of the lift
    // climbs from 0 to 1 while the arc adds up to 4 in the middle.
    file["rows"] = {{{"prefab", "Coin"}, {"from", {{"x", -2}, {"z", 100}}}, {"to", {{"x", 2}, {"z", 120}, {"heightOffset", 1}}},
                     {"count", 5}, {"arc", 4}, {"oneTime", true}, {"id", "jump"}, {"amount", 3}}};
    Testing::TempDir dir;
    std::filesystem::create_directories(dir.File("levels"));
    dir.Write("levels/Test.json", file.dump());
    auto course = LoadCourseFile(dir.Path(), "levels/Test.json", prefabs, layers);
    // An assertion and not an expectation, because the loop below indexes up to placements[5].
    ASSERT_EQ(course->placements.size(), 6u); // the rock, then the row
    // With five copies the share along the row is k / 4, so x goes up by 1 and z by 5 for each
    // copy and both ends are occupied.
    const float expectX[] = {-2, -1, 0, 1, 2}, expectZ[] = {100, 105, 110, 115, 120};
    // Each value is the straight lift plus the arc, which follows 4 * arc * t * (1 - t). For k =
    // 1, t is 0.25, which gives 0.25 + 4 * 4 * 0.25 * 0.75 = 3.25; at both ends the arc adds
    // nothing.
    const float expectHeight[] = {0.0f, 0.25f + 3.0f, 0.5f + 4.0f, 0.75f + 3.0f, 1.0f};
    for (int k = 0; k < 5; ++k) {
        const CourseFile::Placement& p = course->placements[1 + k];
        EXPECT_FLOAT_EQ(p.point.x, expectX[k]);
        EXPECT_FLOAT_EQ(p.point.z, expectZ[k]);
        EXPECT_FLOAT_EQ(p.point.heightOffset, expectHeight[k]);
        EXPECT_EQ(p.id, "jump_" + std::to_string(k));
        EXPECT_EQ(p.amount, 3);
        EXPECT_EQ(p.oneTime, true);
    }
}

// The authored first level, built the way the game builds it.
TEST(LevelScene, Level01IsALongPaintedCourseWithStartAndFinish)
{
    // Declared before the engine, so it is destroyed after it and outlives the scenes built from
    // it.
    auto content = GameContent::Load(GameContent::DefaultDirectory());
    Engine engine;
    engine.Scenes().SetBuildList(content->BuildList());
    engine.Scenes().LoadScene("Level_01");
    // One frame runs before the lookups, so they see the scene after its first update and not
    // halfway through loading.
    engine.Tick(1.0f / 60.0f);

    auto* controller = FindObjectOfType<LevelSceneController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->GetStartPoint(), nullptr);
    ASSERT_NE(controller->GetFinishPoint(), nullptr);
    const Transform& start = controller->GetStartPoint()->transform();
    // The dot product with the start's forward direction measures distance down the course only; a
    // finish shifted sideways gains nothing from it. The check on forward.z ties that direction to
    // +Z.
    const Vector3 run = controller->GetFinishPoint()->transform().position() - start.position();
    EXPECT_GE(glm::dot(run, start.forward()), 300.0f) << "the course runs at least 300 m down +Z";
    EXPECT_NEAR(start.forward().z, 1.0f, 1e-4f);

    auto* terrain = FindObjectOfType<Terrain>();
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->gameObject().layer(), 0);
    ASSERT_NE(terrain->collider(), nullptr);
    // The start stands on the ground the car will touch.
    const float ground = terrain->collider()->SampleHeight(start.position());
    EXPECT_NEAR(start.position().y, ground, 0.1f);

    // The finish wall stands across the finish, its lower edge 10 m into the ground.
    auto* wall = FindObjectOfType<FinishWall>();
    ASSERT_NE(wall, nullptr);
    const Vector3 finish = controller->GetFinishPoint()->transform().position();
    EXPECT_NEAR(wall->transform().position().z, finish.z, 0.01f);
    const float finishGround = terrain->collider()->SampleHeight(wall->transform().position());
    // The wall's position is its centre, so half its height comes off to reach the lower edge. A
    // wall 30 m high sunk by 10 would have its centre 5 m above the ground, and 5 - 15 gives -10.
    EXPECT_NEAR(wall->transform().position().y - wall->size.y * 0.5f, finishGround - wall->sink, 0.1f);

    // Snow, grass and sand each take a stretch of the driven line, and the surface database knows them all.
    const auto& db = *content->surfaces.database;
    TerrainSurfaceMap map(*terrain);
    std::set<SurfaceType> driven;
    // Walks the centre line from start to finish in steps of 5 m, so a stretch shorter than a step
    // can slip between two samples.
    for (float z = start.position().z; z < start.position().z + run.z; z += 5.0f)
        driven.insert(db.GetSurfaceType(map.GetLayer({0.0f, 0.0f, z})));
    // The sets must match exactly: a missing surface fails, and so does an extra one such as Ice
    // or Normal. Order and repetition play no part.
    EXPECT_EQ(driven, (std::set<SurfaceType>{SurfaceType::Snow, SurfaceType::Grass, SurfaceType::Sand}));
    EXPECT_EQ(terrain->terrainData()->alphamapLayers(), 3);

    GameObject* props = nullptr;
    for (GameObject* root : engine.Scenes().GetActiveScene()->GetRootGameObjects())
        if (root->GetName() == LevelSceneController::PropsRootName)
            props = root;
    ASSERT_NE(props, nullptr);
    EXPECT_GT(props->transform().childCount(), 0);
}

// A spoilt data file of the run cycle stops the whole content load with its file and field.
TEST(GameDataContent, ASpoiltDataFileStopsTheStartNamingItsField)
{
    // The path is relative to the content directory, while the message carries the content/ prefix
    // the loader adds.
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* message;
    };
    // Several rows break a link between two files and not a value in itself: a boat is a fine
    // character name until Characters.json has none of that name. Only the first match of each
    // text is replaced, which is why most messages point at entry 0; the Timing set-up is found at
    // entry 1.
    const Case cases[] = {
        {"levels/Level_01.json", "\"start\"", "\"begin\"", "content/levels/Level_01.json: start: missing; expected an object"},
        {"data/Levels.json", "\"character\": \"car\"", "\"character\": \"boat\"",
         "content/data/Levels.json: levels[0].character: no character in content/data/Characters.json named \"boat\""},
        {"data/Characters.json", "\"prefab\": \"Car\"", "\"prefab\": \"Bus\"", "content/data/Characters.json: characters[0].prefab: no prefab named \"Bus\""},
        {"data/Characters.json", "\"incomeMultiplierUpgrade\": \"car_income\"", "\"incomeMultiplierUpgrade\": \"car_efficiency\"",
         "content/data/Characters.json: characters[0].incomeMultiplierUpgrade: \"car_efficiency\" is not an IncomeMultiplierUpgrade"},
        {"data/LevelSetups.json", "\"aimInputType\": \"Timing\"", "\"aimInputType\": \"Tap\"",
         "content/data/LevelSetups.json: setups[1].aimInputType: expected \"Drag\" or \"Timing\", got \"Tap\""},
        {"data/Car.json", "\"mass\": 1200", "\"mass\": -5", "content/data/Car.json: settings.mass: expected a number from 1 to 1e+06"},
        {"data/Surfaces.json", "{\"terrainLayer\": \"Sand\", \"surfaceType\": \"Sand\"}", "{\"terrainLayer\": \"Sand\", \"surfaceType\": \"Mud\"}",
         "content/data/Surfaces.json: terrainLayerMappings[2].surfaceType: expected \"Normal\", \"Ice\", \"Snow\", \"Grass\" or \"Sand\", got \"Mud\""},
        {"data/GameData.json", "\"SlingshotDrag\"", "\"Catapult\"",
         "content/data/GameData.json: defaultLevelSetup: no level set-up in content/data/LevelSetups.json named \"Catapult\""},
        {"data/ProjectInitSettings.json", "\"data/GameData.json\"", "\"data/../../GameData.json\"",
         "content/data/ProjectInitSettings.json: modules[2].gameData: expected a relative path under content/ without empty, \".\" or \"..\" parts"},
        // Templates of the wrong kind: the game would sit without a launcher, or with two players.
        {"data/LevelSetups.json", "\"flagPrefab\": \"Flag\"", "\"flagPrefab\": \"RecordWall\"",
         "content/data/LevelSetups.json: setups[0].flagPrefab: \"RecordWall\" is not a flag template"},
        {"data/LevelSetups.json", "\"launcherPrefab\": \"Slingshot\"", "\"launcherPrefab\": \"Rock\"",
         "content/data/LevelSetups.json: setups[0].launcherPrefab: \"Rock\" is not a launcher template"},
        {"data/Characters.json", "\"prefab\": \"Car\"", "\"prefab\": \"Slingshot\"",
         "content/data/Characters.json: characters[0].prefab: \"Slingshot\" is not a player template"},
        {"levels/Level_01.json", "\"prefab\": \"Rock\"", "\"prefab\": \"Car\"",
         "content/levels/Level_01.json: placements[0].prefab: \"Car\" is one of the run's own objects; a course places models only"},
        // The fixed scenes are no courses: the game scene would load itself as its level.
        {"data/Levels.json", "\"scene\": \"Level_01\"", "\"scene\": \"Game\"",
         "content/data/Levels.json: levels[0].scene: \"Game\" is one of the game's own scenes, not a level scene"},
        {"data/Levels.json", "\"scene\": \"Level_01\"", "\"scene\": \"../Level_01\"",
         "content/data/Levels.json: levels[0].scene: expected a plain scene name without \"/\", \"\\\" or \".\""},
        {"data/Levels.json", "\"levelIndex\": 0", "\"levelIndex\": 99", "content/data/Levels.json: levelIndex: expected a whole number from 0 to 6"},
        {"data/Surfaces.json", "\"tileSize\": [12, 12]", "\"tileSize\": [0, 12]",
         "content/data/Surfaces.json: terrainLayers[0].tileSize: expected [width, depth] in metres, both above 0"},
        {"data/Characters.json", "\"shoulderOffset\": [0, 6, -10]", "\"shoulderOffset\": [0, 6, -1e30]",
         "content/data/Characters.json: characters[0].runCamera.shoulderOffset: expected [x, y, z] in metres, each from -1000 to 1000"},
    };
    for (const Case& c : cases) {
        Testing::TempDir dir;
        // A fresh copy for each case keeps the errors apart. It has to be complete, because Load
        // follows names from one file into others.
        std::filesystem::copy(GameContent::DefaultDirectory(), dir.Path(), std::filesystem::copy_options::recursive);
        std::string text = dir.Read(c.file);
        const auto at = text.find(c.from);
        // If the authored file has been reworded, the case stops here with the text it looked for;
        // replace would otherwise throw out_of_range for npos without naming it.
        ASSERT_NE(at, std::string::npos) << c.file << " no longer holds " << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        dir.Write(c.file, text);
        std::string thrown;
        try {
            GameContent::Load(dir.Path());
        } catch (const ContentError& e) {
            thrown = e.what();
        }
        // The full text is compared, so a change of wording, range or list index in the loader has
        // to be made here too.
        EXPECT_EQ(thrown, c.message);
    }
}
