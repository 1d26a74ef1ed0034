#pragma once
// The coordinator of one level scene: start and finish of the course, the level id for the scene
// objects with per-level saves, chunked activation of course objects around the player, and
// distance culling of small decorative props. Start, finish and chunks are baked by
// OnSceneSaving (the level builder calls it after building a scene, standing in for the
// authoring tools), so nothing is searched at run time.
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "game/core/IChunkActivatable.h"
#include "game/core/ISceneSaveObject.h"
#include "game/core/ISceneSavingReceiver.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"

namespace Platform {
class Component;
class CullingGroup;
class GameObject;
class Renderer;
class Scene;
struct CullingGroupEvent;
} // namespace Platform

namespace Kestova {

class StartPoint;
class FinishPoint;
class PlayerController;

class LevelSceneController : public Platform::Behaviour, public ISceneSavingReceiver {
public:
    static constexpr const char* PropsRootName = "Props";
    static constexpr int NoChunk = INT_MIN;

    struct Chunk {
        int index = 0; // floor(z / chunkSize) of its objects
        std::vector<IChunkActivatable*> activatables; // in discovery order
        // Parallel to activatables when baked, so a destroyed object gets no call; may be empty.
        std::vector<Platform::Ref<Platform::Component>> owners;
    };

    // Authored settings.
    float chunkSize = 20.0f;             // m of course length along world Z
    int activeChunkRadius = 12;          // chunks either side of the player's chunk that are active
    bool useSceneEnvironment = false;    // make this scene the active one at Init
    float smallPropCullDistance = 150.0f; // m from the camera beyond which small props are not drawn
    float smallPropMaxExtent = 4.0f;     // m, largest half-size length of a prop that counts as small
    float courseFallMargin = 10.0f;      // m below the course's lowest solid point where a run fails
    float courseSideMargin = 10.0f;      // m beyond the course's solid extent, sideways or lengthways

    // Baked by OnSceneSaving.
    StartPoint* startPoint = nullptr;
    FinishPoint* finishPoint = nullptr;
    std::vector<Chunk> chunks; // sorted by index
    float levelMinZ = 0.0f;    // m, Z extent of the drawn geometry (authoring view only)
    float levelMaxZ = 0.0f;

    LevelSceneController();
    ~LevelSceneController() override;

    StartPoint* GetStartPoint() const { return startPoint; }
    FinishPoint* GetFinishPoint() const { return finishPoint; }

    void Init(const std::string& levelId);
    void SetActiveChunk(int centerIndex);
    int CurrentChunkIndex() const { return currentChunkIndex; }
    // The chunk a world Z falls in (floor, so -0.5 is chunk -1 with 20 m chunks).
    int ChunkIndexOf(float z) const;
    // The per-frame chunk step for a player at world Z (Update feeds it the player's position).
    void UpdateChunksFor(float playerZ);
    // Whether a point is still on the course: not below its lowest solid point by more than
    // courseFallMargin nor beyond its solid extent by more than courseSideMargin. A course without
    // solid ground keeps everything. Measured once, from the level scene's colliders.
    bool IsWithinCourse(Platform::Vector3 point);
    // Fails a launched player that left the course, so a run never falls for ever.
    void CheckCourseBounds(PlayerController& player);

    void OnSceneSaving() override;
    void Bake();

    // Run-time state readable by tests and tools.
    const std::vector<ISceneSaveObject*>& SceneSaveObjects() const { return sceneSaveObjects; }
    const std::vector<Platform::Ref<Platform::Renderer>>& CulledProps() const { return culledProps; }
    bool HasPropCulling() const { return propCulling != nullptr; }

    void Awake() override;
    void Update() override;
    // The soft breakables' test, once per physics step while the player is launched.
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void SetUpPropCulling();
    void OnPropBandChanged(const Platform::CullingGroupEvent& e);
    void ReleasePropCulling();
    Platform::Scene* OwnScene() const;
    void BakeLevelExtent(const std::vector<Platform::GameObject*>& roots);
    void MeasureCourse();

    int currentChunkIndex = NoChunk;
    bool cullingSetUp = false;
    bool courseMeasured = false;
    bool hasCourse = false;
    Platform::Vector3 courseMin{0.0f}, courseMax{0.0f}; // m, world box of the solid colliders
    std::vector<ISceneSaveObject*> sceneSaveObjects;
    std::vector<Platform::Ref<Platform::Component>> saveObjectOwners; // parallel guards
    std::shared_ptr<Platform::CullingGroup> propCulling; // shared: the type stays out of this header
    std::vector<Platform::Ref<Platform::Renderer>> culledProps;
};

} // namespace Kestova
