// The vehicles other than the car: their models (sled, airplane, simple plane, wheel), the
// animated rider who can be thrown off, and the players "Sled", "Airplane", "SimplePlane" and
// "Wheel" built around them.
#include <memory>
#include <string>

#include "content/VehicleContent.h"
#include "content/prefabs/BoosterPrefabs.h"
#include "content/prefabs/ModelParts.h"
#include "content/prefabs/PrefabRegistry.h"
#include "game/flow/GameConsts.h"
#include "game/launch/RopePointBehavior.h"
#include "game/player/AirplaneVehicleData.h"
#include "game/player/CharacterAnimationBehavior.h"
#include "game/player/CharacterEjectBehavior.h"
#include "game/player/CharacterVehicleData.h"
#include "game/player/PlaneVehicleData.h"
#include "game/player/PlaneVisualBehavior.h"
#include "game/player/PlaneWreckBehavior.h"
#include "game/player/PlayerCameraTarget.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerVisualRig.h"
#include "game/player/VehicleData.h"
#include "game/player/VehicleVisualBehavior.h"
#include "game/player/WheelVehicleData.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/math/QuaternionMath.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace Kestova {

using namespace Platform;
using namespace Kestova::Prefabs;

namespace {

// The rider's two motions on its joints: seated, and a wave of the right arm.
std::shared_ptr<AnimationClip> SittingClip()
{
    // Built on the first call and shared by every later one, so an edit to the returned clip would
    // reach each rider that uses it.
    static const auto clip = [] {
        auto c = std::make_shared<AnimationClip>();
        c->name = "Sitting";
        c->length = 2.0f;
        // Track names must match the joints BuildAnimatedRider creates. The first and last keys
        // are equal, so a repeat starts from the pose the previous pass ended on: the right arm
        // goes 10, 14, 10 over two seconds and the left mirrors it.
        c->Track("Arm R", {{0.0f, {0, 0, 10}}, {1.0f, {0, 0, 14}}, {2.0f, {0, 0, 10}}})
            .Track("Arm L", {{0.0f, {0, 0, -10}}, {1.0f, {0, 0, -14}}, {2.0f, {0, 0, -10}}})
            .Track("Head", {{0.0f, {0, 0, 0}}, {1.0f, {4, 0, 0}}, {2.0f, {0, 0, 0}}});
        return c;
    }();
    return clip;
}

std::shared_ptr<AnimationClip> WaveClip()
{
    static const auto clip = [] {
        auto c = std::make_shared<AnimationClip>();
        c->name = "Wave";
        // A wave ends instead of repeating, and its state in BuildAnimatedRider names Sitting to
        // follow it.
        c->loop = false;
        c->length = 1.2f;
        // The arm starts raised at 150, swings to 170, 130 and 170, and returns to 150. The left
        // arm has no track in this clip.
        c->Track("Arm R", {{0.0f, {0, 0, 150}}, {0.3f, {0, 0, 170}}, {0.6f, {0, 0, 130}}, {0.9f, {0, 0, 170}}, {1.2f, {0, 0, 150}}})
            .Track("Head", {{0.0f, {0, 0, 0}}, {0.6f, {0, 0, 8}}, {1.2f, {0, 0, 0}}});
        return c;
    }();
    return clip;
}

// The rider's origin is the bottom of the torso: a box 0.6 high centred at 0.3 spans 0 to 0.6.
// Head and arms are empty joints with meshes hung beneath them, so turning a joint swings its
// meshes about the neck or shoulder, not about their own centres.
void BuildAnimatedRider(GameObject& rider)
{
    Transform& t = rider.transform();
    const auto suit = SharedMaterial("Rider Suit", {0.15f, 0.3f, 0.6f, 1.0f});
    const auto skin = SharedMaterial("Rider Skin", {0.95f, 0.78f, 0.65f, 1.0f});
    AddMeshPart("Torso", t, MeshBuilder::Box({0.42f, 0.6f, 0.28f}), suit, {0.0f, 0.3f, 0.0f});
    Transform* head = AddPoint("Head", t, {0.0f, 0.62f, 0.0f});
    AddMeshPart("Helmet", *head, MeshBuilder::Sphere(0.16f), SharedMaterial("Rider Helmet", {0.95f, 0.95f, 0.95f, 1.0f}), {0.0f, 0.16f, 0.0f});
    // The letter picks the side and completes the joint's name: "L" gives "Arm L" at x -0.26 and
    // "R" gives "Arm R" at 0.26, the names the clips' tracks use.
    for (const char* side : {"L", "R"}) {
        const float x = side[0] == 'L' ? -0.26f : 0.26f;
        Transform* arm = AddPoint(std::string("Arm ") + side, t, {x, 0.55f, 0.0f});
        // The sleeve is 0.45 long and centred 0.22 below the joint, so its top meets the shoulder
        // and its lower end, near -0.445, meets the hand.
        AddMeshPart("Sleeve", *arm, MeshBuilder::Box({0.1f, 0.45f, 0.1f}), suit, {0.0f, -0.22f, 0.0f});
        AddMeshPart("Hand", *arm, MeshBuilder::Sphere(0.06f), skin, {0.0f, -0.47f, 0.0f});
    }
    auto* animator = rider.AddComponent<Animator>();
    animator->root = &t;
    animator->AddState({"Sitting", SittingClip(), 1.0f, "", 0.0f});
    animator->AddState({"Wave", WaveClip(), 1.0f, "Sitting", 0.3f});
    animator->AddTransition({"", "Wave", CharacterAnimationBehavior::WaveTrigger, "", true, 0.25f});
    auto* animation = rider.AddComponent<CharacterAnimationBehavior>();
    animation->animator = animator;
    // Comes after both states are added, so the name is known; the rider starts out seated.
    animator->Play("Sitting");
}

void BuildSledModel(GameObject& root)
{
    Transform& t = root.transform();
    auto* visual = root.AddComponent<VehicleVisualBehavior>();
    const auto wood = SharedMaterial("Sled Wood", {0.6f, 0.38f, 0.2f, 1.0f});
    const auto metal = SharedMaterial("Sled Runner", {0.7f, 0.72f, 0.75f, 1.0f});
    // Heights count from y 0 at the ground: the runners' underside lies at 0.03 - 0.025 = 0.005,
    // and the deck's top at 0.25 + 0.04 = 0.29, just under the seat at 0.3.
    AddMeshPart("Deck", t, MeshBuilder::Box({0.7f, 0.08f, 1.5f}), wood, {0.0f, 0.25f, 0.0f});
    AddMeshPart("Runner L", t, MeshBuilder::Box({0.05f, 0.05f, 1.7f}), metal, {-0.3f, 0.03f, 0.05f});
    AddMeshPart("Runner R", t, MeshBuilder::Box({0.05f, 0.05f, 1.7f}), metal, {0.3f, 0.03f, 0.05f});
    AddMeshPart("Curl", t, MeshBuilder::Box({0.7f, 0.3f, 0.06f}), wood, {0.0f, 0.3f, 0.78f});
    visual->seat = AddPoint("Seat", t, {0.0f, 0.3f, -0.1f});
    // One point under each runner at the same x, so a runner that moves sideways needs its track
    // point moved with it.
    visual->trackPoints = {AddPoint("Track L", t, {-0.3f, 0.0f, 0.0f}), AddPoint("Track R", t, {0.3f, 0.0f, 0.0f})};
    visual->trackWidth = 0.08f;
}

void BuildAirplaneModel(GameObject& root, Color paintColor, bool trails)
{
    Transform& t = root.transform();
    // Exactly one visual component is added. PlaneVisualBehavior is also a VehicleVisualBehavior,
    // so the common fields are filled through visual either way, and plane stays null when the
    // model has no wing trails.
    PlaneVisualBehavior* plane = trails ? root.AddComponent<PlaneVisualBehavior>() : nullptr;
    VehicleVisualBehavior* visual = plane ? plane : root.AddComponent<VehicleVisualBehavior>();
    // Only the red channel enters the name: 0.85 gives "Plane Paint 85" and 0.3 gives "Plane Paint
    // 30". A new paint must differ there from the others, since SharedMaterial keeps the first
    // colour given for a name.
    const auto paint = SharedMaterial(std::string("Plane Paint ") + std::to_string(static_cast<int>(paintColor.r * 100)), paintColor);
    const auto trim = SharedMaterial("Plane Trim", {0.2f, 0.2f, 0.22f, 1.0f});
    AddMeshPart("Fuselage", t, MeshBuilder::Box({0.7f, 0.7f, 3.0f}), paint, {0.0f, 0.55f, 0.0f});
    AddMeshPart("Wing", t, MeshBuilder::Box({5.0f, 0.1f, 0.9f}), paint, {0.0f, 0.5f, 0.3f});
    AddMeshPart("Tail", t, MeshBuilder::Box({1.6f, 0.08f, 0.5f}), paint, {0.0f, 0.75f, -1.35f});
    AddMeshPart("Fin", t, MeshBuilder::Box({0.08f, 0.6f, 0.5f}), paint, {0.0f, 1.05f, -1.35f});
    AddMeshPart("Wheel L", t, MeshBuilder::Cylinder(0.18f, 0.1f, 10), trim, {-0.45f, 0.18f, 0.6f});
    AddMeshPart("Wheel R", t, MeshBuilder::Cylinder(0.18f, 0.1f, 10), trim, {0.45f, 0.18f, 0.6f});
    // The hub sits just ahead of the nose, which ends at z 1.5, and the blade is centred on it, so
    // turning the hub spins the blade in place.
    Transform* hub = AddPoint("Propeller", t, {0.0f, 0.55f, 1.55f});
    AddMeshPart("Blade", *hub, MeshBuilder::Box({1.2f, 0.1f, 0.04f}), trim, {});
    visual->propeller = hub;
    visual->seat = AddPoint("Seat", t, {0.0f, 0.75f, -0.2f});
    visual->trackPoints = {AddPoint("Track L", t, {-0.45f, 0.0f, 0.6f}), AddPoint("Track R", t, {0.45f, 0.0f, 0.6f})};
    visual->trackWidth = 0.1f;
    visual->boostPoints = {AddPoint("Exhaust", t, {0.0f, 0.55f, -1.5f})};
    GameObject* rope = GameObject::Create("Rope Point", &t);
    rope->transform().SetLocalPosition({0.0f, 0.5f, -1.5f});
    auto* ropePoint = rope->AddComponent<RopePointBehavior>();
    ropePoint->radius = 0.5f;
    visual->ropePoint = ropePoint;
    if (plane)
        for (const float x : {-2.45f, 2.45f}) {
            // Each trail sits 0.05 inside its wing tip, as the 5.0 wide wing reaches 2.5 to either
            // side; y and z repeat the wing's position and must follow it.
            auto* trail = GameObject::Create(x < 0 ? "Wing Trail L" : "Wing Trail R", &t)->AddComponent<TrailRenderer>();
            trail->transform().SetLocalPosition({x, 0.5f, 0.3f});
            trail->startWidth = 1.0f; // the plane visual scales it
            trail->endWidth = 0.0f;
            plane->wingTrails.push_back(trail);
        }
}

void BuildWheelModel(GameObject& root)
{
    Transform& t = root.transform();
    auto* visual = root.AddComponent<VehicleVisualBehavior>();
    // The height equals the tyre's radius of 0.5, so the tyre just touches y 0. The seat and track
    // point hang on the root instead of this transform, so they do not turn with the wheel.
    Transform* spin = AddPoint("Spin", t, {0.0f, 0.5f, 0.0f});
    AddMeshPart("Tyre", *spin, MeshBuilder::Cylinder(0.5f, 0.18f, 20), SharedMaterial("Wheel Tyre", {0.15f, 0.15f, 0.15f, 1.0f}), {});
    AddMeshPart("Hub", *spin, MeshBuilder::Cylinder(0.15f, 0.22f, 12), SharedMaterial("Wheel Hub", {0.85f, 0.75f, 0.2f, 1.0f}), {});
    AddMeshPart("Spoke", *spin, MeshBuilder::Box({0.06f, 0.9f, 0.08f}), SharedMaterial("Wheel Hub", {0.85f, 0.75f, 0.2f, 1.0f}), {});
    visual->spinRoot = spin;
    visual->seat = AddPoint("Seat", t, {0.0f, 1.0f, 0.0f});
    visual->trackPoints = {AddPoint("Track", t, {0.0f, 0.0f, 0.0f})};
    visual->trackWidth = 0.18f;
}

// What sets one vehicle's body apart from another's. RegisterVehiclePrefabs fills it by position,
// so reordering the fields would change the meaning of its lists.
struct PlayerShape {
    float mass;
    float radius;
    float riderHeight; // added above the seat by the capsule fit
    bool wreck;
    bool slides;       // the sled slides on its own contact; the others roll or fly on a frictionless one
};

// Assembles a player in dependency order: body and collider, then the anchor with model and rider,
// then the behaviours that are wired to them, and the layer last. The data is shared between
// instances, while model and rider are instantiated afresh for each.
void BuildVehiclePlayer(GameObject& root, std::shared_ptr<VehicleData> data, const Prefab& model, const Prefab& rider, PlayerShape shape)
{
    auto* body = root.AddComponent<Rigidbody>();
    body->SetMass(shape.mass);
    body->SetInterpolation(RigidbodyInterpolation::Interpolate);
    // The behaviours turn the body about world up only; contacts must not tip it.
    body->SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    auto* capsule = root.AddComponent<CapsuleCollider>();
    capsule->SetRadius(shape.radius);
    capsule->SetDirection(1);
    // The wheel rolls and the flyers glide on their own rules: their contact does not brake. The
    // sled slides on waxed runners; what the snow would still take, the upgrade gives back.
    if (shape.slides)
        capsule->SetSharedMaterial(PhysicsMaterial::Make("Sled Runners", 0.11f, 0.13f, 0.0f, PhysicMaterialCombine::Minimum));
    else
        capsule->SetSharedMaterial(PhysicsMaterial::Make("Vehicle Skid", 0.0f, 0.0f, 0.0f, PhysicMaterialCombine::Minimum));

    // Model and rider are siblings under this anchor; the rider is not parented to the model's
    // seat.
    Transform* anchor = AddPoint("Visual Anchor", root.transform(), {});
    GameObject* modelObject = Instantiate(model, anchor);
    // An empty rider template leaves this null, and the controller's two character fields are then
    // not assigned.
    GameObject* riderObject = rider ? Instantiate(rider, anchor) : nullptr;
    GameObject* rope = GameObject::Create("Rope Point", &root);
    rope->transform().SetLocalPosition({0.0f, 0.4f, -0.6f});
    auto* ropePoint = rope->AddComponent<RopePointBehavior>();
    ropePoint->radius = 0.5f;

    auto* rig = root.AddComponent<PlayerVisualRig>();
    rig->visualAnchor = anchor;
    rig->defaultVisualRoot = modelObject ? &modelObject->transform() : nullptr;
    rig->ropePoint = ropePoint;
    rig->characterHeight = shape.riderHeight;
    root.AddComponent<PlayerCameraTarget>();
    auto* eject = root.AddComponent<CharacterEjectBehavior>();
    // Every layer except the player's own and layer 11. The vehicle's parts all go on the player's
    // layer below, so this mask leaves them out.
    eject->groundMask = ~((1 << GameConsts::PlayerLayer) | (1 << 11));
    if (shape.wreck)
        root.AddComponent<PlaneWreckBehavior>();
    AddBoosterVisual(root);
    auto* player = root.AddComponent<PlayerController>();
    player->defaultVehicle = std::move(data);
    player->eject = eject;
    if (riderObject) {
        player->characterVisual = &riderObject->transform();
        player->characterAnimation = riderObject->GetComponent<CharacterAnimationBehavior>();
    }
    // Must stay last: the model, rider, rope point and anchor are all under the root by now and
    // are moved to the layer with it.
    SetLayerRecursively(root, GameConsts::PlayerLayer);
}

} // namespace

