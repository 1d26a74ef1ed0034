/*
 * Tests a wall that marks the best distance reached on a level, from the saved record through its
 * placement and ground-following mesh to the reveal wipe. Show supplies the course's origin and
 * direction, and ReportDistance raises the record, which marks the save file dirty, places the
 * wall and starts the wipe. The fixture runs a real save controller on a temporary directory, so
 * Restart can prove that a record survives. Time passes only through Frames, in steps of 0.02 s.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "game/world/RecordWall.h"
#include "persistence/DefaultSaveWrapper.h"
#include "persistence/GeneratedSaveKeyRegistration.h"
#include "persistence/SaveController.h"
#include "persistence/SaveFile.h"
#include "persistence/SimpleFloatSave.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/RealFileSystem.h"
#include "platform/log/Log.h"
#include "platform/math/QuaternionMath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenService.h"
#include "support/TempDir.h"
#include "support/TweenStepper.h"
#include "support/VectorExpect.h"

using namespace Kestova;
using Platform::GameObject;
using Platform::Vector3;

namespace RecordWallTest {

// A layer number, not a mask: MakeWall shifts it into the bit 1 << 8, and boxes on other layers
// are not ground for the wall.
constexpr int GroundLayer = 8;

// An engine with the tween service and a save controller on a real data directory; Restart()
// drops the whole process state and boots it again from the files on disk.
class RecordWallWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registration happens once per test, outside Boot, so Restart does not repeat it.
        GeneratedSaveKeyRegistration::Register();
        Boot();
    }
    void TearDown() override { Shutdown(); }

    // Builds the process state from what is on disk. The stepper is a plain member reused by each
    // boot, so it must be pointed at the new tween service.
    void Boot()
    {
        engine = std::make_unique<Platform::Engine>();
        tweens = std::make_unique<Platform::TweenService>();
        stepper.service = tweens.get();
        engine->AddSystem(&stepper);
        engine->Tick(0.02);
        saves = GameObject::Create("Initializer")
                    ->AddComponent<SaveController>(
                        std::make_unique<DefaultSaveWrapper>(&Platform::FileSystem::Real(), dir.Path()));
        // Tests create walls and read records right after this without a tick, so the saved data
        // must be loaded by the time the call returns.
        saves->StartRoutine(saves->InitAsync(0));
    }
    void Shutdown()
    {
        // Guards against a second shutdown or a boot that never created the engine, where saves
        // would be null.
        if (!engine)
            return;
        // Order matters: save, wait for the writes to reach the disk, and only then destroy the
        // engine that owns the controller. Without the wait a Restart could read the old file.
        SaveController::Save(false, false);
        saves->Manager().WaitForWrites();
        engine->RemoveSystem(&stepper);
        engine.reset();
        tweens.reset();
        saves = nullptr;
    }
    void Restart()
    {
        Shutdown();
        Boot();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            engine->Tick(0.02);
    }
    bool SaveRequested() const { return saves->Manager().DefaultFile()->IsDirty(); }

    // Adds the filter and renderer before the wall, which draws through them. InitSave then ties
    // the wall to its level's record, so the id decides which record it sees.
    static RecordWall* MakeWall(const std::string& levelId = "Level_01")
    {
        GameObject* go = GameObject::Create("Record Wall");
        go->AddComponent<Platform::MeshFilter>();
        go->AddComponent<Platform::MeshRenderer>();
        auto* wall = go->AddComponent<RecordWall>();
        wall->surfaceMask = 1 << GroundLayer;
        wall->InitSave(levelId);
        return wall;
    }
    // Places the box by its world centre, so its top is center.y + size.y / 2.
    static Platform::BoxCollider* Box(Vector3 center, Vector3 size, int layer = GroundLayer)
    {
        GameObject* go = GameObject::Create("Ground");
        go->SetLayer(layer);
        go->transform().SetPosition(center);
        auto* box = go->AddComponent<Platform::BoxCollider>();
        box->SetSize(size);
        return box;
    }
    // The wipe is written to the renderer's property block and not to a material, so it is read
    // back from there.
    static float Reveal(const RecordWall& wall)
    {
        Platform::MaterialPropertyBlock block;
        wall.GetComponent<Platform::MeshRenderer>()->GetPropertyBlock(block);
        return block.GetFloat(RecordWall::RevealProperty);
    }
    static void ExpectNear(Vector3 actual, Vector3 expected) { Platform::Testing::ExpectNear(actual, expected); }

    Platform::Testing::TempDir dir;
    Platform::LogCapture log;
    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<Platform::TweenService> tweens;
    Platform::Testing::TweenStepper stepper;
    SaveController* saves = nullptr;
};

TEST_F(RecordWallWorld, ANeverPlayedLevelKeepsTheWallHidden)
{
    RecordWall* wall = MakeWall();
    EXPECT_EQ(wall->SaveKey(), "record_distance_Level_01");
    EXPECT_EQ(wall->RecordDistance(), 0.0f);
    wall->Show({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    // Show was called, but a record of 0 gives nothing to mark.
    EXPECT_FALSE(wall->gameObject().activeSelf());
    EXPECT_FALSE(SaveRequested());
}

TEST_F(RecordWallWorld, ABetterDistanceIsSavedPlacedAndRevealedAndSurvivesARestart)
{
    RecordWall* wall = MakeWall();
    // A course sloping down: the wall goes along the slope but stands upright, facing along +Z.
    const Vector3 origin(2.0f, 10.0f, 5.0f);
    // Normalised so that a distance counts metres along the slope. 42.5 gives about 38.0 forward
    // and 19.0 down, not 42.5 along z.
    const Vector3 forward = glm::normalize(Vector3(0.0f, -0.5f, 1.0f));
    wall->Show(origin, forward);
    ASSERT_FALSE(wall->gameObject().activeSelf());

    // The earlier Show left the wall hidden but must have kept origin and direction, since this
    // call passes only a distance.
    wall->ReportDistance(42.5f);
    EXPECT_TRUE(wall->gameObject().activeSelf());
    EXPECT_EQ(wall->RecordDistance(), 42.5f);
    EXPECT_TRUE(SaveRequested());
    ExpectNear(wall->transform().position(), origin + forward * 42.5f);
    ExpectNear(wall->transform().rotation() * Vector3(0.0f, 0.0f, 1.0f), {0.0f, 0.0f, 1.0f});

    // The wipe: 0 at once, eased out over 0.6 s (0.75 at half time), then whole.
    EXPECT_EQ(Reveal(*wall), 0.0f);
    // Fifteen frames are 0.3 s, half of the wipe. A quadratic ease-out gives 1 - 0.5 * 0.5 = 0.75.
    Frames(15);
    EXPECT_NEAR(Reveal(*wall), 0.75f, 1e-3f);
    Frames(20);
    EXPECT_FLOAT_EQ(Reveal(*wall), 1.0f);
    EXPECT_FALSE(wall->IsRevealing());

    // So far the record is only marked as needing a save. The shutdown inside writes it, and the
    // new wall reads it from the file.
    Restart();
    RecordWall* again = MakeWall();
    EXPECT_EQ(again->RecordDistance(), 42.5f);
    again->Show(origin, forward);
    EXPECT_TRUE(again->gameObject().activeSelf());
    ExpectNear(again->transform().position(), origin + forward * 42.5f);
    EXPECT_EQ(Reveal(*again), 0.0f); // placing always plays a fresh reveal
    // Each level keeps its own record.
    EXPECT_EQ(MakeWall("Level_02")->RecordDistance(), 0.0f);
}

TEST_F(RecordWallWorld, ADistanceThatDoesNotBeatTheRecordChangesNothing)
{
    struct Case {
        // An equal distance is no record, so the comparison is strict. Infinity would beat any
        // finite record and needs its own check, while a NaN compares false with everything.
        const char* what;
        float distance;
    } cases[] = {{"equal", 30.0f}, {"shorter", 12.0f}, {"negative", -5.0f}, {"not a number", std::nanf("")},
                 {"infinite", INFINITY}};
    RecordWall* wall = MakeWall();
    wall->Show({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    wall->ReportDistance(30.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the dirty mark left by the previous report, so a new one can only come from the
        // case under test.
        SaveController::Save(false, false);
        saves->Manager().WaitForWrites();
        Frames(40); // the reveal is over
        ASSERT_FALSE(SaveRequested());
        wall->ReportDistance(c.distance);
        EXPECT_EQ(wall->RecordDistance(), 30.0f);
        EXPECT_FALSE(SaveRequested());
        EXPECT_FALSE(wall->IsRevealing());
        ExpectNear(wall->transform().position(), {0.0f, 0.0f, 30.0f});
    }
    EXPECT_TRUE(log.Contains(Platform::LogType::Warning,
                             "[RecordWall]: Ignored a run distance that is not a finite number."));
}

TEST_F(RecordWallWorld, TheBandHugsTheGroundAndBridgesGaps)
{
    // Across the course at z = 20: no ground for the first columns, a step at height 1, a gap
    // holding only a trigger and a box on a layer outside the mask, then a step at height 2.
    Box({-3.0f, 0.5f, 20.0f}, {3.8f, 1.0f, 2.0f});   // x -4.9 .. -1.1, top 1
    Box({3.5f, 1.0f, 20.0f}, {4.8f, 2.0f, 2.0f});    // x 1.1 .. 5.9, top 2
    // Columns at x -0.5 and -0.25 pass through this trigger. If it counted, their ground would be
    // 5.
    Box({-0.35f, 4.0f, 20.0f}, {0.5f, 2.0f, 2.0f})->SetIsTrigger(true);
    Box({0.35f, 4.0f, 20.0f}, {0.5f, 2.0f, 2.0f}, 12);
    RecordWall* wall = MakeWall();
    wall->Show({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    wall->ReportDistance(20.0f);

    const Platform::Mesh& mesh = *wall->GetMesh();
    EXPECT_EQ(wall->GetComponent<Platform::MeshFilter>()->sharedMesh.get(), &mesh);
    EXPECT_EQ(mesh.name, "Record Wall");
    EXPECT_TRUE(mesh.IsDynamic());
    // A width of 11 at steps of 0.25 makes 44 intervals and so 45 columns. With two vertices each
    // that is 90, and 44 quads of six indices are 264.
    ASSERT_EQ(wall->ColumnCount(), 45);
    ASSERT_EQ(mesh.vertices.size(), 90u);
    ASSERT_EQ(mesh.uv.size(), 90u);
    ASSERT_EQ(mesh.triangles.size(), 264u);

    for (int n = 0; n < 45; ++n) {
        const float x = -5.5f + 0.25f * n;
        // Columns before any ground stay at the course height 0. Over the gap from -1.1 to 1.1 the
        // last height found, 1, is carried on until the next box begins.
        const float ground = x < -4.9f ? 0.0f : x < 1.1f ? 1.0f : 2.0f;
        SCOPED_TRACE("column " + std::to_string(n));
        // Each column runs from 1 below its ground to 3 above it, so small dips between samples do
        // not open a slit under the wall.
        ExpectNear(mesh.vertices[2 * n], {x, ground - 1.0f, 0.0f});
        ExpectNear(mesh.vertices[2 * n + 1], {x, ground + 3.0f, 0.0f});
        EXPECT_NEAR(mesh.uv[2 * n].x, n / 44.0f, 1e-6f);
        // v is 0 at ground level and 1 at the top, 3 above, so the buried metre gets -1/3.
        EXPECT_NEAR(mesh.uv[2 * n].y, -1.0f / 3.0f, 1e-6f);
        EXPECT_EQ(mesh.uv[2 * n + 1].y, 1.0f);
    }
    EXPECT_EQ(std::vector<int>(mesh.triangles.begin(), mesh.triangles.begin() + 12),
              (std::vector<int>{0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5}));
    EXPECT_EQ(mesh.triangles.back(), 89);
    // Lowest is ground 0 minus 1, highest is ground 2 plus 3. Bounds that ignored the steps would
    // let the renderer cull a visible wall.
    ExpectNear(mesh.bounds.min(), {-5.5f, -1.0f, 0.0f});
    ExpectNear(mesh.bounds.max(), {5.5f, 5.0f, 0.0f});
}

TEST_F(RecordWallWorld, ColumnCountStaysSaneForOddSettings)
{
    RecordWall* wall = MakeWall();
    struct Case {
        float width, step;
        // 11 / 0.3 is 36.67, which counts as 37 intervals and 38 columns. Two columns are the
        // least that make a quad, used also for a negative step and for 0 / 0. A zero step divides
        // to infinity and is held at 4096.
        int columns;
    } cases[] = {{11.0f, 0.25f, 45}, {11.0f, 0.3f, 38}, {0.1f, 0.25f, 2}, {0.0f, 0.25f, 2},
                 {11.0f, 0.0f, 4096}, {11.0f, -1.0f, 2}, {0.0f, 0.0f, 2}};
    for (const Case& c : cases) {
        wall->width = c.width;
        wall->sampleStep = c.step;
        EXPECT_EQ(wall->ColumnCount(), c.columns) << c.width << " / " << c.step;
    }
}

TEST_F(RecordWallWorld, ARevealNeverOutlivesItsRendererOrTheWall)
{
    RecordWall* wall = MakeWall();
    wall->Show({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    wall->ReportDistance(10.0f);
    Frames(5);
    // A better run mid-reveal replaces the wipe: one reveal, from 0 again.
    wall->ReportDistance(20.0f);
    // The count covers the whole service, so a leftover first wipe would show up as 2 and fight
    // over the same property.
    EXPECT_EQ(tweens->ActiveCount(), 1);
    EXPECT_EQ(Reveal(*wall), 0.0f);

    // The renderer goes first: the wipe ends instead of writing through it.
    Platform::Object::DestroyImmediate(wall->GetComponent<Platform::MeshRenderer>());
    Frames(1);
    EXPECT_FALSE(wall->IsRevealing());

    // The wall goes mid-reveal: its wipe goes with it.
    RecordWall* other = MakeWall("Level_02");
    // Show was never called on this wall, yet a first record is enough to start its wipe.
    other->ReportDistance(5.0f);
    ASSERT_TRUE(other->IsRevealing());
    Platform::Object::DestroyImmediate(&other->gameObject());
    EXPECT_EQ(tweens->ActiveCount(), 0);
    Frames(1);
}

} // namespace RecordWallTest
