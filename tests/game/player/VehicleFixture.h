/*
 * Builds a playable vehicle in code, so that movement tests can drive it through the physics
 * without loading an asset. Spawn describes the object tree in a prefab lambda, instantiates it
 * and leaves pointers to its parts in the protected members for the tests to read. The vehicle
 * data given to Spawn goes to the player, and Behavior then looks up the movement that is active
 * as a certain type. Spawn has to come before Launch, Behavior and HorizontalSpeed, because these
 * use the player or the body it made.
 */
#pragma once
// A player built as the vehicle prefabs build it: body on the player layer with rotation frozen
// to yaw, capsule, visual anchor with a model of real mesh renderers (a seat, a propeller and a
// spin root), a rider with a two-state animator, the ejection and the wreck, a steering stick.
// The vehicle is any vehicle data; grounds and walls are static boxes.
#include <memory>
#include <string>

#include "game/launch/IMoveInput.h"
#include "game/player/CharacterAnimationBehavior.h"
#include "game/player/CharacterEjectBehavior.h"
#include "game/player/IWaterVolume.h"
#include "game/player/PlaneVisualBehavior.h"
#include "game/player/PlaneWreckBehavior.h"
#include "platform/animation/Animator.h"
#include "platform/math/QuaternionMath.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "tests/game/player/PlayerFixture.h"

namespace VehicleTest {

using Platform::Quaternion;
using Platform::Vector3;

// A component, so that it can live on a game object in the scene; a test steers by writing
// `value`, which is handed out as it stands, with no clamping.
struct Stick : Platform::Behaviour, Kestova::IMoveInput {
    Platform::Vector2 value{0.0f};
    Platform::Vector2 GetMoveValue() const override { return value; }
};

// Still water with its surface at world height 0 and fixed answers, so expected values can be
// worked out by hand.
struct Water : Kestova::IWaterVolume {
    float SurfaceHeight() const override { return 0.0f; }
    float Drag() const override { return 2.0f; }
    float SinkSpeed() const override { return 1.0f; }
    float FinishDelay() const override { return 1.0f; }
};

// Adds a child with a box mesh, placed relative to `parent`. Returns the renderer, through which
// the caller also reaches the new part's transform.
inline Platform::MeshRenderer* MeshPart(const std::string& name, Platform::Transform& parent, Vector3 size, Vector3 position)
{
    auto* part = Platform::GameObject::Create(name, &parent);
    part->transform().SetLocalPosition(position);
    part->AddComponent<Platform::MeshFilter>()->sharedMesh = Platform::MeshBuilder::Box(size);
    return part->AddComponent<Platform::MeshRenderer>();
}

class VehicleWorld : public PlayerTest::PlayerWorld {
protected:
    // Null until Spawn has run, and not owned here: the components belong to their game objects.
    // The body, rig and player pointers that Spawn also fills are inherited.
    Stick* stick = nullptr;
    Kestova::CharacterEjectBehavior* eject = nullptr;
    Kestova::PlaneWreckBehavior* wreck = nullptr;
    Kestova::PlaneVisualBehavior* model = nullptr;
    Platform::Transform* rider = nullptr;
    Platform::Animator* riderAnimator = nullptr;
    std::vector<std::string> riderStates;

