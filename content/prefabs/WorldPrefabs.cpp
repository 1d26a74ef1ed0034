// The course objects a level places: pickups (coins, gems, rings), boosts (ramps, platforms),
// breakables (soft and solid), water, chasms and the finish wall. Their placement settings are
// in docs/levels.md, their behaviour in docs/pickups-and-props.md.
#include <cmath>

#include "content/prefabs/ModelParts.h"
#include "content/prefabs/PrefabRegistry.h"
#include "game/flow/GameConsts.h"
#include "game/world/AcceleratorPlatform.h"
#include "game/world/BoostRamp.h"
#include "game/world/BreakablePropBehavior.h"
#include "game/world/Chasm.h"
#include "game/world/CoinPickup.h"
#include "game/world/FinishWall.h"
#include "game/world/GemPickup.h"
#include "game/world/Ring.h"
#include "game/world/SolidBreakableBehavior.h"
#include "game/world/Water.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace Kestova {

using namespace Platform;
using namespace Kestova::Prefabs;

namespace {

constexpr float Pi = 3.14159265358979f;

Quaternion AboutX(float degrees) { return glm::angleAxis(glm::radians(degrees), Vector3{1.0f, 0.0f, 0.0f}); }
Quaternion AboutZ(float degrees) { return glm::angleAxis(glm::radians(degrees), Vector3{0.0f, 0.0f, 1.0f}); }

BoxCollider* AddTriggerBox(GameObject& object, Vector3 size, Vector3 center)
{
    auto* box = object.AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
    box->SetIsTrigger(true);
    return box;
}

// Pickups sit on the pickup layer, which the player's ground probe ignores.
SphereCollider* AddPickupTrigger(GameObject& root, float radius, float height)
{
    root.SetLayer(GameConsts::PickupLayer);
    auto* sphere = root.AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetCenter({0.0f, height, 0.0f});
    sphere->SetIsTrigger(true);
    return sphere;
}

void BuildCoin(GameObject& root)
{
    AddPickupTrigger(root, 0.9f, 1.0f);
    Transform* visual = AddPoint("Visual", root.transform(), {0.0f, 1.0f, 0.0f});
    Transform* model = AddPoint("Model", *visual, {});
    // A disc standing on its rim, facing along the course.
    AddMeshPart("Disc", *model, SharedMesh("coin disc", [] { return MeshBuilder::Cylinder(0.45f, 0.1f, 16); }), SharedMaterial("Coin", {1.0f, 0.8f, 0.15f, 1.0f}), {},
                glm::angleAxis(glm::radians(90.0f), Vector3{0.0f, 1.0f, 0.0f}));
    auto* coin = root.AddComponent<CoinPickup>();
    coin->visual = &visual->gameObject();
    coin->model = model;
}

void BuildGem(GameObject& root)
{
    AddPickupTrigger(root, 0.9f, 1.2f);
    Transform* visual = AddPoint("Visual", root.transform(), {0.0f, 1.2f, 0.0f});
    Transform* model = AddPoint("Model", *visual, {});
    AddMeshPart("Stone", *model, SharedMesh("gem stone", [] { return MeshBuilder::Sphere(0.4f, 6); }), SharedMaterial("Gem", {0.75f, 0.2f, 0.95f, 1.0f}));
    auto* gem = root.AddComponent<GemPickup>();
    gem->visual = &visual->gameObject();
    gem->model = model;
    gem->pickupParticleName = "GemSparkle";
}

// A hoop of eight bars standing across the course, 2.4 m across, centred 2 m up.
void BuildRing(GameObject& root)
{
    root.SetLayer(GameConsts::PickupLayer);
    AddTriggerBox(root, {4.0f, 4.0f, 1.0f}, {0.0f, 2.0f, 0.0f});
    Transform* visual = AddPoint("Visual", root.transform(), {0.0f, 2.0f, 0.0f});
    Transform* model = AddPoint("Model", *visual, {});
    auto* ring = root.AddComponent<Ring>();
    const auto material = SharedMaterial("Ring", {0.2f, 0.85f, 1.0f, 1.0f});
    constexpr int Bars = 8;
    constexpr float Radius = 1.2f;
    for (int i = 0; i < Bars; ++i) {
        const float a = 2.0f * Pi * static_cast<float>(i) / Bars;
        const Vector3 at{Radius * std::cos(a), Radius * std::sin(a), 0.0f};
        ring->renderers.push_back(AddMeshPart("Bar", *model, SharedMesh("ring bar", [] { return MeshBuilder::Box({0.95f, 0.18f, 0.18f}); }), material, at, AboutZ(glm::degrees(a) + 90.0f)));
    }
    ring->visual = &visual->gameObject();
    ring->model = model;
}

// A deck rising 12 degrees over 8 m (1.7 m at its lip), 4 m wide, with a trigger over it.
void BuildRampDeck(GameObject& root, bool boost)
{
    constexpr float Length = 8.0f, Width = 4.0f, Thickness = 0.4f, Angle = 12.0f;
    const float rad = glm::radians(Angle);
    GameObject* deck = GameObject::Create("Deck");
    deck->transform().SetParent(&root.transform(), false);
    // Its top face runs from the ground at z = 0 up to the lip at z = Length cos(angle).
    deck->transform().SetLocalPosition(
        {0.0f, 0.5f * Length * std::sin(rad) - 0.5f * Thickness * std::cos(rad), 0.5f * Length * std::cos(rad) + 0.5f * Thickness * std::sin(rad)});
    deck->transform().SetLocalRotation(AboutX(-Angle));
    auto* box = deck->AddComponent<BoxCollider>();
    box->SetSize({Width, Thickness, Length});
    AddMesh(*deck, MeshBuilder::Box({Width, Thickness, Length}), SharedMaterial(boost ? "Boost Ramp" : "Ramp", {0.35f, 0.35f, 0.4f, 1.0f}));
    if (!boost)
        return;
    AddTriggerBox(root, {Width, 3.0f, Length + 1.0f}, {0.0f, 1.5f, 0.5f * Length});
    auto* ramp = root.AddComponent<BoostRamp>();
    constexpr int Arrows = 5;
    const auto arrowMaterial = SharedMaterial("Boost Arrow", {0.95f, 0.9f, 0.8f, 1.0f});
    for (int i = 0; i < Arrows; ++i) {
        const float along = (static_cast<float>(i) + 0.5f) / Arrows * Length - 0.5f * Length;
        ramp->arrows.push_back(AddMeshPart("Arrow", deck->transform(), SharedMesh("ramp arrow", [] { return MeshBuilder::Box({1.6f, 0.05f, 0.5f}); }), arrowMaterial,
                                           {0.0f, 0.5f * Thickness + 0.03f, along}));
    }
}

void BuildBoostRamp(GameObject& root) { BuildRampDeck(root, true); }
void BuildJumpRamp(GameObject& root) { BuildRampDeck(root, false); }

void BuildAcceleratorPlatform(GameObject& root)
{
    AddMeshPart("Pad", root.transform(), SharedMesh("accelerator pad", [] { return MeshBuilder::Box({4.0f, 0.06f, 4.0f}); }), SharedMaterial("Accelerator", {0.1f, 0.9f, 0.5f, 1.0f}),
                {0.0f, 0.03f, 0.0f});
    AddTriggerBox(root, {4.0f, 2.0f, 4.0f}, {0.0f, 1.0f, 0.0f});
    root.AddComponent<AcceleratorPlatform>();
}

// A unit block of water whose top is the pivot; the placement's scale sizes the pond.
void BuildWater(GameObject& root)
{
    auto* box = root.AddComponent<BoxCollider>();
    box->SetSize({1.0f, 1.0f, 1.0f});
    box->SetCenter({0.0f, -0.5f, 0.0f});
    AddMesh(root, MeshBuilder::Box({1.0f, 1.0f, 1.0f}, {0.0f, -0.5f, 0.0f}), SharedMaterial("Water", {0.15f, 0.4f, 0.8f, 0.7f}));
    root.AddComponent<Water>();
}

// A unit volume standing on its pivot, sized by the placement's scale: a car falling into it fails.
void BuildChasm(GameObject& root)
{
    auto* box = root.AddComponent<BoxCollider>();
    box->SetSize({1.0f, 1.0f, 1.0f});
    box->SetCenter({0.0f, 0.5f, 0.0f});
    root.AddComponent<Chasm>();
}

void BuildSoft(GameObject& root, Vector3 size, const char* material, Color color, const char* sound)
{
    AddMeshPart("Body", root.transform(), SharedMesh(std::string(material) + " body " + std::to_string(size.x) + " " + std::to_string(size.y) + " " + std::to_string(size.z), [size] { return MeshBuilder::Box(size); }), SharedMaterial(material, color), {0.0f, 0.5f * size.y, 0.0f});
    auto* prop = root.AddComponent<BreakablePropBehavior>();
    prop->radius = 0.5f * std::max(size.x, size.z);
    prop->particleName = BreakablePropBehavior::DefaultParticle;
    prop->soundName = sound;
}

void BuildCrate(GameObject& root) { BuildSoft(root, {1.0f, 1.0f, 1.0f}, "Crate", {0.65f, 0.45f, 0.22f, 1.0f}, "crate_break"); }
void BuildFence(GameObject& root) { BuildSoft(root, {1.6f, 1.0f, 0.15f}, "Fence", {0.8f, 0.7f, 0.5f, 1.0f}, "fence_break"); }

// A block of planks 3 m wide, 2 m high, 0.5 m deep: it stops a slow car, a fast one breaks it.
void BuildSolidWall(GameObject& root)
{
    root.SetLayer(GameConsts::ObstacleLayer);
    auto* box = root.AddComponent<BoxCollider>();
    box->SetSize({3.0f, 2.0f, 0.5f});
    box->SetCenter({0.0f, 1.0f, 0.0f});
    AddMesh(root, SharedMesh("plank wall", [] { return MeshBuilder::Box({3.0f, 2.0f, 0.5f}, {0.0f, 1.0f, 0.0f}); }), SharedMaterial("Plank Wall", {0.55f, 0.38f, 0.2f, 1.0f}));
    auto* solid = root.AddComponent<SolidBreakableBehavior>();
    solid->particleName = BreakablePropBehavior::DefaultParticle;
    solid->soundName = "wood_break";
}

void BuildFinishWall(GameObject& root)
{
    // A unit quad in the wall's x-y plane, scaled to its size by the wall itself.
    AddMesh(root, MeshBuilder::Quad({1.0f, 1.0f}), SharedMaterial("Finish Wall", {0.95f, 0.95f, 1.0f, 0.5f}));
    auto* wall = root.AddComponent<FinishWall>();
    wall->groundMask = ~((1 << GameConsts::PlayerLayer) | (1 << GameConsts::PickupLayer));
}

} // namespace

void RegisterWorldPrefabs(PrefabRegistry& registry)
{
    using namespace PlacementSettings;
    registry.Add({"Coin", &BuildCoin}, PrefabKind::Model, Id | OneTime | Amount | Currency);
    registry.Add({"Gem", &BuildGem}, PrefabKind::Model, Id | OneTime | Amount);
    registry.Add({"Ring", &BuildRing}, PrefabKind::Model, Boost);
    registry.Add({"BoostRamp", &BuildBoostRamp}, PrefabKind::Model, Boost);
    registry.Add({"JumpRamp", &BuildJumpRamp});
    registry.Add({"AcceleratorPlatform", &BuildAcceleratorPlatform}, PrefabKind::Model, Boost);
    registry.Add({"Water", &BuildWater});
    registry.Add({"Chasm", &BuildChasm});
    registry.Add({"Crate", &BuildCrate});
    registry.Add({"Fence", &BuildFence});
    registry.Add({"SolidWall", &BuildSolidWall}, PrefabKind::Model, BreakSpeed);
    registry.Add({"FinishWall", &BuildFinishWall});
}

} // namespace Kestova
