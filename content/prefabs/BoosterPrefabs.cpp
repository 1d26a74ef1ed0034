// The glass cubes that carry boosters on the course, the flying fever coin, and the player's
// booster visuals (shield and flame).
#include "content/prefabs/BoosterPrefabs.h"

#include <memory>
#include <utility>

#include "content/BoosterContent.h"
#include "content/prefabs/ModelParts.h"
#include "content/prefabs/PrefabRegistry.h"
#include "game/boosters/Booster.h"
#include "game/boosters/BoosterBoxPickup.h"
#include "game/boosters/BoosterCubeBehavior.h"
#include "game/boosters/BoosterDatabase.h"
#include "game/boosters/BoosterPickup.h"
#include "game/boosters/BoosterSpawner.h"
#include "game/boosters/BoosterVisualBehavior.h"
#include "game/flow/GameConsts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace Kestova {

using namespace Platform;
using namespace Kestova::Prefabs;

namespace {

// The trigger's centre and the visual both use this height, so they stay concentric. With a 1.1 m
// cube the glass spans 0.75 m to 1.85 m above the pivot.
constexpr float CubeHeight = 1.3f; // m of the cube's centre above its pivot
constexpr float CubeSize = 1.1f;   // m

// The trigger, and a glass cube in a colour frame under "Visual/Model", wired to the cube
// behaviour. Returns the visual object.
GameObject* BuildCube(GameObject& root, BoosterCubeBehavior*& cube)
{
    root.SetLayer(GameConsts::PickupLayer);
    auto* trigger = root.AddComponent<SphereCollider>();
    // The sphere encloses the whole cube: a glass corner lies 0.55 * sqrt(3), about 0.95 m, from
    // the centre, and a frame corner about 1.06 m. A cube that outgrows this margin needs a larger
    // radius.
    trigger->SetRadius(1.2f);
    trigger->SetCenter({0.0f, CubeHeight, 0.0f});
    trigger->SetIsTrigger(true);
    Transform* visual = AddPoint("Visual", root.transform(), {0.0f, CubeHeight, 0.0f});
    Transform* model = AddPoint("Model", *visual, {});
    // Meshes are shared by name, which suits sizes that come from constants; a size that varied
    // per cube would need its own name.
    MeshRenderer* glass = AddMeshPart("Glass", *model, SharedMesh("booster glass", [] { return MeshBuilder::Box(Vector3(CubeSize)); }),
                                      SharedMaterial("Booster Glass", {0.75f, 0.9f, 1.0f, 0.45f}));
    MeshRenderer* frame =
        AddMeshPart("Frame", *model, SharedMesh("booster frame", [] { return MeshBuilder::Box(Vector3(CubeSize + 0.12f, 0.12f, CubeSize + 0.12f)); }),
                    SharedMaterial("Booster Frame", {1.0f, 1.0f, 1.0f, 1.0f}), {0.0f, -CubeSize * 0.5f, 0.0f});
    cube = root.AddComponent<BoosterCubeBehavior>();
    cube->model = model;
    cube->glassRenderer = glass;
    cube->frameRenderer = frame;
    return &visual->gameObject();
}

// Assigns no booster to the pickup; the pointer goes back to BuildBoosterSpawner, whose spawner
// holds the candidates.
BoosterPickup* BuildSinglePickup(GameObject& root)
{
    BoosterCubeBehavior* cube = nullptr;
    GameObject* visual = BuildCube(root, cube);
    auto* pickup = root.AddComponent<BoosterPickup>();
    pickup->cube = cube;
    pickup->visual = visual;
    pickup->pickupParticleName = "Booster Glass";
    return pickup;
}

void BuildBoosterBox(GameObject& root, const std::shared_ptr<BoosterDatabase>& database)
{
    BoosterCubeBehavior* cube = nullptr;
    GameObject* visual = BuildCube(root, cube);
    auto* box = root.AddComponent<BoosterBoxPickup>();
    // Without a database the box is still built, and its list keeps the component's default.
    if (database)
        box->possibleBoosters = database->Boosters();
    box->cube = cube;
    box->visual = visual;
    box->pickupParticleName = "Booster Glass";
}

void BuildBoosterSpawner(GameObject& root, const std::shared_ptr<BoosterDatabase>& database)
{
    GameObject* child = GameObject::Create("Booster Pickup", &root);
    BoosterPickup* pickup = BuildSinglePickup(*child);
    auto* spawner = root.AddComponent<BoosterSpawner>();
    spawner->pickup = pickup;
    // Null boosters are skipped because the weight is read through the pointer. The weight is
    // stored beside the booster, so the entry keeps the number read here.
    if (database)
        for (const auto& booster : database->Boosters())
            if (booster)
                spawner->entries.push_back({booster, booster->DropWeight()});
}

void BuildFeverCoin(GameObject& root)
{
    // The wheels in CarPrefabs.cpp use the same cylinder unrotated with its axis along X. The
    // quarter turn about Y brings that axis onto Z, so the coin's flat faces look forward and
    // back.
    AddMeshPart("Disc", root.transform(), SharedMesh("fever coin disc", [] { return MeshBuilder::Cylinder(0.3f, 0.07f, 12); }),
                SharedMaterial("Coin", {1.0f, 0.8f, 0.15f, 1.0f}), {}, glm::angleAxis(glm::radians(90.0f), Vector3{0.0f, 1.0f, 0.0f}));
}

void BuildShield(GameObject& root)
{
    AddMesh(root, SharedMesh("booster shield", [] { return MeshBuilder::Sphere(1.7f, 16); }),
            SharedMaterial("Booster Shield", {0.55f, 0.75f, 1.0f, 0.3f}));
}

void BuildBoostFire(GameObject& root)
{
    // At 80 particles a second living 0.25 s, about 20 are alive at once, which fits under the cap
    // of 28. Raising the rate or lifetime means raising the cap too. At speed 6 the flame reaches
    // about 1.5 m.
    auto* flame = root.AddComponent<ParticleSystem>();
    flame->emissionRate = 80.0f;
    flame->startLifetime = 0.25f;
    flame->startSpeed = 6.0f;
    flame->startSize = 0.35f;
    flame->startColor = {1.0f, 0.55f, 0.15f, 0.9f};
    flame->shapeScale = {0.15f, 0.15f, 0.1f};
    flame->maxParticles = 28;
}

} // namespace

void AddBoosterVisual(GameObject& playerRoot)
{
    auto* visual = playerRoot.AddComponent<BoosterVisualBehavior>();
    visual->shieldPrefab = {"BoosterShield", &BuildShield};
    visual->boostFirePrefab = {"BoostFire", &BuildBoostFire};
}

void RegisterBoosterModelPrefabs(PrefabRegistry& registry) { registry.Add({"FeverCoin", &BuildFeverCoin}); }

void RegisterBoosterPrefabs(PrefabRegistry& registry, std::shared_ptr<BoosterDatabase> database)
{
    // Both lambdas hold the shared pointer by value, so the database outlives this call, and its
    // boosters are read when a builder runs.
    registry.Add({"BoosterBox", [database](GameObject& root) { BuildBoosterBox(root, database); }});
    registry.Add({"BoosterSpawner", [database](GameObject& root) { BuildBoosterSpawner(root, database); }});
}

} // namespace Kestova
