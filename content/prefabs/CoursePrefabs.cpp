// What stands on the course: the record wall, the end flag, the decorative rocks and trees, and
// the invisible barriers that close a course at its edges.
#include "content/prefabs/GamePrefabs.h"
#include "content/prefabs/ModelParts.h"
#include "content/prefabs/PrefabRegistry.h"
#include "game/flow/GameConsts.h"
#include "game/world/Flag.h"
#include "game/world/RecordWall.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace Kestova {

using namespace Platform;
using namespace Kestova::Prefabs;

namespace {

// Translucent yellow: the last colour value, 0.45, is the alpha.
void BuildRecordWall(GameObject& root)
{
    // The wall makes its own mesh; the filter and renderer only have to be there.
    root.AddComponent<MeshFilter>();
    root.AddComponent<MeshRenderer>()->sharedMaterial = SharedMaterial("Record Wall", {1.0f, 0.85f, 0.2f, 0.45f});
    auto* wall = root.AddComponent<RecordWall>();
    // Each shift makes one layer's bit and the complement flips the pair, so the mask holds every
    // layer but the player's and the pickups'.
    wall->surfaceMask = ~((1 << GameConsts::PlayerLayer) | (1 << GameConsts::PickupLayer));
}

void BuildFlag(GameObject& root)
{
    // Pole and cloth hang under this one point, which is handed to Flag below, so moving it
    // carries both.
    Transform* model = AddPoint("Model", root.transform(), {});
    const auto pole = SharedMaterial("Flag Pole", {0.85f, 0.85f, 0.88f, 1.0f});
    // A 2.6 high box centred at 1.3 has its foot at the root's origin.
    AddMeshPart("Pole", *model, MeshBuilder::Box({0.08f, 2.6f, 0.08f}), pole, {0.0f, 1.3f, 0.0f});
    // The cloth's inner edge is at 0.47 - 0.45 = 0.02, inside the pole's half width of 0.04, so no
    // gap shows between them.
    AddMeshPart("Cloth", *model, MeshBuilder::Box({0.9f, 0.6f, 0.02f}), SharedMaterial("Flag Cloth", {0.9f, 0.15f, 0.2f, 1.0f}),
                {0.47f, 2.25f, 0.0f});
    root.AddComponent<Flag>()->model = model;
}

void BuildRock(GameObject& root)
{
    // The centre is just 0.4 up, so the underside of the stone lies below the root's origin and
    // looks bedded in the ground.
    AddMeshPart("Stone", root.transform(), MeshBuilder::Sphere(1.0f, 8), SharedMaterial("Rock", {0.45f, 0.44f, 0.42f, 1.0f}), {0.0f, 0.4f, 0.0f});
}

void BuildTree(GameObject& root)
{
    // The trunk runs from the origin up to 2.0.
    AddMeshPart("Trunk", root.transform(), MeshBuilder::Box({0.35f, 2.0f, 0.35f}), SharedMaterial("Tree Trunk", {0.4f, 0.26f, 0.14f, 1.0f}),
                {0.0f, 1.0f, 0.0f});
    AddMeshPart("Crown", root.transform(), MeshBuilder::Sphere(1.4f, 10), SharedMaterial("Tree Crown", {0.16f, 0.42f, 0.2f, 1.0f}),
                {0.0f, 2.9f, 0.0f});
}

// A unit block standing on its pivot, sized by the placement's scale: solid, not drawn, so a
// course can be walled in where its ground ends without changing its look.
void BuildBarrier(GameObject& root)
{
    auto* box = root.AddComponent<BoxCollider>();
    box->SetSize({1.0f, 1.0f, 1.0f});
    box->SetCenter({0.0f, 0.5f, 0.0f});
}

} // namespace

void RegisterCourseModelPrefabs(PrefabRegistry& registry)
{
    registry.Add({"Rock", &BuildRock});
    registry.Add({"Tree", &BuildTree});
    registry.Add({"Barrier", &BuildBarrier});
}

void RegisterCoursePrefabs(PrefabRegistry& registry)
{
    // The kind must be passed here, or KindOf would report Model.
    registry.Add({"RecordWall", &BuildRecordWall}, PrefabKind::RecordWall);
    registry.Add({"Flag", &BuildFlag}, PrefabKind::Flag);
}

} // namespace Kestova
