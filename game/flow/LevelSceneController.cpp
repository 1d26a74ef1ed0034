/*
 * Runs a loaded level around the player: it switches chunks of objects on and off as the player
 * moves along Z, fails a launched player who leaves the course, and stops drawing small props that
 * are far away. Saving the scene bakes the chunk list and the renderers' Z extent. At run time
 * Awake collects the scene's save objects, and Init must come after it to hand them the level id.
 * Update sets up prop culling on its first call, then moves the active chunks, then checks the
 * course bounds. Interface pointers are paired by index with references that are checked before a
 * call.
 */
#include "game/flow/LevelSceneController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

#include <glm/geometric.hpp>

#include "game/flow/FinishPoint.h"
#include "game/flow/SceneLinkUtils.h"
#include "game/flow/StartPoint.h"
#include "game/player/PlayerController.h"
#include "game/world/BreakablePropBehavior.h"
#include "game/world/BreakablePropController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/CullingGroup.h"
#include "platform/render/Renderer.h"

namespace Kestova {

namespace {

// Course objects are components; their Z decides the chunk and their Ref guards the calls.
Platform::Component* AsComponent(IChunkActivatable* activatable)
{
    // A cross-cast between unrelated bases: it gives null for an activatable that is not a
    // component, and Bake then leaves that object out.
    return dynamic_cast<Platform::Component*>(activatable);
}

// Tells whether entry i may still be called. The raw interface pointer does not notice its
// object's destruction, so the owner at the same index is asked instead.
bool StillThere(const LevelSceneController::Chunk& chunk, std::size_t i)
{
    if (chunk.owners.size() != chunk.activatables.size())
        return chunk.activatables[i] != nullptr; // a hand-made chunk without owners
    return chunk.owners[i].Get() != nullptr;
}

} // namespace

LevelSceneController::LevelSceneController() = default;

LevelSceneController::~LevelSceneController()
{
    ReleasePropCulling();
}

// Rounds down rather than towards zero, so chunks keep equal width across the origin: with a chunk
// size of 50, z = -10 gives floor(-0.2) = -1, while z = 10 gives 0. A zero chunk size yields an
// infinity or NaN, which the checks below turn into a valid index.
int LevelSceneController::ChunkIndexOf(float z) const
{
    const double index = std::floor(static_cast<double>(z) / static_cast<double>(chunkSize));
    if (std::isnan(index)) // NaN position or chunk size
        return 0;
    // Keep clear of the no-chunk value so a far position is never mistaken for "no chunk yet".
    if (index <= static_cast<double>(NoChunk) + 1.0)
        return NoChunk + 1;
    // Converting a double outside the int range is undefined, so the value is clamped before the
    // cast.
    if (index >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(index);
}

Platform::Scene* LevelSceneController::OwnScene() const
{
    return gameObject().scene();
}

void LevelSceneController::Awake()
{
    // Both lists are rebuilt together, because Init reads them by the same index.
    sceneSaveObjects.clear();
    saveObjectOwners.clear();
    Platform::Scene* scene = OwnScene();
    if (!scene)
        return;
    for (Platform::GameObject* root : scene->GetRootGameObjects())
        for (ISceneSaveObject* saveObject : root->GetComponentsInChildren<ISceneSaveObject>(true)) {
            sceneSaveObjects.push_back(saveObject);
            saveObjectOwners.emplace_back(dynamic_cast<Platform::Component*>(saveObject));
        }
}

// The level scene becomes the active one, if so configured, before any save object gets its level
// id. Save objects destroyed since Awake are skipped.
void LevelSceneController::Init(const std::string& levelId)
{
    if (useSceneEnvironment)
        if (Platform::Engine* engine = Platform::Engine::Current(); engine && OwnScene())
            engine->Scenes().SetActiveScene(OwnScene());
    for (std::size_t i = 0; i < sceneSaveObjects.size(); ++i)
        if (saveObjectOwners[i].Get())
            sceneSaveObjects[i]->InitSave(levelId);
}

void LevelSceneController::UpdateChunksFor(float playerZ)
{
    const int c = ChunkIndexOf(playerZ);
    if (c != currentChunkIndex)
        SetActiveChunk(c);
}

// Compares each chunk's distance to the old and the new centre and calls only chunks whose state
// changes. With radius 1, going from centre 3 to 4 deactivates chunk 2 and activates chunk 5; 3
// and 4 are left alone.
void LevelSceneController::SetActiveChunk(int centerIndex)
{
    // 64-bit differences: indices near the int limits must not overflow.
    const long long radius = activeChunkRadius;
    for (const Chunk& chunk : chunks) {
        // Before the first centre is set no chunk counts as active, so the first call only
        // activates; chunks out of range get no deactivation call then.
        const bool wasActive = currentChunkIndex != NoChunk &&
                               std::llabs(static_cast<long long>(chunk.index) - currentChunkIndex) <= radius;
        const bool willBeActive = std::llabs(static_cast<long long>(chunk.index) - centerIndex) <= radius;
        if (wasActive == willBeActive)
            continue;
        for (std::size_t i = 0; i < chunk.activatables.size(); ++i) {
            if (!StillThere(chunk, i))
                continue;
            if (wasActive)
                chunk.activatables[i]->OnChunkDeactivated();
            else
                chunk.activatables[i]->OnChunkActivated();
        }
    }
    // Stored after the loop, since the loop still needs the old centre to work out wasActive.
    currentChunkIndex = centerIndex;
}

void LevelSceneController::Update()
{
    if (!cullingSetUp) {
        // Set before the attempt, so a scene without a camera or props root is not searched again
        // every frame.
        cullingSetUp = true;
        SetUpPropCulling();
    }
    PlayerController* player = PlayerController::Instance();
    if (!player)
        return;
    UpdateChunksFor(player->transform().position().z);
    CheckCourseBounds(*player);
}

void LevelSceneController::FixedUpdate()
{
    // Breakable props are ticked on the fixed step, and only while the player is launched.
    PlayerController* player = PlayerController::Instance();
    if (player && player->State() == CharacterState::Launched)
        BreakablePropController::Tick(*player);
}

void LevelSceneController::OnSceneSaving()
{
    if (Platform::Scene* scene = OwnScene()) {
        startPoint = SceneLinkUtils::FindSingleActive<StartPoint>(*scene, "StartPoint");
        finishPoint = SceneLinkUtils::FindSingleActive<FinishPoint>(*scene, "FinishPoint");
    }
    // Runs even without a scene: the start and finish links then keep their values, but the chunks
    // are cleared.
    Bake();
}

void LevelSceneController::Bake()
{
    chunks.clear();
    // Starts inverted so that the first renderer replaces both ends. With no renderers the minimum
    // stays above the maximum.
    levelMinZ = std::numeric_limits<float>::max();
    levelMaxZ = -std::numeric_limits<float>::max();
    Platform::Scene* scene = OwnScene();
    if (!scene)
        return;
    const std::vector<Platform::GameObject*> roots = scene->GetRootGameObjects();
    BakeLevelExtent(roots);

    // The ordered map leaves the baked chunks sorted by ascending index, and only indices that
    // hold an object get a chunk.
    std::map<int, Chunk> byIndex;
    for (Platform::GameObject* root : roots)
        for (IChunkActivatable* activatable : root->GetComponentsInChildren<IChunkActivatable>(true)) {
            Platform::Component* component = AsComponent(activatable);
            if (!component)
                continue;
            Chunk& chunk = byIndex[ChunkIndexOf(component->transform().position().z)];
            chunk.activatables.push_back(activatable);
            chunk.owners.emplace_back(component);
        }
    chunks.reserve(byIndex.size());
    std::vector<BreakablePropBehavior*> breakables;
    for (auto& [index, chunk] : byIndex) {
        chunk.index = index;
        // Must run before the chunk is moved into the list below, which empties its activatables.
        for (IChunkActivatable* activatable : chunk.activatables)
            if (auto* prop = dynamic_cast<BreakablePropBehavior*>(activatable))
                breakables.push_back(prop);
        chunks.push_back(std::move(chunk));
    }
    BreakablePropController::PrepareCells(breakables);
}

void LevelSceneController::BakeLevelExtent(const std::vector<Platform::GameObject*>& roots)
{
    for (Platform::GameObject* root : roots)
        for (Platform::Renderer* renderer : root->GetComponentsInChildren<Platform::Renderer>(true)) {
            const Platform::Bounds b = renderer->bounds();
            levelMinZ = std::min(levelMinZ, b.min().z);
            levelMaxZ = std::max(levelMaxZ, b.max().z);
        }
}

void LevelSceneController::MeasureCourse()
{
    // Colliders have their world boxes once the physics world holds them, so this waits for the
    // first frame instead of the bake.
    courseMeasured = true;
    // Stays false when no solid collider has a box; IsWithinCourse then accepts every point and no
    // run fails for its position.
    hasCourse = false;
    Platform::Scene* scene = OwnScene();
    if (!scene)
        return;
    for (Platform::GameObject* root : scene->GetRootGameObjects())
        for (Platform::Collider* collider : root->GetComponentsInChildren<Platform::Collider>(false)) {
            // Triggers may reach beyond the solid course and would widen the box.
            if (collider->isTrigger())
                continue;
            const Platform::Bounds b = collider->bounds();
            if (b.extents == Platform::Vector3(0.0f) && b.center == Platform::Vector3(0.0f))
                continue; // not in a physics world
            courseMin = hasCourse ? glm::min(courseMin, b.min()) : b.min();
            courseMax = hasCourse ? glm::max(courseMax, b.max()) : b.max();
            hasCourse = true;
        }
}

// Tests the point against the measured box, widened by the side margin in X and Z and by the fall
// margin below. There is no upper limit, so a high flight stays inside. With a side margin of 5
// and a course ending at x = 10, x = 14 is inside and x = 16 is out.
bool LevelSceneController::IsWithinCourse(Platform::Vector3 point)
{
    if (!courseMeasured)
        MeasureCourse();
    if (!hasCourse)
        return true;
    const float side = courseSideMargin;
    // Written so that a NaN position counts as off the course.
    const bool inside = point.y >= courseMin.y - courseFallMargin && point.x >= courseMin.x - side &&
                        point.x <= courseMax.x + side && point.z >= courseMin.z - side && point.z <= courseMax.z + side;
    return inside;
}

void LevelSceneController::CheckCourseBounds(PlayerController& player)
{
    // Other states are left alone, so a player waiting on the launcher or already done cannot be
    // failed here.
    if (player.State() != CharacterState::Launched)
        return;
    if (!IsWithinCourse(player.transform().position()))
        player.Fail();
}

void LevelSceneController::OnDestroy()
{
    ReleasePropCulling();
}

void LevelSceneController::SetUpPropCulling()
{
    Platform::Camera* camera = Platform::Camera::main();
    Platform::Scene* scene = OwnScene();
    if (!camera || !scene)
        return;
    Platform::GameObject* props = nullptr;
    for (Platform::GameObject* root : scene->GetRootGameObjects())
        if (root->GetName() == PropsRootName) {
            props = root;
            break;
        }
    if (!props)
        return;

    std::vector<Platform::BoundingSphere> spheres;
    // Each kept renderer and its sphere are appended in step, as the culling events name a prop
    // only by its sphere index.
    culledProps.clear();
    for (Platform::Renderer* renderer : props->GetComponentsInChildren<Platform::Renderer>(true)) {
        const Platform::Bounds b = renderer->bounds();
        const float extent = glm::length(b.extents);
        // The length of the box extents is the radius of the enclosing sphere: extents (3, 4, 0)
        // give 5. The negated test also skips a NaN size.
        if (!(extent <= smallPropMaxExtent))
            continue;
        culledProps.emplace_back(renderer);
        spheres.push_back({b.center, extent});
    }
    ReleasePropCulling();
    propCulling = std::make_shared<Platform::CullingGroup>();
    propCulling->targetCamera = camera;
    propCulling->SetBoundingSpheres(std::move(spheres));
    // One distance makes two bands: 0 nearer than it and 1 beyond it, which OnPropBandChanged maps
    // to drawn and not drawn.
    propCulling->SetBoundingDistances({smallPropCullDistance});
    propCulling->SetDistanceReferencePoint(&camera->transform());
    // The callback captures this object, so the group must be disposed of before the controller
    // goes.
    propCulling->onStateChanged = [this](const Platform::CullingGroupEvent& e) { OnPropBandChanged(e); };
}

void LevelSceneController::OnPropBandChanged(const Platform::CullingGroupEvent& e)
{
    // Visibility changes come through here too; only a band change switches drawing.
    if (e.currentDistance == e.previousDistance)
        return;
    if (e.index < 0 || e.index >= static_cast<int>(culledProps.size()))
        return;
    if (Platform::Renderer* renderer = culledProps[static_cast<std::size_t>(e.index)].Get())
        renderer->SetEnabled(e.currentDistance == 0);
}

// Safe to repeat: OnDestroy and the destructor both call it, and the reset pointer makes the
// second call do nothing.
void LevelSceneController::ReleasePropCulling()
{
    if (!propCulling)
        return;
    propCulling->Dispose();
    propCulling.reset();
}

} // namespace Kestova
