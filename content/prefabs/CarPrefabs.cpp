// The car: its models (one per look of the car_efficiency line), the rider, and the "Car" player.
#include <string>

#include "content/prefabs/GamePrefabs.h"
#include "content/prefabs/BoosterPrefabs.h"
#include "content/prefabs/ModelParts.h"
#include "content/prefabs/PrefabRegistry.h"
#include "content/VehicleContent.h"
#include "game/flow/GameConsts.h"
#include "game/launch/RopePointBehavior.h"
#include "game/player/CarVehicleData.h"
#include "game/player/CarVisualBehavior.h"
#include "game/player/GroundDustBehavior.h"
#include "game/player/PlayerTrackSource.h"
#include "game/player/SurfaceAudioController.h"
#include "game/player/PlayerCameraTarget.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerVisualRig.h"
#include "game/world/TerrainTrackBehavior.h"
#include "game/world/TrackBrushShader.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace Kestova {

using namespace Platform;
using namespace Kestova::Prefabs;

namespace {

// What tells one car model from another. The body sits on the wheels, so bigger wheels lift it.
struct CarStyle {
    // Serves both as the registered prefab name and as the prefix of the paint material's name, so
    // two styles must not share it.
    const char* name;
    Color bodyColor;
    // Also sets the ride height: BuildCarModel puts the body's underside 0.05 m above this radius,
    // so 0.35 gives 0.40 m and 0.5 gives 0.55 m.
    float wheelRadius = 0.35f; // m
    float wheelWidth = 0.26f;  // m
    bool spoiler = false;
    bool roofRack = false;
    bool bullBar = false;
};

constexpr float TrackHalfWidth = 0.8f; // m, wheel centre from the middle
constexpr float HalfWheelbase = 1.25f; // m: a 2.5 m wheelbase
// Common to all styles. BuildCar also takes its collider's first size and its fallback rope point
// from it.
constexpr Vector3 BodySize{1.8f, 0.55f, 3.9f};
constexpr Vector3 CabinSize{1.55f, 0.5f, 1.9f};


// Nests root, steer (front wheels only), spin and then the meshes, so that steering and rolling
// turn separate transforms and do not mix. The root sits one radius up, which puts the tyre's
// lowest point at the model's y = 0.
void AddWheel(CarVisualBehavior& visual, Transform& model, const CarStyle& style, float x, float z, bool front, const char* tag)
{
    Transform* root = AddPoint(std::string("Wheel ") + tag, model, {x, style.wheelRadius, z});
    Transform* steer = front ? AddPoint(std::string("Steer ") + tag, *root, {}) : nullptr;
    Transform* spin = AddPoint(std::string("Spin ") + tag, steer ? *steer : *root, {});
    // The mesh is built per wheel instead of shared by name because its size depends on the style.
    // The materials are the same for all styles and can be shared.
    AddMeshPart("Tyre", *spin, MeshBuilder::Cylinder(style.wheelRadius, style.wheelWidth, 18), SharedMaterial("Car Tyre", {0.12f, 0.12f, 0.13f, 1.0f}));
    // The extra 0.02 m of width lets the rim stand 0.01 m proud of the tyre on both sides, so
    // their flat faces do not coincide.
    AddMeshPart("Rim", *spin, MeshBuilder::Cylinder(style.wheelRadius * 0.55f, style.wheelWidth + 0.02f, 12),
                SharedMaterial("Car Rim", {0.75f, 0.76f, 0.8f, 1.0f}));
    CarVisualBehavior::Wheel wheel;
    // Stays null for a rear wheel, so code that steers must check it or isFront.
    wheel.steer = steer;
    wheel.spin = spin;
    wheel.isFront = front;
    visual.wheels.push_back(wheel);
    if (!front) {
        // The skid mark follows the wheel's root, on the ground under the tyre.
        GameObject* trail = GameObject::Create(std::string("Skid Trail ") + tag, root);
        // The root is one radius above the ground, so this leaves the trail 0.02 m above it.
        // Hanging it from the root and not from the spin transform keeps it from circling with the
        // tyre.
        trail->transform().SetLocalPosition({0.0f, -style.wheelRadius + 0.02f, 0.0f});
        auto* skid = trail->AddComponent<TrailRenderer>();
        // Starts switched off; the trail draws nothing until emitting is turned on through
        // visual.skidTrails.
        skid->emitting = false;
        skid->time = 2.0f;
        skid->startWidth = skid->endWidth = style.wheelWidth;
        skid->startColor = {0.1f, 0.1f, 0.1f, 0.6f};
        skid->endColor = {0.1f, 0.1f, 0.1f, 0.0f};
        visual.skidTrails.push_back(skid);
        // Parented to the model at ground height. The rear wheels are added left then right, so
        // trackPoints and skidTrails share that order.
        visual.trackPoints.push_back(AddPoint(std::string("Track Point ") + tag, model, {x, 0.0f, z}));
    }
}

ParticleSystem* AddEffect(const char* name, Transform& parent, Vector3 position, float fullRate, Color color)
{
    GameObject* object = GameObject::Create(name, &parent);
    object->transform().SetLocalPosition(position);
    auto* effect = object->AddComponent<ParticleSystem>();
    effect->emissionRate = fullRate; // the full rate; the car scales it by the effect's amount
    effect->startLifetime = 0.8f;
    effect->startSpeed = 2.0f;
    effect->startSize = 0.6f;
    effect->startColor = color;
    // Leaves ample room at full rate: with a 0.8 s lifetime, dust at 40 a second keeps about 32
    // particles alive and sparks at 60 about 48.
    effect->maxParticles = 200;
    return effect;
}

// The model's origin lies on the ground midway between the axles, with +Z forward. Wheels, seat,
// rope point and effects are children of the model, while cabin and trim are children of the body
// and move with it.
void BuildCarModel(GameObject& model, const CarStyle& style)
{
    auto* visual = model.AddComponent<CarVisualBehavior>();
    Transform& t = model.transform();
    const float bodyBottom = style.wheelRadius + 0.05f;
    const auto paint = SharedMaterial(std::string(style.name) + " Paint", style.bodyColor);
    const auto trim = SharedMaterial("Car Trim", {0.2f, 0.2f, 0.22f, 1.0f});

    // BuildCar looks this part up by the name "Body" to find the renderer for the effect flash, so
    // the name must stay in step with it.
    MeshRenderer* body = AddMeshPart("Body", t, MeshBuilder::Box(BodySize), paint, {0.0f, bodyBottom + BodySize.y * 0.5f, 0.0f});
    Transform& bodyT = body->transform();
    // Positions from here to the bull bar are measured from the body's centre. Half of both
    // heights, (0.55 + 0.5) / 2 = 0.525, rests the cabin's floor exactly on the body's top at
    // 0.275.
    AddMeshPart("Cabin", bodyT, MeshBuilder::Box(CabinSize), paint, {0.0f, (BodySize.y + CabinSize.y) * 0.5f, -0.3f});
    // Centred on the cabin's front face, at z = -0.3 + 0.95 = 0.65, so half of its 0.05 m
    // thickness shows outside the cabin.
    AddMeshPart("Windshield", bodyT, MeshBuilder::Box({CabinSize.x - 0.1f, CabinSize.y - 0.1f, 0.05f}),
                SharedMaterial("Car Glass", {0.55f, 0.7f, 0.85f, 0.8f}), {0.0f, (BodySize.y + CabinSize.y) * 0.5f, -0.3f + CabinSize.z * 0.5f});
    if (style.spoiler) {
        // The wing's underside is 0.35 - 0.03 = 0.32 m above the body, which is the struts'
        // height; change one and the other must follow. Its rear edge is flush with the body's.
        AddMeshPart("Spoiler", bodyT, MeshBuilder::Box({1.7f, 0.06f, 0.4f}), trim, {0.0f, BodySize.y * 0.5f + 0.35f, -BodySize.z * 0.5f + 0.2f});
        AddMeshPart("Spoiler Strut L", bodyT, MeshBuilder::Box({0.06f, 0.32f, 0.1f}), trim, {-0.6f, BodySize.y * 0.5f + 0.16f, -BodySize.z * 0.5f + 0.2f});
        AddMeshPart("Spoiler Strut R", bodyT, MeshBuilder::Box({0.06f, 0.32f, 0.1f}), trim, {0.6f, BodySize.y * 0.5f + 0.16f, -BodySize.z * 0.5f + 0.2f});
    }
    if (style.roofRack)
        AddMeshPart("Roof Rack", bodyT, MeshBuilder::Box({1.4f, 0.12f, 1.5f}), trim, {0.0f, BodySize.y * 0.5f + CabinSize.y + 0.08f, -0.3f});
    if (style.bullBar)
        AddMeshPart("Bull Bar", bodyT, MeshBuilder::Box({1.6f, 0.45f, 0.12f}), trim, {0.0f, 0.0f, BodySize.z * 0.5f + 0.1f});
    visual->body = &bodyT;

    AddWheel(*visual, t, style, -TrackHalfWidth, HalfWheelbase, true, "FL");
    AddWheel(*visual, t, style, TrackHalfWidth, HalfWheelbase, true, "FR");
    AddWheel(*visual, t, style, -TrackHalfWidth, -HalfWheelbase, false, "RL");
    AddWheel(*visual, t, style, TrackHalfWidth, -HalfWheelbase, false, "RR");
    visual->trackWidth = style.wheelWidth;

    // Hangs from the model and not from the body, so moving the body transform does not move the
    // seat.
    visual->seat = AddPoint("Seat", t, {-0.35f, bodyBottom + 0.25f, -0.2f});
    // The band cradles the back of the car: its half circle runs round the rear bumper.
    GameObject* rope = GameObject::Create("Rope Point", &t);
    rope->transform().SetLocalPosition({0.0f, bodyBottom + 0.2f, -BodySize.z * 0.5f});
    auto* ropePoint = rope->AddComponent<RopePointBehavior>();
    // Half the body's width plus 0.1 m of clearance gives a radius of 1.0 m, enough to pass
    // outside the body's sides.
    ropePoint->radius = BodySize.x * 0.5f + 0.1f;
    ropePoint->arcSegments = 10;
    visual->ropePoint = ropePoint;

    visual->dust = AddEffect("Dust", t, {0.0f, 0.15f, -HalfWheelbase - 0.3f}, 40.0f, {1.0f, 1.0f, 1.0f, 1.0f});
    // Emitted at cabin roof height, which is 0.40 + 0.55 + 0.5 = 1.45 m for the plain model.
    visual->sparks = AddEffect("Sparks", t, {0.0f, bodyBottom + BodySize.y + CabinSize.y, 0.0f}, 60.0f, {1.0f, 0.8f, 0.3f, 1.0f});
    visual->boostPoints.push_back(AddPoint("Exhaust", t, {0.5f, bodyBottom + 0.1f, -BodySize.z * 0.5f - 0.05f}));
}

// Values are positional and follow CarStyle's field order; the first entry leaves the rest to the
// struct's defaults. RegisterCarPrefab falls back on the name "CarModel", so that entry must
// remain.
const CarStyle kCarStyles[] = {
    {"CarModel", {0.85f, 0.18f, 0.16f, 1.0f}},
    {"CarModel_Sport", {0.95f, 0.62f, 0.1f, 1.0f}, 0.37f, 0.28f, true, false, false},
    {"CarModel_Rally", {0.2f, 0.45f, 0.85f, 1.0f}, 0.4f, 0.3f, true, true, false},
    {"CarModel_Monster", {0.2f, 0.65f, 0.3f, 1.0f}, 0.5f, 0.36f, false, true, true},
};

void BuildRider(GameObject& rider)
{
    // The origin is at the bottom of the torso, so the rider is placed by the hips. The torso ends
    // at 0.6 m and the helmet starts at 0.62 m.
    Transform& t = rider.transform();
    const auto suit = SharedMaterial("Rider Suit", {0.15f, 0.3f, 0.6f, 1.0f});
    AddMeshPart("Torso", t, MeshBuilder::Box({0.42f, 0.6f, 0.28f}), suit, {0.0f, 0.3f, 0.0f});
    AddMeshPart("Helmet", t, MeshBuilder::Sphere(0.16f), SharedMaterial("Rider Helmet", {0.95f, 0.95f, 0.95f, 1.0f}), {0.0f, 0.78f, 0.0f});
}

// Dust, rolling sound and terrain tracks: on the player, whatever it drives.
void AddGroundFeedback(GameObject& root, const std::shared_ptr<CarVehicleData>& car, const GroundFeedbackContent& ground)
{
    // Dust and audio share the car's own database; with no car both get null.
    const std::shared_ptr<SurfaceDatabase> database = car ? car->surfaceDatabase : nullptr;
    // Dust has no enabled switch, unlike audio and tracks below, whose components are left out
    // altogether when disabled.
    auto* dust = root.AddComponent<GroundDustBehavior>();
    dust->surfaceDatabase = database;
    dust->dustPrefab = ground.dust.dustPrefab;
    dust->surfaces = ground.dust.surfaces;
    dust->size = ground.dust.size;
    dust->fullDustSpeed = ground.dust.fullDustSpeed;
    dust->minSpeed = ground.dust.minSpeed;

    if (ground.audio.enabled) {
        auto* audio = root.AddComponent<SurfaceAudioController>();
        audio->surfaceDatabase = database;
        audio->fullVolumeSpeed = ground.audio.fullVolumeSpeed;
        audio->minSpeed = ground.audio.minSpeed;
        audio->fadeSpeed = ground.audio.fadeSpeed;
        audio->airFadeSpeed = ground.audio.airFadeSpeed;
        audio->minPitch = ground.audio.minPitch;
        audio->maxPitch = ground.audio.maxPitch;
    }

    if (ground.tracks.enabled) {
        root.AddComponent<PlayerTrackSource>();
        auto* tracks = root.AddComponent<TerrainTrackBehavior>();
        tracks->brushShader = TrackBrushShader();
        tracks->width = ground.tracks.width;
        tracks->softness = ground.tracks.softness;
        tracks->windowSize = ground.tracks.windowSize;
        tracks->resolution = ground.tracks.resolution;
        tracks->windowBack = ground.tracks.windowBack;
        tracks->windowStep = ground.tracks.windowStep;
        tracks->edgeFade = ground.tracks.edgeFade;
    }
}

void BuildCar(GameObject& root, const std::shared_ptr<CarVehicleData>& car, const Prefab& model, const Prefab& rider,
              const GroundFeedbackContent* ground)
{
    auto* body = root.AddComponent<Rigidbody>();
    // The fallback mass lets the prefab be built without car data.
    body->SetMass(car ? car->settings.mass : 1200.0f);
    body->SetInterpolation(RigidbodyInterpolation::Interpolate);
    auto* capsule = root.AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.45f);
    capsule->SetDirection(1);
    // The capsule and the ground sphere (which takes the capsule's material) sit at the wheels'
    // contact height: without this they would scrape the ground in every dip and brake the car.
    capsule->SetSharedMaterial(PhysicsMaterial::Make("Car Skid", 0.0f, 0.0f, 0.0f, PhysicMaterialCombine::Minimum));
    auto* box = root.AddComponent<BoxCollider>(); // fitted to the model by the car
    box->SetSize(BodySize);
    // Close to the plain model's body centre, 0.40 + 0.275 = 0.675 m.
    box->SetCenter({0.0f, 0.7f, 0.0f});

