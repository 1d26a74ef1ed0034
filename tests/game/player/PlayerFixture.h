#pragma once
// A running engine with tweens and physics, a flat static ground whose top is at y = 0, and a
// player object built the way the game scene builds it (body on the player layer, capsule, visual
// anchor, default model with a seat, rider). The vehicle is a tiny test vehicle whose behaviour
// records what the player asked of it and runs an optional per-step hook.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/player/MovementBehavior.h"
#include "game/player/PlayerCameraTarget.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerVisualRig.h"
#include "game/player/VehicleData.h"
#include "game/player/VehicleVisualBehavior.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/tween/TweenService.h"
#include "support/TweenStepper.h"

namespace PlayerTest {

using Platform::Quaternion;
using Platform::Vector3;

// What the behaviours of one test vehicle were asked to do, as "<event> <behaviour number>".
struct BehaviorJournal {
    int created = 0;
    int ticks = 0;
    int visualTicks = 0;
    std::vector<std::string> events;
};

class TestBehavior : public Kestova::MovementBehavior {
public:
    TestBehavior(int number, std::shared_ptr<BehaviorJournal> journal) : number(number), journal(std::move(journal)) {}

    int number;
    std::shared_ptr<BehaviorJournal> journal;
    std::function<void(Kestova::IVehicleHost&)> tick;
    bool headingFromVelocity = false;
    float yawOffset = 0.0f;

    void OnEnter(Kestova::IVehicleHost&) override { Note("enter"); }
    void OnExit(Kestova::IVehicleHost&) override { Note("exit"); }
    void TickMovement(Kestova::IVehicleHost& player) override
    {
        ++journal->ticks;
        if (tick)
            tick(player);
    }
    void TickVisual(Kestova::IVehicleHost&) override { ++journal->visualTicks; }
    void OnCollision(Kestova::IVehicleHost&, const Platform::Collision&) override { Note("collision"); }
    bool CameraHeadingFromVelocity() const override { return headingFromVelocity; }
    float CameraYawOffset() const override { return yawOffset; }

private:
    void Note(const char* what) { journal->events.push_back(std::string(what) + " " + std::to_string(number)); }
};

class TestVehicle : public Kestova::VehicleData {
public:
    std::shared_ptr<BehaviorJournal> journal = std::make_shared<BehaviorJournal>();
    // Copied into every behaviour this vehicle creates.
    std::function<void(Kestova::IVehicleHost&)> tick;
    bool headingFromVelocity = false;
    float yawOffset = 0.0f;

    std::unique_ptr<Kestova::MovementBehavior> CreateBehavior() const override
    {
        auto behavior = std::make_unique<TestBehavior>(++journal->created, journal);
        behavior->tick = tick;
        behavior->headingFromVelocity = headingFromVelocity;
        behavior->yawOffset = yawOffset;
        return behavior;
    }
};

// A box mesh of `size` around `center` (only the bounds matter to the rig).
inline std::shared_ptr<Platform::Mesh> BoxMesh(Vector3 size, Vector3 center = Vector3(0.0f))
{
    auto mesh = std::make_shared<Platform::Mesh>();
    mesh->name = "Box";
    mesh->bounds = {center, size * 0.5f};
    return mesh;
}

// A model: a root with a vehicle visual component, a mesh child and optionally a seat.
inline Platform::Prefab ModelPrefab(const std::string& name, Vector3 meshSize, Vector3 meshCenter, bool withSeat,
                                    Vector3 seatPosition = Vector3(0.0f, 0.5f, 0.0f))
{
    return {name, [=](Platform::GameObject& root) {
                auto* visual = root.AddComponent<Kestova::VehicleVisualBehavior>();
                Platform::GameObject* body = Platform::GameObject::Create("Mesh", &root.transform());
                body->AddComponent<Platform::MeshFilter>()->sharedMesh = BoxMesh(meshSize, meshCenter);
                if (withSeat) {
                    Platform::GameObject* seat = Platform::GameObject::Create("Seat", &root.transform());
                    seat->transform().SetLocalPosition(seatPosition);
                    visual->seat = &seat->transform();
                }
            }};
}

struct PlayerOptions {
    bool capsule = true;
    bool anchor = true;
    bool defaultModel = true;
    bool rider = true;
    bool vehicle = true;
    Vector3 position{0.0f};
};

class PlayerWorld : public ::testing::Test {
protected:
    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<Platform::TweenService> tweens;
    Platform::Testing::TweenStepper stepper;
    std::shared_ptr<TestVehicle> vehicle = std::make_shared<TestVehicle>();
    Kestova::PlayerController* player = nullptr;
    Kestova::PlayerVisualRig* rig = nullptr;
    Platform::Rigidbody* body = nullptr;
    Platform::GameObject* ground = nullptr;

