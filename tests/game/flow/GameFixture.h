/*
 * Builds the world that the flow tests run in, from options down to input. MakeContent turns the
 * options into data, InstallScenes registers builders that run when a scene loads, and LoadGame
 * starts the game scene; Boot does these in order. Tests then act through page events or injected
 * pointer input and read results from the recording pages and HUD. Several services keep static
 * state beyond a scene, so the fixture's destructor has to reset them for the next test.
 */
#pragma once
// The game scene in small: a "Game" scene with the camera rig, speed feedback, a UI root with fake
// pages implementing the page interfaces, an input canvas with the drag and timing aim inputs and
// the steering stick, a HUD and the game controller; and level scenes with a flat ground, a level
// scene controller and start/finish points. The player is a capsule on a tiny vehicle that brakes
// on the ground, so a launched run comes to rest after a few dozen metres.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "FlowProcess.h"
#include "economy/CurrencyController.h"
#include "economy/upgrades/IncomeMultiplierUpgrade.h"
#include "economy/upgrades/UpgradesController.h"
#include "game/flow/CameraController.h"
#include "game/flow/Character.h"
#include "game/flow/FinishPoint.h"
#include "game/flow/GameController.h"
#include "game/flow/GameData.h"
#include "game/flow/GamePages.h"
#include "game/flow/LevelSceneController.h"
#include "game/flow/LevelSetup.h"
#include "game/flow/LevelsDatabase.h"
#include "game/flow/SpeedFeedbackController.h"
#include "game/flow/SpeedFovExtension.h"
#include "game/flow/StartPoint.h"
#include "game/launch/AimDragInput.h"
#include "game/launch/RopePointBehavior.h"
#include "game/launch/SlingshotLauncher.h"
#include "game/launch/SlingshotVisualBehavior.h"
#include "game/launch/TimingAimInput.h"
#include "game/launch/TimingLauncher.h"
#include "game/launch/TouchMoveInput.h"
#include "game/player/MovementBehavior.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerVisualRig.h"
#include "game/player/VehicleData.h"
#include "game/player/VehicleVisualBehavior.h"
#include "game/world/Flag.h"
#include "game/world/RecordWall.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/Composer.h"
#include "platform/camera/ThirdPersonFollow.h"
#include "platform/camera/Transposer.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/services/Advertising.h"
#include "platform/services/TestAdvertisingProvider.h"
#include "ui/UIController.h"
#include "ui/UIPage.h"
#include "ui/pages/UILevelComplete.h"
#include "ui/pages/UIRunResult.h"
#include "ui/pages/UIStartScreen.h"

