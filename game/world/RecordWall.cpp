/*
 * Stands a band across the course at the saved best distance and moves it when a run beats that.
 * Both Show and ReportDistance end in Place, which poses the transform, rebuilds the mesh from
 * rays cast in that pose, and then starts the reveal. ReportDistance places with the origin and
 * direction last given to Show, so Show must come first, and InitSave before both, since the level
 * id forms the save key.
 */
#include "game/world/RecordWall.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "persistence/SaveController.h"
#include "persistence/RecordDistanceSave.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/math/QuaternionMath.h"
#include "platform/physics/Physics.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenService.h"

namespace Kestova {

namespace {
// A bad sample step must not turn into millions of columns; 4096 is far beyond any authored wall.
constexpr int MaxColumns = 4096;
} // namespace

RecordWall::RecordWall() = default;

RecordWall::~RecordWall()
{
    // The reveal writes through this component; it must not outlive it.
    revealTweenCase.Kill();
}

void RecordWall::InitSave(const std::string& id)
{
    levelId = id;
}

RecordDistanceSave* RecordWall::Save() const
{
    return SaveController::GetSaveObject<RecordDistanceSave>(SaveKey());
}

float RecordWall::RecordDistance() const
{
    const RecordDistanceSave* save = Save();
    return save ? save->Value() : 0.0f;
}

void RecordWall::Show(Platform::Vector3 origin, Platform::Vector3 forward)
{
    originPosition = origin;
    originForward = forward;
    const float best = RecordDistance();
    // With no record yet the wall's object is switched off; ReportDistance switches it on again at
    // the first one.
    gameObject().SetActive(best > 0.0f);
    if (best > 0.0f)
        Place(best);
}

void RecordWall::ReportDistance(float distance)
{
    // A NaN would get past the record test below, as an ordered comparison with it is false, and
    // be saved as the best.
    if (!std::isfinite(distance)) {
        Platform::Debug::LogWarning("[RecordWall]: Ignored a run distance that is not a finite number.");
        return;
    }
    RecordDistanceSave* save = Save();
    if (!save) {
        Platform::Debug::LogWarning("[RecordWall]: No save controller; the record distance is not kept.");
        return;
    }
    // A tie is no record: with 120 saved, another 120 neither saves nor replays the reveal.
    if (distance <= save->Value())
        return;
    save->SetValue(distance);
    SaveController::MarkAsSaveIsRequired();
    gameObject().SetActive(true);
    Place(distance);
}

int RecordWall::ColumnCount() const
{
    // Rounded up so that, below the cap, no gap exceeds the step: width 1 and step 0.3 give 4 gaps
    // and 5 columns, 0.25 apart.
    const double columns = std::ceil(static_cast<double>(width) / static_cast<double>(sampleStep)) + 1.0;
    if (!(columns >= 2.0)) // also a NaN from a zero step over a zero width
        return 2;
    // Compared as a double, since converting an infinite or huge count to int is undefined.
    return columns > MaxColumns ? MaxColumns : static_cast<int>(columns);
}

void RecordWall::Awake()
{
    EnsureMesh();
}

void RecordWall::EnsureMesh()
{
    if (!mesh) {
        mesh = std::make_shared<Platform::Mesh>();
        mesh->name = MeshName;
        mesh->MarkDynamic();
        if (auto* filter = GetComponent<Platform::MeshFilter>())
            filter->sharedMesh = mesh;
    }
    if (!meshRenderer)
        meshRenderer = GetComponent<Platform::MeshRenderer>();
    if (!propertyBlock)
        propertyBlock = std::make_shared<Platform::MaterialPropertyBlock>();
}

void RecordWall::Place(float distance)
{
    // Height is dropped from the facing so the band stands upright even where the course slopes.
    Platform::Vector3 facing(originForward.x, 0.0f, originForward.z);
    const float length = std::sqrt(facing.x * facing.x + facing.z * facing.z);
    facing = length > 1e-5f ? facing / length : Platform::Vector3(0.0f);

    // The unprojected direction, so the wall sits on a sloping course.
    const Platform::Vector3 position = originPosition + originForward * distance;
    // Looking along a zero facing has no answer: stand unrotated instead of logging an error.
    const Platform::Quaternion rotation = length > 1e-5f ? Platform::QuaternionMath::LookRotation(facing)
                                                         : Platform::QuaternionMath::Identity();
    // The pose comes first: RebuildMesh casts its rays from this transform and stores the hits in
    // its local space.
    transform().SetPositionAndRotation(position, rotation);
    RebuildMesh();
    PlayReveal();
}

void RecordWall::RebuildMesh()
{
    EnsureMesh();
    const int columns = ColumnCount();
    std::vector<Platform::Vector3> vertices(static_cast<std::size_t>(2 * columns));
    std::vector<Platform::Vector2> uv(vertices.size());
    std::vector<int> triangles;
    triangles.reserve(static_cast<std::size_t>(6 * (columns - 1)));

    const Platform::Transform& t = transform();
    // Texture v is 0 at the ground line and 1 at the top, so the default skirt ends at -1/3.
    const float skirtV = height != 0.0f ? -skirt / height : 0.0f;
    float ground = 0.0f; // a column without ground keeps the previous height: the band has no holes
    for (int n = 0; n < columns; ++n) {
        // ColumnCount gives at least 2, so this never divides by zero.
        const float u = static_cast<float>(n) / static_cast<float>(columns - 1);
        const float x = (u - 0.5f) * width;
        const Platform::Vector3 from = t.TransformPoint(Platform::Vector3(x, rayHeight, 0.0f));
        Platform::RaycastHit hit;
        // Columns ahead of the first hit stay at 0, the height of the wall's own origin.
        if (Platform::Physics::Raycast(from, Platform::Vector3(0.0f, -1.0f, 0.0f), hit, Platform::Physics::Infinity,
                                       surfaceMask, Platform::QueryTriggerInteraction::Ignore))
            ground = t.InverseTransformPoint(hit.point).y;
        vertices[2 * n] = Platform::Vector3(x, ground - skirt, 0.0f);
        vertices[2 * n + 1] = Platform::Vector3(x, ground + height, 0.0f);
        uv[2 * n] = Platform::Vector2(u, skirtV);
        uv[2 * n + 1] = Platform::Vector2(u, 1.0f);
        if (n + 1 < columns) {
            const int i = 2 * n;
            // The first pair of columns gives triangles 0, 1, 2 and 2, 1, 3, sharing the edge from
            // 1 to 2.
            triangles.insert(triangles.end(), {i, i + 1, i + 2, i + 2, i + 1, i + 3});
        }
    }

    mesh->Clear();
    mesh->vertices = std::move(vertices);
    mesh->uv = std::move(uv);
    mesh->triangles = std::move(triangles);
    mesh->RecalculateBounds();
}

void RecordWall::PlayReveal()
{
    // An earlier reveal still running would write the same property, so it ends before the new one
    // starts.
    StopReveal();
    EnsureMesh();
    if (!meshRenderer)
        return;
    // Read back first so that other overrides already on the renderer survive the write.
    meshRenderer->GetPropertyBlock(*propertyBlock);
    propertyBlock->SetFloat(RevealProperty, 0.0f);
    meshRenderer->SetPropertyBlock(*propertyBlock);
    if (!Platform::TweenService::Instance()) { // nothing would ever step the wipe: show it whole
        propertyBlock->SetFloat(RevealProperty, 1.0f);
        meshRenderer->SetPropertyBlock(*propertyBlock);
        return;
    }
    const Platform::Ref<Platform::MeshRenderer> renderer = meshRenderer;
    revealTweenCase = Platform::TweenService::DoFloat(0.0f, 1.0f, revealDuration, [this, renderer](float value) {
                          Platform::MeshRenderer* r = renderer.Get();
                          if (!r)
                              return;
                          propertyBlock->SetFloat(RevealProperty, value);
                          r->SetPropertyBlock(*propertyBlock);
                      })
                          .SetEase(revealEasing)
                          .LinkTo([renderer] { return renderer.Get() != nullptr; });
}

void RecordWall::StopReveal()
{
    revealTweenCase.Kill();
}

void RecordWall::OnDestroy()
{
    StopReveal();
    // Cleared only if the filter still holds this mesh; one assigned by other code is left alone.
    if (auto* filter = GetComponent<Platform::MeshFilter>(); filter && filter->sharedMesh == mesh)
        filter->sharedMesh.reset();
    mesh.reset();
    meshRenderer = nullptr;
}

} // namespace Kestova
