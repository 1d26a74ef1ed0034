#pragma once
// A translucent band standing across the course at the level's best distance. It hugs the
// ground's profile (one column of two vertices per ground sample) and reveals itself with a wipe
// ("_Reveal" 0 -> 1 on the renderer's override block) every time it is placed. The best distance
// is saved per level under SaveKey().
#include <memory>
#include <string>

#include "game/core/ISceneSaveObject.h"
#include "platform/core/Behaviour.h"
#include "platform/math/MathTypes.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenCase.h"

namespace Platform {
class Mesh;
class MeshRenderer;
class MaterialPropertyBlock;
} // namespace Platform

namespace Kestova {

class RecordDistanceSave;

class RecordWall : public Platform::Behaviour, public ISceneSaveObject {
public:
    static constexpr const char* RECORD_SAVE_KEY = "record_distance";
    static constexpr const char* RevealProperty = "_Reveal";
    static constexpr const char* MeshName = "Record Wall";

    // Authored settings.
    float width = 11.0f;         // m, across the course
    float height = 3.0f;         // m above the ground line
    float skirt = 1.0f;          // m below the ground line
    float sampleStep = 0.25f;    // m between ground samples
    float rayHeight = 50.0f;     // m above the wall's origin where ground rays start
    int surfaceMask = ~0;        // layers that count as ground (all unless authored)
    float revealDuration = 0.6f; // s
    Platform::Ease revealEasing = Platform::Ease::OutQuad;

    RecordWall();
    ~RecordWall() override;

    // ISceneSaveObject: only remembers the level id.
    void InitSave(const std::string& levelId) override;
    std::string SaveKey() const { return std::string(RECORD_SAVE_KEY) + "_" + levelId; }
    const std::string& LevelId() const { return levelId; }

    // At run preparation, with the start point's position and forward direction.
    void Show(Platform::Vector3 origin, Platform::Vector3 forward);
    // At the end of a run; saves and moves the wall only when the distance beats the record.
    void ReportDistance(float distance);
    float RecordDistance() const;

    // Columns of the band with the current settings (45 with the defaults).
    int ColumnCount() const;
    const std::shared_ptr<Platform::Mesh>& GetMesh() const { return mesh; }
    bool IsRevealing() const { return revealTweenCase.IsActive(); }

    void Awake() override;
    void OnDestroy() override;

private:
    RecordDistanceSave* Save() const;
    // Mesh, renderer and override block, also for a wall placed before it woke.
    void EnsureMesh();
    void Place(float distance);
    void RebuildMesh();
    void PlayReveal();
    void StopReveal();

    Platform::Vector3 originPosition{0.0f};
    Platform::Vector3 originForward{0.0f, 0.0f, 1.0f};
    std::string levelId;
    std::shared_ptr<Platform::Mesh> mesh;
    Platform::Ref<Platform::MeshRenderer> meshRenderer; // empties if the renderer goes first
    std::shared_ptr<Platform::MaterialPropertyBlock> propertyBlock; // shared: the type stays out of this header
    Platform::TweenCase revealTweenCase;
};

} // namespace Kestova