    void SetUp() override
    {
        engine = std::make_unique<Platform::Engine>();
        tweens = std::make_unique<Platform::TweenService>();
        stepper.service = tweens.get();
        engine->AddSystem(&stepper);
        engine->Tick(0.02);
    }

    void TearDown() override
    {
        engine->RemoveSystem(&stepper);
        engine.reset();
        tweens.reset();
    }

    // Static box 400 x 1 x 400 whose top face is at y = 0.
    Platform::GameObject* MakeGround()
    {
        ground = Platform::GameObject::Create("Ground");
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<Platform::BoxCollider>()->SetSize({400.0f, 1.0f, 400.0f});
        return ground;
    }

    // Builds the player as the scene would: every reference wired before it wakes.
    Kestova::PlayerController* SpawnPlayer(const PlayerOptions& options = {})
    {
        Platform::Prefab prefab{"Player", [&](Platform::GameObject& root) {
                                    root.SetLayer(10);
                                    root.transform().SetPosition(options.position);
                                    body = root.AddComponent<Platform::Rigidbody>();
                                    if (options.capsule) {
                                        auto* capsule = root.AddComponent<Platform::CapsuleCollider>();
                                        capsule->SetRadius(0.4f);
                                        capsule->SetHeight(1.0f);
                                        capsule->SetCenter({0.0f, 0.5f, 0.0f});
                                    }
                                    rig = root.AddComponent<Kestova::PlayerVisualRig>();
                                    root.AddComponent<Kestova::PlayerCameraTarget>();
                                    player = root.AddComponent<Kestova::PlayerController>();
                                    if (options.vehicle)
                                        player->defaultVehicle = vehicle;
                                    if (options.anchor) {
                                        auto* anchor = Platform::GameObject::Create("Visual Anchor", &root.transform());
                                        anchor->SetLayer(10);
                                        rig->visualAnchor = &anchor->transform();
                                        if (options.defaultModel) {
                                            Platform::GameObject* model = Platform::Instantiate(
                                                ModelPrefab("Default Model", {1.0f, 1.0f, 2.0f}, {0.0f, 0.5f, 0.0f}, true),
                                                &anchor->transform());
                                            rig->defaultVisualRoot = &model->transform();
                                        }
                                    }
                                    if (options.rider) {
                                        auto* rider = Platform::GameObject::Create("Rider", &root.transform());
                                        player->characterVisual = &rider->transform();
                                    }
                                }};
        Platform::Instantiate(prefab);
        return player;
    }

    // Whole fixed steps of 0.02 s, one per frame.
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            engine->Tick(0.02);
    }

    // Reset at the origin facing +Z, then launch.
    void ResetAndLaunch(Vector3 velocity, Vector3 position = Vector3(0.0f))
    {
        player->ResetToStart(position, Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        player->Launch(velocity);
    }

    // A behaviour hook that holds the velocity at `v` every step (gravity and contacts undone).
    void HoldVelocity(Vector3 v)
    {
        vehicle->tick = [v](Kestova::IVehicleHost& p) { p.GetRigidbody()->SetVelocity(v); };
    }
};

} // namespace PlayerTest
