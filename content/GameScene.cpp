#include "content/GameScene.h"

#include "content/GameContent.h"
#include "content/ui/DevPanelPrefab.h"
#include "content/ui/GamePagesPrefab.h"
#include "content/ui/ProgressionPagePrefab.h"
#include "content/ui/PreRunModifiersPopupPrefab.h"
#include "content/ui/SettingsPagePrefab.h"
#include "content/ui/Widgets.h"
#include "economy/cloud/CurrencyCloud.h"
#include "game/flow/CameraController.h"
#include "game/flow/Character.h"
#include "game/flow/ComfortCameraBlends.h"
#include "game/flow/GameController.h"
#include "game/flow/Level.h"
#include "game/flow/LevelSelectionController.h"
#include "game/flow/LevelsDatabase.h"
#include "game/flow/SpeedFeedbackController.h"
#include "game/flow/CameraShakeExtension.h"
#include "game/flow/SpeedFovExtension.h"
#include "persistence/PlayerSettings.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/Composer.h"
#include "platform/camera/ThirdPersonFollow.h"
#include "platform/camera/Transposer.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIController.h"
#include "ui/pages/RunHUD.h"

namespace Kestova {

using namespace Platform;

namespace {

// The level the game controller will pick, by the same rule: the saved selection when it names a
// level, else the authored index, else the first. Its character's lines stock the shop.
const Level* PlannedLevel(const LevelsContent& levels)
{
    const LevelsDatabase* database = levels.database.get();
    if (!database || database->Count() == 0)
        return nullptr;
    int index = levels.levelIndex;
    const std::string savedId = LevelSelectionController::GetSelectedLevelId();
    if (!savedId.empty()) {
        const int byId = database->GetLevelIndexById(savedId);
        if (byId != -1)
            index = byId;
    }
    if (!database->IsLevelExists(index))
        index = 0;
    return database->levels[static_cast<std::size_t>(index)].get();
}

VirtualCamera* MakeVirtualCamera(const std::string& name, Transform* parent, int priority, float fieldOfView)
{
    GameObject* object = GameObject::Create(name, parent);
    auto* vcam = object->AddComponent<VirtualCamera>();
    vcam->priority = priority;
    vcam->lens.fieldOfView = fieldOfView;
    vcam->lens.nearClipPlane = 0.3f;
    vcam->lens.farClipPlane = 1000.0f;
    object->AddComponent<SpeedFovExtension>();
    object->AddComponent<CameraShakeExtension>();
    return vcam;
}

// A framing camera: a position offset from the target and a composer that keeps it in view.
VirtualCamera* MakeFramingCamera(const std::string& name, Transform* parent, Vector3 offset, Vector3 damping, float fieldOfView)
{
    VirtualCamera* vcam = MakeVirtualCamera(name, parent, CameraController::InactivePriority, fieldOfView);
    auto* body = vcam->SetBody<Transposer>();
    body->followOffset = offset;
    body->damping = damping;
    auto* aim = vcam->SetAim<Composer>();
    aim->horizontalDamping = 0.5f;
    aim->verticalDamping = 0.5f;
    return vcam;
}

void BuildCameraRig()
{
    GameObject* rig = GameObject::Create("Camera Rig");

    GameObject* mainObject = GameObject::Create("Main Camera", rig);
    mainObject->SetTag(Camera::MainCameraTag);
    mainObject->transform().SetPosition({0.0f, 8.0f, -12.0f});
    mainObject->AddComponent<Camera>()->fieldOfView = 60.0f;
    auto* brain = mainObject->AddComponent<CameraBrain>();
    brain->defaultBlend = {CameraBlendDefinition::Style::EaseInOut, 1.0f};
    // From the run back to the start happens under the reset overlay: no sweep across the course.
    brain->customBlends.push_back({"Run Camera", "Start Camera", {CameraBlendDefinition::Style::Cut, 0.0f}});
    brain->customBlends.push_back({"Aim Camera", "Run Camera", {CameraBlendDefinition::Style::EaseOut, 0.6f}});
    brain->customBlends.push_back({CameraCustomBlend::AnyCamera, "Upgrade Focus Camera", {CameraBlendDefinition::Style::EaseInOut, 0.8f}});
    mainObject->AddComponent<ComfortCameraBlends>(); // gentler blends under reduced motion

    GameObject* speedLinesObject = GameObject::Create("Speed Lines", mainObject);
    speedLinesObject->transform().SetLocalPosition({0.0f, 0.0f, 6.0f});
    auto* speedLines = speedLinesObject->AddComponent<ParticleSystem>();
    speedLines->playOnAwake = false;
    speedLines->emissionRate = 0.0f;
    speedLines->startLifetime = 0.4f;
    speedLines->startSpeed = 30.0f;
    speedLines->startSize = 0.05f;
    speedLines->startColor = Color{1.0f, 1.0f, 1.0f, 0.5f};
    speedLines->maxParticles = 200;

    Transform* cams = &GameObject::Create("Virtual Cameras", rig)->transform();
    // Behind and above the launcher, looking down the course past the sling.
    VirtualCamera* aim = MakeFramingCamera("Aim Camera", cams, {0.0f, 3.5f, -8.0f}, {0.3f, 0.3f, 0.3f}, 55.0f);
    aim->GetAim<Composer>()->screenY = 0.6f;

    VirtualCamera* run = MakeVirtualCamera("Run Camera", cams, CameraController::InactivePriority, 60.0f);
    run->SetBody<ThirdPersonFollow>(); // shoulder offset, distance and lens come from the character

    VirtualCamera* focus = MakeFramingCamera("Upgrade Focus Camera", cams, {0.0f, 2.5f, 7.0f}, {0.0f, 0.0f, 0.0f}, 40.0f);
    VirtualCamera* start = MakeFramingCamera("Start Camera", cams, {3.0f, 3.5f, 9.0f}, {0.5f, 0.5f, 0.5f}, 45.0f);
    start->priority = CameraController::ActivePriority;

    auto* controller = rig->AddComponent<CameraController>();
    controller->aimCamera = aim;
    controller->runCamera = run;
    controller->upgradeFocusCamera = focus;
    controller->startCamera = start;

    auto* feedback = rig->AddComponent<SpeedFeedbackController>();
    feedback->speedLines = speedLines;
}

} // namespace

void BuildGameScene(Scene&, const GameContent& content)
{
    GameObject* characters = GameObject::Create("Characters");
    // The loading scene's event system object goes with that scene; touches on the pages need
    // one of the game scene's own (unless one was kept across the load).
    if (!EventSystem::Current())
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();

    RectTransform* canvasRect = Widgets::Element("UI", static_cast<Transform*>(nullptr));
    GameObject& canvasObject = canvasRect->gameObject();
    CanvasScaler* scaler = Widgets::AddScaledCanvas(canvasObject, 0);
    // Expand: the whole reference area always fits, as the page root's own scale factor assumes.
    scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
    auto* pages = canvasObject.AddComponent<UIController>();
    std::vector<std::shared_ptr<Upgrades::BaseUpgrade>> shopLines;
    if (const Level* level = PlannedLevel(content.levels); level && level->character)
        shopLines = level->character->Upgrades();
    const GamePageSet set = BuildGamePages(*canvasRect, shopLines);
    BuildProgressionPage(*canvasRect, content.levels.database);
    BuildSettingsPage(*canvasRect, content.links);
    BuildPreRunModifiersPopup(*canvasRect, content.modifiers.get());
    BuildDevPanel(content.levels.database);
    // Applies the saved sound, haptics and comfort settings, and saves their changes.
    GameObject::Create("Player Settings")->AddComponent<PlayerSettings>();

    // The kinds of currency cloud (one per currency), for the start screen's coin cloud.
    GameObject::Create("Currency Cloud")->AddComponent<CurrencyCloud>();

    BuildCameraRig();

    // Last, so that everything it wires at creation has woken before it.
    GameObject* game = GameObject::Create("Game");
    auto* controller = game->AddComponent<GameController>();
    controller->levelsDatabase = content.levels.database;
    controller->levelIndex = content.levels.levelIndex;
    controller->uiController = pages;
    controller->characterContainer = &characters->transform();
    controller->moveInput = set.stick;
    controller->runHud = set.runHud;
    // What the authoring tools collect when the game scene is saved: every aim input, in scene order.
    controller->OnSceneSaving();
}

} // namespace Kestova
