#pragma once
// A running engine with a sound service, and a slingshot built the way a template builds it:
// a default visual with its band anchors 2 m apart and its poles, and a line renderer for the band.
#include <cmath>
#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "economy/upgrades/LauncherPowerUpgrade.h"
#include "economy/upgrades/UpgradesController.h"
#include "game/launch/RopePointBehavior.h"
#include "game/launch/SlingshotLauncher.h"
#include "game/launch/SlingshotVisualBehavior.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/math/Mathf.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/SoundService.h"

namespace LaunchTest {

// A slingshot look: anchors at (-1, 1, 0) and (1, 1, 0) of its root, poles below them.
inline void BuildSlingshotVisual(Platform::GameObject& root, float ropeWidth = 0.08f)
{
    auto* look = root.AddComponent<Kestova::SlingshotVisualBehavior>();
    auto make = [&](const char* name, Platform::Vector3 at) {
        Platform::GameObject* go = Platform::GameObject::Create(name, &root);
        go->transform().SetLocalPosition(at);
        return &go->transform();
    };
    look->leftRopeAnchor = make("LeftAnchor", {-1.0f, 1.0f, 0.0f});
    look->rightRopeAnchor = make("RightAnchor", {1.0f, 1.0f, 0.0f});
    look->leftPole = make("LeftPole", {-1.0f, 0.0f, 0.0f});
    look->rightPole = make("RightPole", {1.0f, 0.0f, 0.0f});
    look->ropeWidth = ropeWidth;
}

struct World : ::testing::Test {
    ~World() override { Kestova::Upgrades::UpgradesController::Clear(); }

    // withRope false: a slingshot without a line renderer.
    Kestova::SlingshotLauncher* MakeSlingshot(bool withRope = true)
    {
        Kestova::SlingshotLauncher* made = nullptr;
        const Platform::Prefab prefab{"Slingshot", [&](Platform::GameObject& root) {
            made = root.AddComponent<Kestova::SlingshotLauncher>();
            Platform::GameObject* visualRoot = Platform::GameObject::Create("Visual", &root);
            made->visualRoot = &visualRoot->transform();
            Platform::GameObject* look = Platform::GameObject::Create("DefaultVisual", visualRoot);
            BuildSlingshotVisual(*look);
            made->defaultVisual = look;
            if (withRope)
                made->rope = Platform::GameObject::Create("Rope", &root)->AddComponent<Platform::LineRenderer>();
        }};
        Platform::Instantiate(prefab);
        return made;
    }

    // A rope point 1 m behind the launcher's origin, facing forward.
    Kestova::RopePointBehavior* MakeRopePoint(int arcSegments = 10)
    {
        auto* point = Platform::GameObject::Create("RopePoint")->AddComponent<Kestova::RopePointBehavior>();
        point->arcSegments = arcSegments;
        point->transform().SetPosition({0.0f, 1.0f, -1.0f});
        return point;
    }

    // Registers a launcher power upgrade at `level` with the given stage bonuses.
    std::shared_ptr<Kestova::Upgrades::LauncherPowerUpgrade> RegisterPower(std::initializer_list<float> bonuses, int level)
    {
        auto upgrade = std::make_shared<Kestova::Upgrades::LauncherPowerUpgrade>();
        upgrade->upgradeType = Kestova::Upgrades::UpgradeType::LauncherPower;
        upgrade->upgradeId = "launcher_power";
        for (float bonus : bonuses) {
            Kestova::Upgrades::LauncherPowerStage stage;
            stage.bonusPercent = bonus;
            upgrade->upgrades.push_back(stage);
        }
        Kestova::Upgrades::UpgradesController::LoadUpgrades({upgrade});
        upgrade->SetUpgradeLevel(level);
        return upgrade;
    }

    // Frames as a window draws them: something asks what is drawn each frame, so the band is
    // stepped (headless, nothing looks and it is left alone).
    void Frames(int count, float dt = 1.0f / 60.0f)
    {
        for (int i = 0; i < count; ++i) {
            (void)Platform::RenderSystem::For(engine).Drawn();
            engine.Tick(dt);
        }
    }

    Platform::Engine engine;
    Platform::SoundService sound;
};

// Speed, elevation above the horizontal and yaw from +Z towards +X, in degrees.
struct Shot {
    float speed, elevation, yaw;
};
inline Shot Measure(Platform::Vector3 v)
{
    const float speed = glm::length(v);
    return {speed, std::asin(v.y / speed) * Platform::Mathf::Rad2Deg, std::atan2(v.x, v.z) * Platform::Mathf::Rad2Deg};
}

} // namespace LaunchTest