void RegisterVehicleModelPrefabs(PrefabRegistry& registry)
{
    registry.Add({"RiderAnimated", &BuildAnimatedRider});
    registry.Add({"SledModel", &BuildSledModel});
    // The plane builder takes a paint and a trail switch besides the root, so small lambdas fix
    // those. PlaneModel is the one without trails.
    registry.Add({"AirplaneModel", [](GameObject& root) { BuildAirplaneModel(root, {0.9f, 0.85f, 0.2f, 1.0f}, true); }});
    registry.Add({"AirplaneModel_Red", [](GameObject& root) { BuildAirplaneModel(root, {0.85f, 0.2f, 0.2f, 1.0f}, true); }});
    registry.Add({"PlaneModel", [](GameObject& root) { BuildAirplaneModel(root, {0.3f, 0.6f, 0.9f, 1.0f}, false); }});
    registry.Add({"WheelModel", &BuildWheelModel});
}

// Call after RegisterVehicleModelPrefabs on the same registry: the rider and fallback models are
// fetched here, not when a player is built. A missing one comes back as an empty prefab, and
// replacing a model later does not alter players already registered.
void RegisterVehiclePrefabs(PrefabRegistry& registry, const VehicleTable& vehicles)
{
    const Prefab rider = registry.Find("RiderAnimated");
    const auto add = [&](const char* name, std::shared_ptr<VehicleData> data, const char* fallbackModel, PlayerShape shape) {
        // The vehicle data's own model wins; the named fallback serves when the data is null or
        // carries no model.
        const Prefab model = data && data->visualPrefab ? data->visualPrefab : registry.Find(fallbackModel);
        // Captured by value, because the registry keeps this builder after the function and its
        // locals are gone.
        registry.Add({name, [data, model, rider, shape](GameObject& root) { BuildVehiclePlayer(root, data, model, rider, shape); }},
                     PrefabKind::Player);
    };
    // Read in PlayerShape's order: mass 70, capsule radius 0.35, rider height 1.0, no wreck
    // behaviour, and sliding, which selects the "Sled Runners" contact. The other three pass false
    // last and get the frictionless one.
    add("Sled", vehicles.sled, "SledModel", {70.0f, 0.35f, 1.0f, false, true});
    add("Airplane", vehicles.airplane, "AirplaneModel", {300.0f, 0.45f, 0.9f, true, false});
    add("SimplePlane", vehicles.plane, "PlaneModel", {250.0f, 0.45f, 0.9f, false, false});
    add("Wheel", vehicles.wheel, "WheelModel", {40.0f, 0.45f, 1.0f, false, false});
}

} // namespace Kestova