    // `bodyMaterial` goes on the capsule (and from it on the ground sphere).
    Kestova::PlayerController* Spawn(std::shared_ptr<Kestova::VehicleData> data, std::shared_ptr<Platform::PhysicsMaterial> bodyMaterial = nullptr)
    {
        // The lambda captures the arguments by reference and writes the members through `this`, so
        // the prefab must be instantiated before Spawn returns.
        Platform::Prefab prefab{"Player", [&](Platform::GameObject& root) {
                                    root.SetLayer(10);
                                    body = root.AddComponent<Platform::Rigidbody>();
                                    body->SetConstraints(Platform::RigidbodyConstraints::FreezeRotationX | Platform::RigidbodyConstraints::FreezeRotationZ);
                                    auto* capsule = root.AddComponent<Platform::CapsuleCollider>();
                                    capsule->SetRadius(0.4f);
                                    capsule->SetHeight(1.6f);
                                    // Half the height of 1.6, which puts the capsule's lower end
                                    // at the root's origin. A position given to Launch is
                                    // therefore that of the feet, not of the middle.
                                    capsule->SetCenter({0.0f, 0.8f, 0.0f});
                                    if (bodyMaterial)
                                        capsule->SetSharedMaterial(bodyMaterial);
                                    rig = root.AddComponent<Kestova::PlayerVisualRig>();
                                    root.AddComponent<Kestova::PlayerCameraTarget>();
                                    eject = root.AddComponent<Kestova::CharacterEjectBehavior>();
                                    // All layers but 10, the one the root was put on above, so a
                                    // ground query with this mask does not find the player's own
                                    // body.
                                    eject->groundMask = ~(1 << 10);
                                    wreck = root.AddComponent<Kestova::PlaneWreckBehavior>();
                                    player = root.AddComponent<Kestova::PlayerController>();
                                    player->defaultVehicle = data;
                                    player->eject = eject;

                                    auto* anchor = Platform::GameObject::Create("Visual Anchor", &root.transform());
                                    rig->visualAnchor = &anchor->transform();
                                    auto* m = Platform::GameObject::Create("Model", &anchor->transform());
                                    model = m->AddComponent<Kestova::PlaneVisualBehavior>();
                                    MeshPart("Fuselage", m->transform(), {0.6f, 0.6f, 2.0f}, {0.0f, 0.3f, 0.0f});
                                    MeshPart("Wing", m->transform(), {3.0f, 0.1f, 0.6f}, {0.0f, 0.4f, 0.2f});
                                    // The fuselage is 2 m long around z = 0, so its nose is at
                                    // 1.0; 1.05 sets the propeller just in front of it.
                                    model->propeller = &MeshPart("Propeller", m->transform(), {0.8f, 0.1f, 0.05f}, {0.0f, 0.3f, 1.05f})->transform();
                                    model->spinRoot = &Platform::GameObject::Create("Spin", &m->transform())->transform();
                                    model->seat = &Platform::GameObject::Create("Seat", &m->transform())->transform();
                                    model->seat->SetLocalPosition({0.0f, 0.6f, 0.0f});
                                    auto* trail = Platform::GameObject::Create("Wing Trail", &m->transform())->AddComponent<Platform::TrailRenderer>();
                                    model->wingTrails.push_back(trail);
                                    rig->defaultVisualRoot = &m->transform();

                                    // The rider hangs from the root and not from the visual
                                    // anchor, so tilting the anchor or the model does not carry it
                                    // along through the hierarchy.
                                    auto* r = Platform::GameObject::Create("Rider", &root.transform());
                                    rider = &r->transform();
                                    // Both clips below have a track for a child of this name, so
                                    // renaming one without the other would leave them nothing to
                                    // pose.
                                    auto* arm = Platform::GameObject::Create("Arm", rider);
                                    (void)arm;
                                    riderAnimator = r->AddComponent<Platform::Animator>();
                                    riderAnimator->root = rider;
                                    auto sitting = std::make_shared<Platform::AnimationClip>();
                                    sitting->name = "Sitting";
                                    sitting->Track("Arm", {{0.0f, {0, 0, 0}}});
                                    auto wave = std::make_shared<Platform::AnimationClip>();
                                    wave->name = "Wave";
                                    wave->loop = false;
                                    wave->Track("Arm", {{0.0f, {0, 0, 0}}, {0.5f, {0, 0, 120}}});
                                    riderAnimator->AddState({"Sitting", sitting, 1.0f, "", 0.0f});
                                    riderAnimator->AddState({"Wave", wave, 1.0f, "", 0.0f});
                                    riderAnimator->AddTransition({"", "Wave", "Wave", "", true, 0.1f});
                                    auto* animation = r->AddComponent<Kestova::CharacterAnimationBehavior>();
                                    animation->animator = riderAnimator;
                                    player->characterVisual = rider;
                                    player->characterAnimation = animation;
                                }};
        Platform::Instantiate(prefab);
        // Played before the handler is added, so a state entry raised during this call does not
        // appear in riderStates.
        riderAnimator->Play("Sitting");
        riderAnimator->OnStateEntered.Add([this](std::string_view s) { riderStates.emplace_back(s); });
        stick = Platform::GameObject::Create("Stick")->AddComponent<Stick>();
        player->SetMoveInput(stick);
        return player;
    }

    // Null when the active behaviour is of another type, which lets a test check which movement is
    // running as well as use it.
    template <class T>
    T* Behavior() const { return dynamic_cast<T*>(player->ActiveBehavior()); }

    // The reset comes first, so one test can launch the same player several times. `yaw` turns the
    // pose alone: the velocity is passed on unrotated, so a launch along a heading of 90 degrees
    // needs its velocity given along x.
    void Launch(Vector3 velocity, Vector3 position, float yaw = 0.0f)
    {
        player->ResetToStart(position, Platform::QuaternionMath::Euler(0.0f, yaw, 0.0f));
        player->Launch(velocity);
    }

    // A static box.
    Platform::GameObject* Box(const std::string& name, Vector3 center, Vector3 size, Quaternion rotation = Quaternion(1, 0, 0, 0))
    {
        // Without a Rigidbody the box stays where it is put. The size goes on the collider, so the
        // transform's scale is left alone, and there is no mesh to draw.
        auto* box = Platform::GameObject::Create(name);
        box->transform().SetPositionAndRotation(center, rotation);
        box->AddComponent<Platform::BoxCollider>()->SetSize(size);
        return box;
    }

    // Leaves out the vertical part, so a fall or a bounce does not count: a velocity of (3, -10,
    // 4) gives 5.
    float HorizontalSpeed() const
    {
        const Vector3 v = body->velocity();
        return std::sqrt(v.x * v.x + v.z * v.z);
    }
};

} // namespace VehicleTest