namespace GameTest {

using Platform::GameObject;
using Platform::Vector2;
using Platform::Vector3;

// ---- fake pages ----

class FakePage : public Kestova::UIPage {
public:
    void Init() override {}
    // Reports opened at once, with no fade. Pages built on this class therefore count as shown in
    // the same call that shows them.
    void OnShow() override { NotifyOpened(); }
    void OnHide() override { NotifyClosed(); }
};

// The real start screen and result pages, recording what the controller gave them; the game's
// rules (crediting, doubling) stay in the controller.
class StartScreen : public Kestova::UIStartScreen {
public:
    // Counts calls instead of storing a flag, so a test can tell one reset from several.
    int gemOfferResets = 0;
    std::vector<int> clouds;
    void ResetUpgradeGemOffers() override
    {
        ++gemOfferResets;
        UIStartScreen::ResetUpgradeGemOffers();
    }
    // Notes the reward and then lets the real page act, so the recording does not replace its
    // behaviour.
    void PlayCoinsCloud(int reward) override
    {
        clouds.push_back(reward);
        UIStartScreen::PlayCoinsCloud(reward);
    }
};

class LaunchPage : public FakePage, public Kestova::ILaunchPage {
public:
    // Full histories and not just the last value: {false} proves a single call, and the pulls can
    // be checked for a steady rise.
    std::vector<bool> indicator, chrome;
    std::vector<float> pulls;
    void SetPullIndicatorActive(bool active) override { indicator.push_back(active); }
    void SetPull(float tension) override { pulls.push_back(tension); }
    void SetChromeVisible(bool visible) override { chrome.push_back(visible); }
};

// Nothing to record here; tests use it to raise the restart event and to ask whether it is
// displayed.
class GamePage : public FakePage, public Kestova::IGamePage {};

class RunResultPage : public Kestova::UIRunResult {
public:
    int results = 0;
    // -1 cannot be a real distance, so it shows that no result has been delivered yet.
    float distance = -1.0f;
    void SetResult(float d, int r) override
    {
        ++results;
        distance = d;
        // The real page still needs the values, since its Reward() and the doubling shown on it
        // are tested too.
        UIRunResult::SetResult(d, r);
    }
};

class LevelCompletePage : public Kestova::UILevelComplete {
public:
    int results = 0;
    // The -1 values mark a result that has not arrived, as on the run result page.
    float distance = -1.0f, time = -1.0f, topSpeed = -1.0f;
    int coins = -1;
    void SetResult(float d, float t, float s, int c, int r) override
    {
        ++results;
        // The comma operators make this one statement of four assignments, done left to right. The
        // reward is not stored, because the real page reports it through Reward().
        distance = d, time = t, topSpeed = s, coins = c;
        UILevelComplete::SetResult(d, t, s, c, r);
    }
};

class ProgressionPage : public FakePage, public Kestova::IProgressionPage {
public:
    int currentLevel = -1;
    int unlocks = 0;
    void SetCurrentLevel(int index) override { currentLevel = index; }
    // Unlike the other fakes this page shows itself, because the controller asks for the unlock
    // and not for the page. Without the ShowPage call the unlock would be counted but not be on
    // display.
    void ShowUnlock() override
    {
        ++unlocks;
        Kestova::UIController::ShowPage(this);
    }
};

struct Hud : Platform::Behaviour, Kestova::IRunHud {
    // Starts at -1 so that an expected 0 on the start screen proves that the controller wrote it.
    float speed = -1.0f, distance = -1.0f, progress = -1.0f, record = -1.0f;
    int fuelCalls = 0;
    void SetSpeed(float v) override { speed = v; }
    void SetDistance(float v) override { distance = v; }
    void SetProgress(float v) override { progress = v; }
    // Counts the call and does not keep the pointer, which would outlive the behaviour if the
    // vehicle changed.
    void SetFuel(Kestova::MovementBehavior*) override { ++fuelCalls; }
    void SetRecord(float v) override { record = v; }
};

// ---- the test vehicle: brakes at `deceleration` while grounded ----

class BrakeBehavior : public Kestova::MovementBehavior {
public:
    // In the initialiser the name outside the brackets is the member and the one inside is the
    // parameter.
    explicit BrakeBehavior(float deceleration) : deceleration(deceleration) {}
    float deceleration;
    // Slows the horizontal motion by a fixed amount per physics step and leaves the vertical part
    // alone. This is what makes a run end by itself, which the tests wait for.
    void TickMovement(Kestova::IVehicleHost& player) override
    {
        // No braking in the air, so the flight depends on the launch and on gravity alone.
        if (!player.IsGrounded())
            return;
        Platform::Rigidbody* body = player.GetRigidbody();
        Vector3 v = body->velocity();
        Vector3 flat{v.x, 0.0f, v.z};
        const float speed = glm::length(flat);
        // At 6 m/s^2 a step of 0.02 s, for example, takes off 0.12 m/s. The lower bound of 0 stops
        // the last step from turning the motion backwards.
        const float slower = std::max(0.0f, speed - deceleration * Platform::Time::fixedDeltaTime());
        // Scaling keeps the direction. The test for speed avoids dividing 0 by 0 at rest, which
        // would put NaN into the body's velocity.
        if (speed > 0.0f)
            flat *= slower / speed;
        body->SetVelocity({flat.x, v.y, flat.z});
    }
};

class BrakeVehicle : public Kestova::VehicleData {
public:
    // Sets how far a run rolls: from 12 m/s the vehicle needs 2 s and 12 m to stop.
    float deceleration = 6.0f; // m/s^2
    std::unique_ptr<Kestova::MovementBehavior> CreateBehavior() const override
    {
        // A new behaviour per call, holding its own copy of the value. Changing the vehicle later
        // affects only behaviours created after that.
        return std::make_unique<BrakeBehavior>(deceleration);
    }
};

// ---- templates ----

inline Platform::Prefab PlayerPrefab(std::shared_ptr<Kestova::VehicleData> vehicle)
{
    // The vehicle is captured as a shared pointer by value, so it lives as long as the prefab and
    // can be used for each player built from it.
    return {"Player", [vehicle](GameObject& root) {
                root.SetLayer(10);
                root.AddComponent<Platform::Rigidbody>();
                auto* capsule = root.AddComponent<Platform::CapsuleCollider>();
                capsule->SetRadius(0.4f);
                capsule->SetHeight(1.0f);
                capsule->SetCenter({0.0f, 0.5f, 0.0f});
                auto* player = root.AddComponent<Kestova::PlayerController>();
                auto* rig = root.AddComponent<Kestova::PlayerVisualRig>();
                player->defaultVehicle = vehicle;
                // The hierarchy is root, anchor, model and mesh. The rig is given the anchor and
                // the model separately, so the model can be handled without touching the anchor.
                GameObject* anchor = GameObject::Create("Visual Anchor", &root.transform());
                anchor->SetLayer(10);
                rig->visualAnchor = &anchor->transform();
                GameObject* model = GameObject::Create("Default Model", anchor);
                model->AddComponent<Kestova::VehicleVisualBehavior>();
                GameObject* mesh = GameObject::Create("Mesh", model);
                mesh->AddComponent<Platform::MeshFilter>()->sharedMesh =
                    Platform::MeshBuilder::Box({1.0f, 1.0f, 2.0f}, {0.0f, 0.5f, 0.0f});
                mesh->AddComponent<Platform::MeshRenderer>();
                rig->defaultVisualRoot = &model->transform();
                player->characterVisual = &GameObject::Create("Rider", &root.transform())->transform();
                GameObject* rope = GameObject::Create("Rope Point", &root.transform());
                // Negative z is behind the player, as the course runs towards positive z.
                rope->transform().SetLocalPosition({0.0f, 0.5f, -0.6f});
                rig->ropePoint = rope->AddComponent<Kestova::RopePointBehavior>();
            }};
}

inline Platform::Prefab SlingshotPrefab()
{
    return {"Slingshot", [](GameObject& root) {
                auto* slingshot = root.AddComponent<Kestova::SlingshotLauncher>();
                GameObject* visualRoot = GameObject::Create("Visual", &root);
                slingshot->visualRoot = &visualRoot->transform();
                GameObject* look = GameObject::Create("Default Visual", visualRoot);
                auto* visual = look->AddComponent<Kestova::SlingshotVisualBehavior>();
                // Makes a child of the visual at a local position and returns its transform.
                // Capturing by reference is fine because the lambda is used only while the prefab
                // is being built.
                auto make = [&](const char* name, Vector3 at) {
                    GameObject* go = GameObject::Create(name, look);
                    go->transform().SetLocalPosition(at);
                    return &go->transform();
                };
                // Anchors and poles stand 1 m to either side of the middle, with the rope ends 1 m
                // up. The symmetry fits the tests, which expect no sideways speed from a straight
                // pull.
                visual->leftRopeAnchor = make("Left Anchor", {-1.0f, 1.0f, 0.0f});
                visual->rightRopeAnchor = make("Right Anchor", {1.0f, 1.0f, 0.0f});
                visual->leftPole = make("Left Pole", {-1.0f, 0.0f, 0.0f});
                visual->rightPole = make("Right Pole", {1.0f, 0.0f, 0.0f});
                slingshot->defaultVisual = look;
                // The rope is a child of the root and not of the default visual, so it does not
                // depend on that visual being active.
                slingshot->rope = GameObject::Create("Rope", &root)->AddComponent<Platform::LineRenderer>();
            }};
}

inline Platform::Prefab TimingLauncherPrefab()
{
    // A launcher without any visual parts; the tests use it for the case in which no sling has to
    // be drawn.
    return {"Timing Launcher", [](GameObject& root) { root.AddComponent<Kestova::TimingLauncher>(); }};
}

inline Platform::Prefab FlagPrefab()
{
    return {"Flag", [](GameObject& root) {
                auto* flag = root.AddComponent<Kestova::Flag>();
                // The model is a separate child, while the tests watch the active state of the
                // flag's own object.
                flag->model = &GameObject::Create("Model", &root)->transform();
            }};
}

inline Platform::Prefab RecordWallPrefab()
{
    return {"Record Wall", [](GameObject& root) { root.AddComponent<Kestova::RecordWall>(); }};
}

// ---- the fixture ----

struct GameOptions {
    // The input type, the launcher choice, the animation flag and the level count go into content,
    // so a change needs MakeContent. The others are read when scenes are installed or built and
    // take effect at the next load.
    Kestova::AimInputType aim = Kestova::AimInputType::Drag;
    bool timingLauncher = false;     // else a slingshot
    bool playLaunchAnimation = true;
    // Passed on without a range check, so tests can hand the controller values such as -1 or 7.
    int levelIndex = 0;
    // Used for the database and again for the build list. If it changes, both have to be rebuilt
    // or a level will name a scene that is not there.
    int levelCount = 2;
    // When false, the data object is still made but its Init is not called.
    bool withGameData = true;
    bool withDatabase = true;
    bool withAimInputs = true;
    bool withPages = true;
    // Must stay below the end of the ground, which reaches z 590 with the default length.
    float finishZ = 150.0f; // m along the course
    float groundLength = 600.0f; // m of ground from z -10
};

class GameWorld : public ::testing::Test {
protected:
    static constexpr Vector2 DragPress{540.0f, 960.0f}; // px, the middle of the 1080 x 1920 screen

