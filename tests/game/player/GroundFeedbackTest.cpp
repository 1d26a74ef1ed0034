// Ground dust and the surface audio loop under the player: the surface picks the entry and the
// clip, the speed sets the rates and the volume, leaving the ground turns the dust off at once
// while the loop fades.
#include <gtest/gtest.h>

#include <memory>

#include "game/player/GroundDustBehavior.h"
#include "game/player/IVehicleHost.h"
#include "game/player/SurfaceAudioController.h"
#include "game/world/SurfaceDatabase.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/SoundService.h"

namespace {

using namespace Kestova;
using Platform::Vector3;

// The player as the ground feedback reads it.
struct FakeHost : IVehicleHost {
    // The defaults describe a launched player resting on the ground, so a test sets just what
    // differs from that.
    CharacterState state = CharacterState::Launched;
    bool grounded = true;
    float speed = 0.0f;
    Platform::Collider* ground = nullptr;
    // Must point at a real transform before a component is ticked, because BodyTransform()
    // dereferences it; the Ground constructor does this.
    Platform::Transform* body = nullptr;
    // Stays null and exists so GroundSurfaceMaterial() has an object to return by reference. The
    // surfaces in these tests therefore come from the material on the floor's collider.
    std::shared_ptr<Platform::PhysicsMaterial> noMaterial;

    Platform::Rigidbody* GetRigidbody() const override { return nullptr; }
    Platform::Transform& BodyTransform() const override { return *body; }
    Platform::BoxCollider* BodyCollider() const override { return nullptr; }
    float Speed() const override { return speed; }
    Vector3 PreStepVelocity() const override { return {}; }
    bool IsGrounded() const override { return grounded; }
    // Clearing `grounded` hides the floor as well, so a test lifts the player with one flag and
    // `ground` can stay set.
    Platform::Collider* GroundCollider() const override { return grounded ? ground : nullptr; }
    const std::shared_ptr<Platform::PhysicsMaterial>& GroundSurfaceMaterial() const override { return noMaterial; }
    Vector3 GroundPoint() const override { return {}; }
    Vector3 GroundNormal() const override { return {0, 1, 0}; }
    Platform::Vector2 MoveValue() const override { return {}; }
    Vector3 CourseForward() const override { return {0, 0, 1}; }
    float GetCourseAngle(Vector3) const override { return 0.0f; }
    float LimitTurn(Vector3, float turn) const override { return turn; }
    bool IsIronSkinActive() const override { return false; }
    bool IsEjected() const override { return false; }
    CharacterState State() const override { return state; }
    void FinishRun() override {}
    void Fail() override {}
    void Crash(Platform::Collider*) override {}
    PlayerVisualRig* VisualRig() const override { return nullptr; }
    VehicleVisualBehavior* ActiveVisual() const override { return nullptr; }
};

// Makes a prefab whose build step adds one particle system. The rate is captured by value because
// the step runs when the prefab is instantiated, long after this call has returned.
Platform::Prefab Effect(const char* name, float rate)
{
    return {name, [rate](Platform::GameObject& root) {
                auto* e = root.AddComponent<Platform::ParticleSystem>();
                e->emissionRate = rate;
                e->startSize = 0.5f;
            }};
}

// One player over one floor. The members are built before the constructor body runs, so the engine
// exists when the first game object is created, and being declared first it is destroyed after the
// members below it.
struct Ground : ::testing::Test {
    Ground()
    {
        // The pairs carry pointers to the members, so the loop fills snow, sand and grass
        // themselves. The mapping then shares those same material objects, which On() later puts
        // on the floor.
        for (auto [type, material] : {std::pair{SurfaceType::Snow, &snow}, std::pair{SurfaceType::Sand, &sand}, std::pair{SurfaceType::Grass, &grass}}) {
            *material = Platform::PhysicsMaterial::Make(SurfaceTypeName(type), 0.5f, 0.5f, 0.0f);
            database->materialMappings.push_back({*material, type});
        }
        // Grass is mapped to a surface type but gets no clip here. That makes it the case of a
        // known surface that has nothing to play.
        database->surfaceAudioClips = {{SurfaceType::Snow, "roll_snow"}, {SurfaceType::Sand, "roll_sand"}};
        player = Platform::GameObject::Create("Player");
        host.body = &player->transform();
        floor = Platform::GameObject::Create("Floor")->AddComponent<Platform::BoxCollider>();
        host.ground = floor;
    }
    void On(const std::shared_ptr<Platform::PhysicsMaterial>& material) { floor->SetSharedMaterial(material); }

