/*
 * Drives a LevelSceneController through small levels that the tests build in code, checking which
 * chunks it switches, what a bake collects, what Init hands on and which props it culls. LoadLevel
 * registers a build function as "Level_Test", loads it and ticks the engine once, so the objects
 * are awake before a test touches them. The engine constructs the behaviours, so CourseObject and
 * SavedObject report through two global pointers that the fixture aims at its own vectors. A test
 * then moves a player or camera, or calls the controller directly, and compares those vectors, the
 * controller's state or the captured log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/flow/FinishPoint.h"
#include "game/flow/LevelSceneController.h"
#include "game/flow/SceneLinkUtils.h"
#include "game/flow/StartPoint.h"
#include "game/player/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

using namespace Kestova;
using Platform::GameObject;
using Platform::Vector3;

namespace LevelSceneTest {

// Every chunk call, as (chunk the object was placed in, activated?).
struct ChunkCall {
    int chunk;
    bool activated;
    friend bool operator==(const ChunkCall&, const ChunkCall&) = default;
};
// Both pointers are set only between SetUp and TearDown. A course or save object called outside
// that span would write through null.
std::vector<ChunkCall>* chunkCalls = nullptr;
std::vector<std::string>* saveCalls = nullptr;

// The test sets `chunk` itself instead of deriving it from the position, so a recorded call names
// the chunk the test meant, independently of the controller's own arithmetic.
struct CourseObject : Platform::Behaviour, IChunkActivatable {
    int chunk = 0;
    void OnChunkActivated() override { chunkCalls->push_back({chunk, true}); }
    void OnChunkDeactivated() override { chunkCalls->push_back({chunk, false}); }
};

struct SavedObject : Platform::Behaviour, ISceneSaveObject {
    std::string tag;
    void InitSave(const std::string& levelId) override { saveCalls->push_back(tag + ":" + levelId); }
};

class LevelScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        chunkCalls = &calls;
        saveCalls = &saves;
        engine = std::make_unique<Platform::Engine>();
    }
    void TearDown() override
    {
        // The engine goes first so that whatever its objects record while being destroyed still
        // has a vector to go to. Leaving this to the member destructors would reverse the order,
        // because `calls` and `saves` are declared after `engine` and die before it.
        engine.reset();
        chunkCalls = nullptr;
        saveCalls = nullptr;
    }

    // Builds `build` as the level scene "Level_Test" (loaded additively, as the game does) and
    // returns it once its objects are awake.
    Platform::Scene& LoadLevel(std::function<void(Platform::Scene&)> build)
    {
        auto& scenes = engine->Scenes();
        scenes.SetBuildList({{"Level_Test", std::move(build)}});
        scenes.LoadScene("Level_Test", Platform::LoadSceneMode::Additive);
        // Callers use the pointers that `build` fills in as soon as this returns, so the load has
        // to be complete by the end of this tick. No test has a player at this point, which is why
        // the chunk tests can expect the controller to be still without a chunk afterwards.
        engine->Tick(0.02);
        return *scenes.GetSceneByName("Level_Test");
    }

    static CourseObject* Course(const std::string& name, float z, int chunk, GameObject* parent = nullptr)
    {
        GameObject* go = GameObject::Create(name, parent);
        go->transform().SetPosition({0.0f, 0.0f, z});
        auto* c = go->AddComponent<CourseObject>();
        c->chunk = chunk;
        return c;
    }

    // A controller over course objects in the middle of every chunk from `first` to `last`.
    LevelSceneController* ChunkedLevel(int first, int last)
    {
        LevelSceneController* controller = nullptr;
        // The build function refers to locals of this call, so it has to run before ChunkedLevel
        // returns. Loading the scene again later would write through dangling references.
        LoadLevel([&](Platform::Scene&) {
            controller = GameObject::Create("Level")->AddComponent<LevelSceneController>();
            GameObject* course = GameObject::Create("Course");
            // With chunks of 20 units, chunk 0 gets its coin at z = 10 and chunk -1 at z = -10, so
            // rounding at a chunk border can't move a coin into a neighbour.
            for (int i = first; i <= last; ++i)
                Course("Coin " + std::to_string(i), i * 20.0f + 10.0f, i, course);
        });
        // Baking groups the objects that exist at that moment, so it has to follow the load.
        controller->Bake();
        return controller;
    }

    // A drawn box of `size` at `position`.
    static Platform::MeshRenderer* Prop(const std::string& name, Vector3 position, Vector3 size,
                                        GameObject* parent = nullptr)
    {
        GameObject* go = GameObject::Create(name, parent);
        go->transform().SetPosition(position);
        go->AddComponent<Platform::MeshFilter>()->sharedMesh = Platform::MeshBuilder::Box(size);
        return go->AddComponent<Platform::MeshRenderer>();
    }

    // Keeps the order of the calls. The tests sort the result before comparing, so they don't
    // depend on the order in which the controller visits chunks.
    static std::vector<int> Chunks(const std::vector<ChunkCall>& calls, bool activated)
    {
        std::vector<int> out;
        for (const ChunkCall& c : calls)
            if (c.activated == activated)
                out.push_back(c.chunk);
        return out;
    }
    // Both ends are included: Range(-12, 12) has 25 entries, the size of a full active window.
    static std::vector<int> Range(int from, int to)
    {
        std::vector<int> out;
        for (int i = from; i <= to; ++i)
            out.push_back(i);
        return out;
    }

    std::unique_ptr<Platform::Engine> engine;
    Platform::LogCapture log;
    std::vector<ChunkCall> calls;
    std::vector<std::string> saves;
};

// The active window reaches 12 chunks to either side of the current one. Going from chunk 0 to 1
// changes it from -12..12 to -11..13, so 13 switches on and -12 off. Chunks 40 and 0 are too far
// apart for their windows (28..52 and -12..12) to overlap, so all 25 change on both sides. The
// level spans -60..60 to keep every window clear of its ends.
TEST_F(LevelScene, ChunkChangesCallOnlyTheChunksWhoseActivityChanges)
{
    struct Step {
        const char* what;
        float fromZ; // NaN: straight after loading
        float toZ;
        std::vector<int> activated, deactivated;
    };
    const float loaded = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Step> steps = {
        {"first update activates the radius around the player", loaded, 5.0f, Range(-12, 12), {}},
        {"chunk 0 to 1", 5.0f, 25.0f, {13}, {-12}},
        {"chunk 40 back to 0", 810.0f, 5.0f, Range(-12, 12), Range(28, 52)},
        {"Z = -0.5 lies in chunk -1", loaded, -0.5f, Range(-13, 11), {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // A new engine and level for each step puts the controller back to NoChunk, which the
        // steps starting from `loaded` need.
        engine = std::make_unique<Platform::Engine>();
        LevelSceneController* controller = ChunkedLevel(-60, 60);
        ASSERT_EQ(controller->chunks.size(), 121u);
        EXPECT_EQ(controller->CurrentChunkIndex(), LevelSceneController::NoChunk);
        // NaN differs even from itself, so the marker has to be tested with isnan. For the other
        // steps this first update sets up the old window, and the clear below drops its calls from
        // the count.
        if (!std::isnan(step.fromZ))
            controller->UpdateChunksFor(step.fromZ);
        calls.clear();
        controller->UpdateChunksFor(step.toZ);
        EXPECT_EQ(controller->CurrentChunkIndex(), controller->ChunkIndexOf(step.toZ));
        std::vector<int> activated = Chunks(calls, true), deactivated = Chunks(calls, false);
        std::sort(activated.begin(), activated.end());
        std::sort(deactivated.begin(), deactivated.end());
        EXPECT_EQ(activated, step.activated);
        EXPECT_EQ(deactivated, step.deactivated);
        // Staying inside the chunk calls nobody.
        calls.clear();
        // A quarter unit further is still the same chunk for all steps; even -0.5 becomes -0.25,
        // which lies in chunk -1.
        controller->UpdateChunksFor(step.toZ + 0.25f);
        EXPECT_TRUE(calls.empty());
    }
}

TEST_F(LevelScene, EveryFrameFollowsThePlayerInstance)
{
    LevelSceneController* controller = ChunkedLevel(-20, 20);
    engine->Tick(0.02);
    EXPECT_EQ(controller->CurrentChunkIndex(), LevelSceneController::NoChunk); // no player yet
    EXPECT_TRUE(calls.empty());

    GameObject* player = GameObject::Create("Player");
    player->AddComponent<Platform::Rigidbody>();
    player->AddComponent<PlayerController>();
    // The controller is given no reference to the player and has to find it through Instance(), so
    // the checks below mean nothing unless this holds.
    ASSERT_EQ(PlayerController::Instance(), player->GetComponent<PlayerController>());
    player->transform().SetPosition({0.0f, 0.0f, 45.0f});
    engine->Tick(0.02);
    // 45 / 20 = 2.25, so the player is in chunk 2 and the window is -10..14: 25 chunks, one coin
    // in each.
    EXPECT_EQ(controller->CurrentChunkIndex(), 2);
    EXPECT_EQ(calls.size(), 25u);

    // Back to the start between attempts: the next frame moves the active window with it.
    calls.clear();
    player->transform().SetPosition({0.0f, 0.0f, -0.5f});
    engine->Tick(0.02);
    EXPECT_EQ(controller->CurrentChunkIndex(), -1);
    std::vector<int> activated = Chunks(calls, true), deactivated = Chunks(calls, false);
    std::sort(activated.begin(), activated.end());
    std::sort(deactivated.begin(), deactivated.end());
    // The window moves from -10..14 to -13..11. The chunks both share, -10..11, must not be called
    // again.
    EXPECT_EQ(activated, (std::vector<int>{-13, -12, -11}));
    EXPECT_EQ(deactivated, (std::vector<int>{12, 13, 14}));
}

// Floor and truncation part ways below zero: -0.5 / 20 truncates to 0 but floors to -1. Truncating
// would make chunk 0 twice as wide as the others. The exact borders 20 and -20 belong to the chunk
// that begins there.
TEST_F(LevelScene, ChunkIndexIsTheFloorOfZOverTheChunkSize)
{
    LevelSceneController* controller = ChunkedLevel(0, 0);
    const std::pair<float, int> cases[] = {{-0.5f, -1}, {0.0f, 0}, {19.99f, 0}, {20.0f, 1}, {-20.0f, -1}, {-20.01f, -2}};
    for (auto [z, chunk] : cases)
        EXPECT_EQ(controller->ChunkIndexOf(z), chunk) << "z " << z;
    // Far beyond the int range: a valid chunk, never the "no chunk yet" value.
    EXPECT_NE(controller->ChunkIndexOf(-1e30f), LevelSceneController::NoChunk);
}

TEST_F(LevelScene, BakeGroupsCourseObjectsIntoSortedChunksAndFindsStartAndFinish)
{
    StartPoint *first = nullptr, *later = nullptr;
    FinishPoint* finish = nullptr;
    std::vector<CourseObject*> objects;
    LevelSceneController* controller = nullptr;
    Platform::Scene& scene = LoadLevel([&](Platform::Scene&) {
        controller = GameObject::Create("Level")->AddComponent<LevelSceneController>();
        first = GameObject::Create("Start A")->AddComponent<StartPoint>();
        // Neither this disabled component nor the one on the inactive object below counts as
        // active. That leaves Start A and Start B, hence exactly one warning, with the later one
        // winning.
        GameObject::Create("Start disabled")->AddComponent<StartPoint>()->SetEnabled(false);
        GameObject* hidden = GameObject::Create("Hidden");
        hidden->AddComponent<StartPoint>();
        hidden->SetActive(false);
        GameObject* course = GameObject::Create("Course");
        // The objects are created out of chunk order, so the ascending indices -1, 0, 6 can come
        // only from sorting. Within a chunk the creation order has to survive. At z = 139 "far
        // too" is still in chunk 6, which ends at 140.
        objects.push_back(Course("far", 130.0f, 6, course));
        objects.push_back(Course("behind", -0.5f, -1, course));
        objects.push_back(Course("near", 5.0f, 0, course));
        objects.push_back(Course("inactive", 19.0f, 0, course));
        objects.back()->gameObject().SetActive(false);
        objects.push_back(Course("far too", 139.0f, 6, course));
        later = GameObject::Create("Start B", course)->AddComponent<StartPoint>();
        finish = GameObject::Create("Finish")->AddComponent<FinishPoint>();
        // These boxes set the level's extent: the hill reaches down to -30 - 5 = -35, and the
        // sleeping tower up to 600 + 1 = 601. They are not chunk activatable, so the rock at 500
        // adds no chunk.
        Prop("hill", {0.0f, 0.0f, -30.0f}, {10.0f, 10.0f, 10.0f});
        Prop("rock", {0.0f, 0.0f, 500.0f}, {10.0f, 10.0f, 10.0f}, course);
        Prop("sleeping tower", {0.0f, 0.0f, 600.0f}, {2.0f, 2.0f, 2.0f})->gameObject().SetActive(false);
    });
    // Drops what loading may have logged, so the counts below belong to the bake that saving
    // triggers.
    log.Clear();
    controller->OnSceneSaving();

    EXPECT_EQ(controller->GetStartPoint(), later);
    EXPECT_NE(controller->GetStartPoint(), first);
    EXPECT_EQ(controller->GetFinishPoint(), finish);
    EXPECT_EQ(log.Count(Platform::LogType::Warning), 1);
    EXPECT_TRUE(log.Contains(Platform::LogType::Warning,
                             "Multiple active StartPoint components found in scene 'Level_Test' \u2014 using the last one "
                             "found. Disable all but one."));
    EXPECT_EQ(log.Count(Platform::LogType::Error), 0);

    // Chunks are stored sparsely: 1 to 5 hold no course object and get no entry, so a position in
    // the vector is not a chunk index.
    ASSERT_EQ(controller->chunks.size(), 3u);
    std::vector<int> indices;
    for (const auto& chunk : controller->chunks)
        indices.push_back(chunk.index);
    EXPECT_EQ(indices, (std::vector<int>{-1, 0, 6}));
    using List = std::vector<IChunkActivatable*>;
    EXPECT_EQ(controller->chunks[0].activatables, (List{objects[1]}));
    EXPECT_EQ(controller->chunks[1].activatables, (List{objects[2], objects[3]})); // inactive ones too
    EXPECT_EQ(controller->chunks[2].activatables, (List{objects[0], objects[4]})); // discovery order

    EXPECT_FLOAT_EQ(controller->levelMinZ, -35.0f);
    EXPECT_FLOAT_EQ(controller->levelMaxZ, 601.0f); // inactive renderers count

    // Baking again replaces the chunks instead of adding to them.
    controller->Bake();
    EXPECT_EQ(controller->chunks.size(), 3u);

    // A finish point that goes away is reported by name and scene, and found as none.
    Platform::Object::DestroyImmediate(&finish->gameObject());
    log.Clear();
    EXPECT_EQ(SceneLinkUtils::FindSingleActive<FinishPoint>(scene, "FinishPoint"), nullptr);
    EXPECT_TRUE(log.Contains(Platform::LogType::Error, "No active FinishPoint found in scene 'Level_Test'."));
}

TEST_F(LevelScene, InitHandsTheLevelIdToEverySaveObjectOfItsSceneOnly)
{
    // This object is created before the level loads and so belongs to another scene. It must not
    // show up in `saves`.
    GameObject::Create("Elsewhere")->AddComponent<SavedObject>()->tag = "other scene";
    LevelSceneController* controller = nullptr;
    Platform::Scene& scene = LoadLevel([&](Platform::Scene&) {
        GameObject::Create("First")->AddComponent<SavedObject>()->tag = "first";
        controller = GameObject::Create("Level")->AddComponent<LevelSceneController>();
        // With this flag set, Init is expected to make the level scene the active one. The
        // additive load alone leaves another scene active, as the check before Init confirms.
        controller->useSceneEnvironment = true;
        GameObject* props = GameObject::Create("Props");
        GameObject* asleep = GameObject::Create("Asleep", props);
        asleep->AddComponent<SavedObject>()->tag = "inactive";
        asleep->SetActive(false);
    });
    EXPECT_NE(engine->Scenes().GetActiveScene(), &scene);
    controller->Init("Level_07");
    EXPECT_EQ(saves, (std::vector<std::string>{"first:Level_07", "inactive:Level_07"}));
    EXPECT_EQ(engine->Scenes().GetActiveScene(), &scene);
}

// Culling takes the renderers below the "Props" root whose bounding radius is at most 4, inactive
// ones included. It then switches `enabled` on the renderer by the distance to the main camera,
// leaving the object's own active state alone.
TEST_F(LevelScene, SmallPropsAreCulledByDistanceFromTheCameraUntilTheControllerGoes)
{
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag(Platform::Camera::MainCameraTag);
    cameraObject->AddComponent<Platform::Camera>();
    Platform::MeshRenderer *small = nullptr, *large = nullptr, *asleep = nullptr, *outside = nullptr;
    LevelSceneController* controller = nullptr;
    LoadLevel([&](Platform::Scene&) {
        controller = GameObject::Create("Level")->AddComponent<LevelSceneController>();
        outside = Prop("not a prop", {0.0f, 0.0f, 300.0f}, {1.0f, 1.0f, 1.0f});
        GameObject* props = GameObject::Create("Props");
        // Extending the box along one axis makes the radius simply half its length: 8 / 2 = 4 is
        // just small enough, while 8.02 / 2 = 4.01 is too large.
        small = Prop("half-size exactly 4", {0.0f, 0.0f, 300.0f}, {8.0f, 0.0f, 0.0f}, props);
        large = Prop("half-size 4.01", {0.0f, 0.0f, 300.0f}, {8.02f, 0.0f, 0.0f}, props);
        asleep = Prop("inactive", {0.0f, 0.0f, 300.0f}, {1.0f, 1.0f, 1.0f}, props);
        asleep->gameObject().SetActive(false);
    });
    engine->Tick(0.02);
    ASSERT_TRUE(controller->HasPropCulling());
    using List = std::vector<Platform::Ref<Platform::Renderer>>;
    EXPECT_EQ(controller->CulledProps(), (List{small, asleep}));
    EXPECT_FALSE(small->enabled());
    EXPECT_FALSE(asleep->enabled());
    EXPECT_TRUE(large->enabled());
    EXPECT_TRUE(outside->enabled());

    // Within 150 m of the camera (to the sphere's surface) the prop is drawn again.
    cameraObject->transform().SetPosition({0.0f, 0.0f, 160.0f});
    // The centre is 300 - 160 = 140 away and the surface 136, inside the limit. From the origin
    // the surface is 296 away, so the prop goes off again.
    engine->Tick(0.02);
    EXPECT_TRUE(small->enabled());
    cameraObject->transform().SetPosition({0.0f, 0.0f, 0.0f});
    engine->Tick(0.02);
    EXPECT_FALSE(small->enabled());
    EXPECT_TRUE(large->enabled());

    // Destroy takes effect during the next tick. The camera moves back into range only after that,
    // so a culling group that outlived its controller would switch the prop on and be noticed.
    Platform::Object::Destroy(&controller->gameObject());
    engine->Tick(0.02);
    cameraObject->transform().SetPosition({0.0f, 0.0f, 160.0f});
    engine->Tick(0.02);
    EXPECT_FALSE(small->enabled()); // released: nothing switches it any more
}

// Each pass leaves out one of the two things culling needs. The prop is small and 900 away, so it
// would be switched off if culling ran. Both cases are legitimate setups and must log no error.
TEST_F(LevelScene, NoPropsRootOrNoMainCameraMeansNoCulling)
{
    for (bool withCamera : {false, true}) {
        SCOPED_TRACE(withCamera ? "camera, no Props root" : "Props root, no camera");
        engine = std::make_unique<Platform::Engine>();
        if (withCamera) {
            GameObject* cameraObject = GameObject::Create("Main Camera");
            cameraObject->SetTag(Platform::Camera::MainCameraTag);
            cameraObject->AddComponent<Platform::Camera>();
        }
        LevelSceneController* controller = nullptr;
        Platform::MeshRenderer* far = nullptr;
        LoadLevel([&](Platform::Scene&) {
            controller = GameObject::Create("Level")->AddComponent<LevelSceneController>();
            far = Prop("far", {0.0f, 0.0f, 900.0f}, {1.0f, 1.0f, 1.0f},
                       GameObject::Create(withCamera ? "Decor" : "Props"));
        });
        engine->Tick(0.02);
        EXPECT_FALSE(controller->HasPropCulling());
        EXPECT_TRUE(far->enabled());
    }
    EXPECT_EQ(log.Count(Platform::LogType::Error), 0);
}

} // namespace LevelSceneTest