    // The scene builders it holds capture the fixture, so the process has to be shut down before
    // the other members go. The destructor does that first.
    FlowTest::Process process;
    GameOptions options;
    Platform::LogCapture log;

    std::shared_ptr<Kestova::GameData> gameData;
    std::shared_ptr<Kestova::LevelsDatabase> database;
    // Created with the fixture and not by MakeContent, so a test can change its braking before any
    // content exists, and new content goes on using the same vehicle.
    std::shared_ptr<BrakeVehicle> vehicle = std::make_shared<BrakeVehicle>();
    // Kept here so that a test can set the income stage directly; it is the same object that the
    // character holds.
    std::shared_ptr<Kestova::Upgrades::IncomeMultiplierUpgrade> income;

    ~GameWorld() override
    {
        // Shut down first, while the statics cleared below are still in place for scene objects
        // that use them as they are destroyed.
        process.Shutdown();
        // Provider, upgrades, game data and view offset are static. Left as they are, they would
        // leak into the next test, such as an ad network into one that expects none.
        Platform::Advertising::SetProvider(nullptr);
        Kestova::Upgrades::UpgradesController::Clear();
        Kestova::GameData::Data = nullptr;
        Kestova::SpeedFovExtension::SetOffset(0.0f);
    }

    // Content as the loaders would make it; call after changing `options`.
    void MakeContent()
    {
        auto setup = std::make_shared<Kestova::LevelSetup>();
        // The name turns up in the controller's error messages, and one test compares the whole
        // text.
        setup->name = options.timingLauncher ? "TimingSetup" : "SlingshotSetup";
        setup->launcherPrefab = options.timingLauncher ? TimingLauncherPrefab() : SlingshotPrefab();
        setup->aimInputType = options.aim;
        setup->playLaunchAnimation = options.playLaunchAnimation;
        setup->flagPrefab = FlagPrefab();
        setup->recordWallPrefab = RecordWallPrefab();

        gameData = std::make_shared<Kestova::GameData>();
        // One coin per metre, so with the income upgrade at stage 0 the reward is simply the
        // rounded distance.
        gameData->moneyPerDistance = 1.0f;
        gameData->defaultLevelSetup = setup;

        income = std::make_shared<Kestova::Upgrades::IncomeMultiplierUpgrade>();
        income->upgradeType = Kestova::Upgrades::UpgradeType::IncomeMultiplier;
        income->upgradeId = "income_test";
        // Stages 0, 1 and 2, that is a multiplier of 1 + 0.25 x stage: stage 2 gives 1.5.
        for (float bonus : {0.0f, 25.0f, 50.0f}) {
            Kestova::Upgrades::IncomeMultiplierStage stage;
            stage.bonusPercent = bonus;
            income->upgrades.push_back(stage);
        }
        // One character serves all levels, so an upgrade that a test puts on the first level's
        // character applies to the rest as well.
        auto character = std::make_shared<Kestova::Character>();
        character->title = "Test Car";
        character->prefab = PlayerPrefab(vehicle);
        character->incomeMultiplierUpgrade = income;

        database = std::make_shared<Kestova::LevelsDatabase>();
        for (int i = 0; i < options.levelCount; ++i) {
            auto level = std::make_shared<Kestova::Level>();
            // Ids count from 1 and indices from 0: index 1 is "level_2".
            level->id = "level_" + std::to_string(i + 1);
            level->scene.name = LevelSceneName(i);
            level->character = character;
            // The first level has no music of its own and later ones do, so the music can show
            // that the second level was really loaded.
            level->music = i == 0 ? "" : "level_two_theme";
            database->levels.push_back(level);
        }
    }