    Platform::Engine engine;
    Platform::SoundService sound;
    std::shared_ptr<SurfaceDatabase> database = std::make_shared<SurfaceDatabase>();
    std::shared_ptr<Platform::PhysicsMaterial> snow, sand, grass;
    Platform::GameObject* player = nullptr;
    Platform::BoxCollider* floor = nullptr;
    FakeHost host;
};

TEST_F(Ground, DustFollowsSpeedAndSurfaceAndStopsOffTheGround)
{
    // Built inactive so the settings are in place when it wakes, as in a prefab.
    player->SetActive(false);
    auto* dust = player->AddComponent<GroundDustBehavior>();
    dust->surfaceDatabase = database;
    dust->dustPrefab = Effect("Dust", 80.0f);
    dust->size = 2.0f;
    SurfaceDust sandEntry;
    sandEntry.surfaceType = SurfaceType::Sand;
    sandEntry.color = {0.9f, 0.8f, 0.5f, 1.0f};
    // Scales the dust cloud alone: at full speed sand gives 80 * 0.5 = 40 dust, while its spray
    // still reaches its own full 30.
    sandEntry.amount = 0.5f;
    sandEntry.debrisPrefab = Effect("Sand Spray", 30.0f);
    SurfaceDust snowEntry;
    snowEntry.surfaceType = SurfaceType::Snow;
    snowEntry.debrisPrefab = Effect("Snow Spray", 40.0f);
    dust->surfaces = {sandEntry, snowEntry};
    player->SetActive(true);

    // Read before the first Tick: waking the component is enough to create the cloud, its rate
    // held at 0 while MaxRate() keeps the prefab's 80.
    Platform::ParticleSystem* cloud = dust->Dust();
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(&cloud->transform().parent()->gameObject(), player);
    EXPECT_EQ(dust->MaxRate(), 80.0f);
    EXPECT_EQ(cloud->emissionRate, 0.0f); // nothing until the player rolls
    // The prefab's start size 0.5 times the behaviour's size 2 gives 1.
    EXPECT_EQ(cloud->EffectiveStartSize(), 1.0f);
    EXPECT_EQ(cloud->shapeScale, Vector3(2.0f));
    // `surfaces` holds copies of the two entries, so the created sprays are found there and not in
    // sandEntry or snowEntry. The order is that of the assignment: sand first, then snow.
    Platform::ParticleSystem* sandSpray = dust->surfaces[0].debris;
    Platform::ParticleSystem* snowSpray = dust->surfaces[1].debris;
    ASSERT_TRUE(sandSpray && snowSpray);

    struct Case {
        const char* what;
        CharacterState state;
        bool grounded;
        float speed;
        std::shared_ptr<Platform::PhysicsMaterial> surface;
        float dustRate, sandRate, snowRate;
    };
    // The speed share is speed / 45, capped at 1. At 22.5 m/s on snow it is 0.5, so dust is 80 *
    // 0.5 = 40 and the spray 40 * 0.5 = 20. At 0.9 m/s the formula would give 1.6 dust, but the
    // minimum speed cuts it to 0.
    const Case cases[] = {
        {"45 m/s on sand (amount 0.5)", CharacterState::Launched, true, 45.0f, sand, 40.0f, 30.0f, 0.0f},
        {"faster than full speed", CharacterState::Launched, true, 90.0f, sand, 40.0f, 30.0f, 0.0f},
        {"22.5 m/s on snow", CharacterState::Launched, true, 22.5f, snow, 40.0f, 0.0f, 20.0f},
        {"in the air", CharacterState::Launched, false, 45.0f, snow, 0.0f, 0.0f, 0.0f},
        {"below the minimum speed", CharacterState::Launched, true, 0.9f, snow, 0.0f, 0.0f, 0.0f},
        {"finished", CharacterState::Finished, true, 45.0f, snow, 0.0f, 0.0f, 0.0f},
        {"grass has no dust entry", CharacterState::Launched, true, 45.0f, grass, 0.0f, 0.0f, 0.0f},
    };
    // The cases run on one component in this order, so they also check that an effect is switched
    // off again: going from sand to snow must bring the sand spray from 30 back to 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.state = c.state;
        host.grounded = c.grounded;
        host.speed = c.speed;
        On(c.surface);
        dust->Tick(host);
        EXPECT_NEAR(cloud->emissionRate, c.dustRate, 1e-4f);
        EXPECT_NEAR(sandSpray->emissionRate, c.sandRate, 1e-4f);
        EXPECT_NEAR(snowSpray->emissionRate, c.snowRate, 1e-4f);
    }
    // The colour is the last surface's until another entry is used.
    EXPECT_EQ(cloud->startColor, (Platform::Color{1, 1, 1, 1}));
    // The table ended on snow and grass with the cloud still white, so one tick on sand is needed
    // to see the colour change.
    host.state = CharacterState::Launched;
    host.grounded = true;
    On(sand);
    dust->Tick(host);
    EXPECT_EQ(cloud->startColor, sandEntry.color);
    // Leaving the ground stops the emission but must not recolour the cloud, since no new entry is
    // chosen in the air.
    host.grounded = false;
    dust->Tick(host);
    EXPECT_EQ(cloud->startColor, sandEntry.color);
}