    // Model and rider share this anchor, so moving it moves both without touching the root that
    // carries the rigidbody and colliders.
    Transform* anchor = AddPoint("Visual Anchor", root.transform(), {});
    GameObject* modelObject = Instantiate(model, anchor);
    GameObject* riderObject = Instantiate(rider, anchor);

    // Used only by a model without its own rope point.
    GameObject* rope = GameObject::Create("Rope Point", &root);
    // Matches the rope point of the plain model, whose height is 0.40 + 0.2 = 0.6 m.
    rope->transform().SetLocalPosition({0.0f, 0.6f, -BodySize.z * 0.5f});
    auto* ropePoint = rope->AddComponent<RopePointBehavior>();
    ropePoint->radius = BodySize.x * 0.5f + 0.1f;

    // The presentation components come before the controller, which sets them up.
    auto* rig = root.AddComponent<PlayerVisualRig>();
    rig->visualAnchor = anchor;
    rig->defaultVisualRoot = modelObject ? &modelObject->transform() : nullptr;
    rig->ropePoint = ropePoint;
    rig->characterHeight = 0.9f; // seated
    rig->upgradeFocusPadding = 1.0f;
    // A model without a "Body" child, which a car's own visualPrefab may be, leaves the flash
    // renderer at its default.
    if (modelObject)
        if (Transform* paint = modelObject->transform().Find("Body"))
            rig->effectFlashRenderer = paint->gameObject().GetComponent<MeshRenderer>();
    AddBoosterVisual(root);
    root.AddComponent<PlayerCameraTarget>();
    auto* player = root.AddComponent<PlayerController>();
    player->defaultVehicle = car;
    player->bodyCollider = box;
    player->characterVisual = riderObject ? &riderObject->transform() : nullptr;
    // A null `ground` builds a player with no dust, surface audio or tracks.
    if (ground)
        AddGroundFeedback(root, car, *ground);
    // Comes last so that the model, rider and other children created above also get the player
    // layer.
    SetLayerRecursively(root, GameConsts::PlayerLayer);
}

} // namespace

void RegisterCarModelPrefabs(PrefabRegistry& registry)
{
    // The lambda copies the style, so the builder does not depend on the loop's reference.
    for (const CarStyle& style : kCarStyles)
        registry.Add({style.name, [style](GameObject& root) { BuildCarModel(root, style); }});
    registry.Add({"Rider", &BuildRider});
}

void RegisterCarPrefab(PrefabRegistry& registry, std::shared_ptr<CarVehicleData> car, std::shared_ptr<const GroundFeedbackContent> ground)
{
    // Both lookups happen now and not when the car is built, so RegisterCarModelPrefabs must have
    // run on this registry first. A visualPrefab in the car data takes precedence over the plain
    // model.
    const Prefab model = car && car->visualPrefab ? car->visualPrefab : registry.Find("CarModel");
    const Prefab rider = registry.Find("Rider");
    // The captured shared pointers keep the car data and ground settings alive for as long as the
    // builder exists, which is why BuildCar can take `ground` as a raw pointer.
    registry.Add({"Car", [car, model, rider, ground](GameObject& root) { BuildCar(root, car, model, rider, ground.get()); }}, PrefabKind::Player);
}

} // namespace Kestova