    // The single source of scene names. The database and the build list both use it and have to
    // agree, or the level could not be loaded.
    static std::string LevelSceneName(int i) { return "Level_" + std::to_string(i + 1); }

    // Boots a process and loads the game scene until the first attempt is prepared.
    void Boot(bool withOverlay = true)
    {
        // Content made or altered by the test beforehand is kept. The other side of this is that
        // options changed after the first content are ignored until MakeContent is called again.
        if (!database)
            MakeContent();
        // The process comes first, because InstallScenes needs its engine for the build list.
        process.Boot(true, withOverlay);
        InstallScenes();
        LoadGame();
    }

    void InstallScenes()
    {
        // Called on each install, so the static game data is set again when a test has cleared it
        // or restarted the process.
        if (options.withGameData)
            gameData->Init();
        // The lambda runs when the scene loads and not here. It captures the fixture itself, so it
        // sees the options as they are at that moment, and a reload builds the scene anew.
        std::vector<Platform::SceneDefinition> scenes{{"Game", [this](Platform::Scene&) { BuildGame(); }}};
        for (int i = 0; i < options.levelCount; ++i)
            scenes.push_back({LevelSceneName(i), [this](Platform::Scene&) { BuildLevel(); }});
        process.engine->Scenes().SetBuildList(std::move(scenes));
    }

