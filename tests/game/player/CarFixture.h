#pragma once
// A player built as the game scene builds the car: body box, no capsule, a car model with four
// wheels (radius 0.35 m, track 1.6 m, wheelbase 2.5 m, origin on the ground) under the visual
// anchor, and a car vehicle as the default vehicle. Grounds: the flat box of PlayerWorld, a
// tilted box, or a terrain painted in two regions.
#include <memory>
#include <string>
#include <vector>

#include "game/launch/IMoveInput.h"
#include "game/player/CarMovementBehavior.h"
#include "game/player/CarVehicleData.h"
#include "game/player/CarVisualBehavior.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/world/Terrain.h"
#include "tests/game/player/PlayerFixture.h"

namespace CarTest {

using Platform::Quaternion;
using Platform::Vector3;

constexpr float WheelRadius = 0.35f;

struct WheelSpec {
    float x, z;
    bool isFront;
};

inline std::vector<WheelSpec> FourWheels()
{
    return {{-0.8f, 1.25f, true}, {0.8f, 1.25f, true}, {-0.8f, -1.25f, false}, {0.8f, -1.25f, false}};
}

// A car model: body mesh 1.7 x 0.7 x 4 from 0.5 m up, wheel roots at the given spots with a steer
// transform on front wheels and a spin transform carrying a wheel mesh; dust, sparks, two trails.
inline Platform::Prefab CarModelPrefab(const std::string& name, std::vector<WheelSpec> spots)
{
    return {name, [spots](Platform::GameObject& root) {
                auto* visual = root.AddComponent<Kestova::CarVisualBehavior>();
                auto* body = Platform::GameObject::Create("Body", &root.transform());
                body->AddComponent<Platform::MeshFilter>()->sharedMesh = PlayerTest::BoxMesh({1.7f, 0.7f, 4.0f}, {0.0f, 0.85f, 0.0f});
                visual->body = &body->transform();
                int index = 0;
                for (const WheelSpec& spot : spots) {
                    auto* wheelRoot = Platform::GameObject::Create("Wheel " + std::to_string(index++), &root.transform());
                    wheelRoot->transform().SetLocalPosition({spot.x, WheelRadius, spot.z});
                    Kestova::CarVisualBehavior::Wheel wheel;
                    Platform::Transform* parent = &wheelRoot->transform();
                    if (spot.isFront) {
                        wheel.steer = &Platform::GameObject::Create("Steer", parent)->transform();
                        parent = wheel.steer;
                    }
                    auto* spin = Platform::GameObject::Create("Spin", parent);
                    spin->AddComponent<Platform::MeshFilter>()->sharedMesh = PlayerTest::BoxMesh({0.25f, 2.0f * WheelRadius, 2.0f * WheelRadius});
                    wheel.spin = &spin->transform();
                    wheel.isFront = spot.isFront;
                    visual->wheels.push_back(wheel);
                }
                visual->dust = Platform::GameObject::Create("Dust", &root.transform())->AddComponent<Platform::ParticleSystem>();
                visual->dust->emissionRate = 40.0f;
                visual->sparks = Platform::GameObject::Create("Sparks", &root.transform())->AddComponent<Platform::ParticleSystem>();
                visual->sparks->emissionRate = 80.0f;
                for (int i = 0; i < 2; ++i)
                    visual->skidTrails.push_back(
                        Platform::GameObject::Create("Skid " + std::to_string(i), &root.transform())->AddComponent<Platform::TrailRenderer>());
                visual->trackWidth = 0.3f;
            }};
}

// A steering stick is a scene object, as the run page's is: the player holds it by a Ref.
struct Stick : Platform::Behaviour, Kestova::IMoveInput {
    Platform::Vector2 value{0.0f};
    Platform::Vector2 GetMoveValue() const override { return value; }
};

class CarWorld : public PlayerTest::PlayerWorld {
protected:
    std::shared_ptr<Kestova::CarVehicleData> car = std::make_shared<Kestova::CarVehicleData>();
    Platform::BoxCollider* bodyBox = nullptr;
    Kestova::CarVisualBehavior* model = nullptr;
    Stick* stick = nullptr;

    Kestova::PlayerController* SpawnCar(Vector3 position = Vector3(0.0f), std::vector<WheelSpec> wheels = FourWheels())
    {
        Platform::Prefab prefab{"Player", [&](Platform::GameObject& root) {
                                    root.SetLayer(10);
                                    root.transform().SetPosition(position);
                                    body = root.AddComponent<Platform::Rigidbody>();
                                    bodyBox = root.AddComponent<Platform::BoxCollider>();
                                    rig = root.AddComponent<Kestova::PlayerVisualRig>();
                                    player = root.AddComponent<Kestova::PlayerController>();
                                    player->defaultVehicle = car;
                                    player->bodyCollider = bodyBox;
                                    auto* anchor = Platform::GameObject::Create("Visual Anchor", &root.transform());
                                    rig->visualAnchor = &anchor->transform();
                                    Platform::GameObject* m = Platform::Instantiate(CarModelPrefab("Car Model", wheels), &anchor->transform());
                                    rig->defaultVisualRoot = &m->transform();
                                    model = m->GetComponent<Kestova::CarVisualBehavior>();
                                    player->characterVisual = &Platform::GameObject::Create("Rider", &root.transform())->transform();
                                }};
        Platform::Instantiate(prefab);
        stick = Platform::GameObject::Create("Stick")->AddComponent<Stick>();
        player->SetMoveInput(stick);
        return player;
    }

    Kestova::CarMovementBehavior* Car() const { return dynamic_cast<Kestova::CarMovementBehavior*>(player->ActiveBehavior()); }

    void Launch(Vector3 velocity, Vector3 position = Vector3(0.0f), Quaternion rotation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f))
    {
        player->ResetToStart(position, rotation);
        player->Launch(velocity);
    }

    // Launched far above everything with gravity off: only the car's own rules act.
    void LaunchInVoid(Vector3 velocity, Quaternion rotation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f))
    {
        Launch(velocity, {0.0f, 200.0f, 0.0f});
        body->SetUseGravity(false);
        if (rotation != Quaternion(1.0f, 0.0f, 0.0f, 0.0f))
            body->SetRotation(rotation);
    }

    // Live wheel colliders under the player.
    std::vector<Platform::WheelCollider*> WheelColliders() const
    {
        std::vector<Platform::WheelCollider*> result;
        for (auto* wheel : player->gameObject().GetComponentsInChildren<Platform::WheelCollider>(true))
            if (!wheel->IsDestroyRequested())
                result.push_back(wheel);
        return result;
    }

    // A 100 x 100 m flat terrain at y = 0 with two layers: the first paints z < 50, the second
    // z >= 50 (alpha map 2 x 2).
    Platform::Terrain* MakeTwoLayerTerrain(std::shared_ptr<Platform::TerrainLayer> nearLayer, std::shared_ptr<Platform::TerrainLayer> farLayer)
    {
        auto data = std::make_shared<Platform::TerrainData>("Two Layers");
        data->SetSize({100.0f, 10.0f, 100.0f});
        data->SetTerrainLayers({nearLayer, farLayer});
        data->SetAlphamapResolution(2);
        data->SetAlphamaps(0, 0, 2, 2, {1, 0, 1, 0, 0, 1, 0, 1});
        auto* object = Platform::GameObject::Create("Terrain");
        auto* terrain = object->AddComponent<Platform::Terrain>();
        terrain->SetTerrainData(data);
        return terrain;
    }
};

} // namespace CarTest