TEST_F(Ground, WithoutADustTemplateNothingIsMade)
{
    // Added to an active player with neither prefab nor database set, so both waking and ticking
    // have to cope with the missing settings.
    auto* dust = player->AddComponent<GroundDustBehavior>();
    host.speed = 30.0f;
    On(sand);
    dust->Tick(host);
    EXPECT_EQ(dust->Dust(), nullptr);
    EXPECT_EQ(player->transform().childCount(), 0);
}

TEST_F(Ground, TheLoopSwapsClipsWithoutResettingItsVolumeAndFadesOut)
{
    auto* audio = player->AddComponent<SurfaceAudioController>();
    audio->surfaceDatabase = database;
    audio->maxPitch = 1.2f;
    const float dt = 0.1f;
    host.speed = 25.0f; // full volume
    On(snow);
    for (int i = 0; i < 2; ++i)
        audio->Tick(host, dt); // 4 per second: 0.8 after 0.2 s
    ASSERT_EQ(audio->ActiveLoop().Clip(), "roll_snow");
    EXPECT_NEAR(audio->Volume(), 0.8f, 1e-5f);
    EXPECT_NEAR(audio->ActiveLoop().Pitch(), 1.2f, 1e-5f);
    EXPECT_TRUE(audio->ActiveLoop().IsPlaced());

    // Snow to sand: the clip changes at once and the new loop plays at the volume reached.
    On(sand);
    // Moved before the tick that swaps the clip, so the position check below shows the new loop
    // placed where the player is now and not where the snow loop began.
    player->transform().SetPosition({0, 0, 5});
    audio->Tick(host, dt);
    // Exactly one loop: the snow loop has to be gone in the same tick that starts the sand loop.
    ASSERT_EQ(sound.PlayingLoops().size(), 1u);
    EXPECT_EQ(sound.PlayingLoops()[0].clip, "roll_sand");
    // 0.8 + 4 * 0.1 would be 1.2, so the volume is capped at 1. A swap that restarted from 0 would
    // show 0.4 here.
    EXPECT_NEAR(audio->Volume(), 1.0f, 1e-5f);
    EXPECT_NEAR(sound.PlayingLoops()[0].volume, 1.0f, 1e-5f);
    EXPECT_EQ(sound.PlayingLoops()[0].position, Vector3(0, 0, 5));

    // In the air it fades at 1 per second, the clip kept.
    host.grounded = false;
    for (int i = 0; i < 3; ++i)
        audio->Tick(host, dt);
    EXPECT_NEAR(audio->Volume(), 0.7f, 1e-5f);
    EXPECT_EQ(audio->ActiveLoop().Clip(), "roll_sand");

    // Finished, resting on the ground: 4 per second, then the loop stops.
    host.grounded = true;
    host.state = CharacterState::Finished;
    // 0.7 - 0.4 = 0.3 after this tick. The next one would go to -0.1 and is clamped, which is why
    // the check after it can ask for exactly 0.
    audio->Tick(host, dt);
    EXPECT_NEAR(audio->Volume(), 0.3f, 1e-5f);
    audio->Tick(host, dt);
    EXPECT_EQ(audio->Volume(), 0.0f);
    EXPECT_TRUE(sound.PlayingLoops().empty());

    // Grass has no clip: nothing plays and the volume stays 0.
    host.state = CharacterState::Launched;
    On(grass);
    audio->Tick(host, dt);
    EXPECT_TRUE(sound.PlayingLoops().empty());
    EXPECT_EQ(audio->Volume(), 0.0f);

    // Disabling stops a playing loop.
    On(snow);
    audio->Tick(host, dt);
    ASSERT_EQ(sound.PlayingLoops().size(), 1u);
    // One tick on snow has brought the volume up to 0.4. Disabling has to stop the loop and clear
    // the volume at once, with no further tick to fade it.
    audio->SetEnabled(false);
    EXPECT_TRUE(sound.PlayingLoops().empty());
    EXPECT_EQ(audio->Volume(), 0.0f);
}

TEST_F(Ground, WithoutADatabaseTheAudioDoesNothing)
{
    // Speed and ground would give full volume here, so the missing database is what keeps the
    // sound off. The played count also rules out a loop that started and stopped within the tick.
    auto* audio = player->AddComponent<SurfaceAudioController>();
    host.speed = 25.0f;
    On(snow);
    audio->Tick(host, 0.1f);
    EXPECT_TRUE(sound.PlayingLoops().empty());
    EXPECT_EQ(sound.PlayedCount(), 0u);
}

} // namespace