    void LoadGame()
    {
        // Set before loading, so the canvases are laid out for the screen on which the pointer
        // positions are given.
        Platform::Screen::SetResolution(1080, 1920);
        process.engine->Scenes().LoadScene("Game");
        // Ten frames give the controller time to load the level scene and prepare the first
        // attempt. Tests rely on this, as they check the start screen directly after Boot.
        Frames(10);
    }

    void BuildLevel()
    {
        GameObject* ground = GameObject::Create("Ground");
        // The box is 1 m high and centred at -0.5, so its top is at y 0. With 600 m of length the
        // centre is at z -10 + 300 = 290 and the ground runs from -10 to 590.
        ground->transform().SetPosition({0.0f, -0.5f, -10.0f + options.groundLength * 0.5f});
        ground->AddComponent<Platform::BoxCollider>()->SetSize({60.0f, 1.0f, options.groundLength});
        GameObject* root = GameObject::Create("Level");
        auto* controller = root->AddComponent<Kestova::LevelSceneController>();
        // Left at the origin, so the launcher is expected at z 0 and the level length equals
        // finishZ.
        GameObject* start = GameObject::Create("Start", root);
        start->AddComponent<Kestova::StartPoint>();
        GameObject* finish = GameObject::Create("Finish", root);
        finish->transform().SetPosition({0.0f, 0.0f, options.finishZ});
        finish->AddComponent<Kestova::FinishPoint>();
        // Has to come last, as it collects the start and finish points that must exist by then.
        controller->OnSceneSaving(); // the level builder bakes start, finish and chunks
    }

    Platform::VirtualCamera* MakeVirtualCamera(const char* name, GameObject* parent, bool follow)
    {
        auto* vcam = GameObject::Create(name, parent)->AddComponent<Platform::VirtualCamera>();
        // The following rig suits the run and also carries the speed-dependent view. The fixed
        // kind is used for the aim, start and upgrade cameras, which therefore get no speed
        // offset.
        if (follow) {
            vcam->SetBody<Platform::ThirdPersonFollow>();
            vcam->gameObject().AddComponent<Kestova::SpeedFovExtension>();
        } else {
            vcam->SetBody<Platform::Transposer>();
            vcam->SetAim<Platform::Composer>();
        }
        return vcam;
    }

    template <class T>
    T* AddPage(Platform::RectTransform* root, const char* name)
    {
        Platform::RectTransform* page = Platform::RectTransform::Create(name, root);
        // Stretched over the whole parent, so pages overlap and the controller decides which of
        // them is displayed.
        page->Stretch();
        page->gameObject().AddComponent<Platform::Canvas>();
        return page->gameObject().AddComponent<T>();
    }

    // Creates the scene from the camera to the controller. The controller is last because it is
    // handed pointers to the HUD, the inputs and the container made before it.
    void BuildGame()
    {
        GameObject* cameraObject = GameObject::Create("Main Camera");
        // The tag is how the main camera is looked up by code that holds no pointer to it.
        cameraObject->SetTag(Platform::Camera::MainCameraTag);
        cameraObject->AddComponent<Platform::Camera>();
        cameraObject->AddComponent<Platform::CameraBrain>();

        GameObject* rig = GameObject::Create("Cameras");
        auto* cameras = rig->AddComponent<Kestova::CameraController>();
        cameras->aimCamera = MakeVirtualCamera("Aim Camera", rig, false);
        cameras->runCamera = MakeVirtualCamera("Run Camera", rig, true);
        cameras->upgradeFocusCamera = MakeVirtualCamera("Upgrade Camera", rig, false);
        cameras->startCamera = MakeVirtualCamera("Start Camera", rig, false);
        GameObject::Create("Speed Feedback")->AddComponent<Kestova::SpeedFeedbackController>();

        Platform::RectTransform* ui = Platform::RectTransform::Create("UI");
        ui->gameObject().AddComponent<Platform::Canvas>();
        auto* uiController = ui->gameObject().AddComponent<Kestova::UIController>();
        // Without pages the UI controller still exists, so the game controller gets a valid
        // pointer but finds no page to show.
        if (options.withPages) {
            AddPage<StartScreen>(ui, "Start Screen");
            AddPage<LaunchPage>(ui, "Launch");
            AddPage<GamePage>(ui, "Game");
            AddPage<RunResultPage>(ui, "Run Result");
            AddPage<LevelCompletePage>(ui, "Level Complete");
            AddPage<ProgressionPage>(ui, "Progression");
        }

        Platform::RectTransform* input = Platform::RectTransform::Create("Input");
        input->gameObject().AddComponent<Platform::Canvas>();
        input->gameObject().AddComponent<Platform::EventSystem>();
        auto area = [&](const char* name) {
            Platform::RectTransform* rt = Platform::RectTransform::Create(name, input);
            rt->Stretch();
            // The image gives the area something for pointer events to hit.
            rt->gameObject().AddComponent<Platform::Image>();
            return &rt->gameObject();
        };
        // Both areas cover the full screen, so they work together only because the controller
        // deactivates the one not chosen. Drag is created first, and a test relies on that order.
        auto* drag = area("Drag Aim")->AddComponent<Kestova::AimDragInput>();
        auto* timing = area("Timing Aim")->AddComponent<Kestova::TimingAimInput>();
        // The steering stick sits in a corner strip, away from the aim presses.
        Platform::RectTransform* stick = Platform::RectTransform::Create("Steering", input);
        stick->SetAnchors({0.0f, 0.0f}, {0.2f, 0.05f});
        // A size delta of zero makes the rectangle match its anchors exactly: 20 % by 5 % of the
        // screen, or 216 x 96 px. A press at the centre and a pull of 240 px stay well clear of
        // it.
        stick->SetSizeDelta({0.0f, 0.0f});
        stick->gameObject().AddComponent<Platform::Image>();
        Platform::RectTransform* background = Platform::RectTransform::Create("Background", stick);
        Platform::RectTransform* handle = Platform::RectTransform::Create("Handle", background);
        auto* move = stick->gameObject().AddComponent<Kestova::TouchMoveInput>();
        move->background = background;
        move->handle = handle;

        Hud* hud = GameObject::Create("HUD")->AddComponent<Hud>();
        GameObject* container = GameObject::Create("Characters");

        auto* game = GameObject::Create("Game Controller")->AddComponent<Kestova::GameController>();
        // If left out, the pointer stays empty and the controller reports that the database is not
        // assigned.
        if (options.withDatabase)
            game->levelsDatabase = database;
        game->levelIndex = options.levelIndex;
        game->uiController = uiController;
        if (options.withAimInputs)
            game->aimInputs = {drag, timing};
        game->characterContainer = &container->transform();
        game->moveInput = move;
        game->runHud = hud;
    }

    // ---- access ----

    Kestova::GameController* Game() const { return Kestova::GameController::Instance(); }
    // Null while there is no controller or it has no character. Callers that may run in that state
    // have to check.
    Kestova::PlayerController* Player() const { return Game() ? Game()->Character() : nullptr; }
    // Includes inactive objects, so hidden pages are found and their recorded values can be read.
    template <class T> T* Page() const { return Platform::FindObjectOfType<T>(true); }
    Hud* HudView() const { return Platform::FindObjectOfType<Hud>(); }
    Kestova::TouchMoveInput* Stick() const { return Platform::FindObjectOfType<Kestova::TouchMoveInput>(true); }
    Kestova::CameraController* Cameras() const { return Kestova::CameraController::Instance(); }
    Platform::EventSystem* Events() const { return Platform::FindObjectOfType<Platform::EventSystem>(); }
    // Uses the player unchecked, so it may be called only once a character exists.
    Kestova::CharacterState State() const { return Player()->State(); }
    int Coins() const { return Kestova::CurrencyController::Get(Kestova::CurrencyType::Coins); }
    // A page that is missing counts as not shown, so this also works in a scene built without
    // pages.
    template <class T> bool Shown() const { return Page<T>() && Page<T>()->IsPageDisplayed(); }

    void Frames(int count) { process.Frames(count); }
    // Converts at 60 frames per second and rounds to the nearest frame: 0.25 s gives 15.5, cut to
    // 15. Without the added half a product just under a whole number would lose a frame.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // Frames until the condition holds; false after `limit` seconds.
    bool RunUntil(const std::function<bool()>& done, float limit = 30.0f)
    {
        // The condition is tested before each frame, so nothing is stepped if it already holds.
        // The default limit is 1800 frames, and the return below tests once more after the last of
        // them.
        for (int i = 0; i < static_cast<int>(limit * 60.0f); ++i) {
            if (done())
                return true;
            Frames(1);
        }
        return done();
    }

    // ---- input ----

    void TapToStart() { Page<StartScreen>()->OnTapToStart.Invoke(); }
    // An ad network whose rewarded video plays for `seconds` and interstitials never show.
    Platform::TestAdvertisingProvider& InstallAds(float seconds = 0.2f)
    {
        // The local pointer ends with this function. The returned reference stays valid because
        // the advertising service holds the provider, until another one is set or the fixture is
        // destroyed.
        auto provider = std::make_shared<Platform::TestAdvertisingProvider>();
        provider->settings.rewardedSeconds = seconds;
        provider->settings.interstitialShown = false;
        Platform::Advertising::SetProvider(provider);
        return *provider;
    }
    void PointerDown(Vector2 p)
    {
        Events()->InjectPointerDown(0, p);
        // Handles the injected event at once, so a test can check the outcome without stepping a
        // frame.
        Events()->ProcessInput();
    }
    void PointerMove(Vector2 p)
    {
        // The same pointer id 0 is used for down, move and up, which joins them into one gesture.
        Events()->InjectPointerMove(0, p);
        Events()->ProcessInput();
    }
    void PointerUp(Vector2 p)
    {
        Events()->InjectPointerUp(0, p);
        Events()->ProcessInput();
    }
    // A finger pulls the drag input down by `pull` px (300 px is full tension) and lets go.
    void DragAndRelease(float pull)
    {
        PointerDown(DragPress);
        Frames(1);
        // Halfway first and then the full pull, with a frame between, so the input sees a moving
        // finger. A pull of 240 px passes through 120; y grows upwards, hence the minus sign.
        PointerMove(DragPress + Vector2(0.0f, -pull * 0.5f));
        Frames(1);
        PointerMove(DragPress + Vector2(0.0f, -pull));
        Frames(1);
        // Released where the last move ended, so the launch uses the full pull: 240 / 300 = 0.8
        // tension.
        PointerUp(DragPress + Vector2(0.0f, -pull));
    }
    // From the start screen to a launched run.
    void LaunchRun(float pull = 240.0f)
    {
        // Needs a start screen on display and the drag input in use. On return the player has been
        // launched but no further frame has passed, so callers step frames or use RunUntil.
        TapToStart();
        Frames(1);
        DragAndRelease(pull);
    }
};

} // namespace GameTest
