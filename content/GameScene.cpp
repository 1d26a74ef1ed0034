#include "content/GameScene.h"

#include "content/GameContent.h"
#include "game/flow/CameraController.h"
#include "game/flow/GameController.h"
#include "game/flow/SpeedFeedbackController.h"
#include "game/flow/SpeedFovExtension.h"
#include "game/launch/AimDragInput.h"
#include "game/launch/TimingAimInput.h"
#include "game/launch/TouchMoveInput.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/Composer.h"
#include "platform/camera/ThirdPersonFollow.h"
#include "platform/camera/Transposer.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIController.h"

namespace Kestova {

using namespace Platform;

namespace {

constexpr Vector2 ReferenceResolution{1080.0f, 1920.0f}; // a portrait phone
constexpr Color Invisible{1.0f, 1.0f, 1.0f, 0.0f};       // a touch area that draws nothing

// A full-screen area that catches the finger.
RectTransform* TouchArea(const std::string& name, RectTransform* parent)
{
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->Stretch();
    auto* image = rt->gameObject().AddComponent<Image>();
    image->SetColor(Invisible);
    image->SetRaycastTarget(true);
    return rt;
}

RectTransform* Picture(const std::string& name, RectTransform* parent, const std::string& sprite, Vector2 size)
{
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetSizeDelta(size);
    auto* image = rt->gameObject().AddComponent<Image>();
    image->SetSprite(sprite, size.x, size.y);
    image->SetRaycastTarget(false);
    return rt;
}

struct Controls {
    AimDragInput* drag = nullptr;
    TimingAimInput* timing = nullptr;
    TouchMoveInput* stick = nullptr;
};

Controls BuildControls(RectTransform* canvas)
{
    Controls c;
    // The stick lies under the aim inputs: a touch reaches the topmost live handler, and while
    // there are no launch and game pages to hide one set or the other, aiming must win. The
    // pages, once they exist, carry the aim inputs (launch page) and the stick (game page).
    RectTransform* stick = TouchArea("Move Input", canvas);
    c.stick = stick->gameObject().AddComponent<TouchMoveInput>();
    c.stick->SetEnabled(false);
    RectTransform* background = Picture("Background", stick, "stick_background", {320.0f, 320.0f});
    RectTransform* handle = Picture("Handle", background, "stick_handle", {140.0f, 140.0f});
    background->gameObject().SetActive(false);
    c.stick->background = background;
    c.stick->handle = handle;
    // Both aim inputs start switched off; the game controller turns on the one its set-up uses.
    RectTransform* drag = TouchArea("Aim Drag Input", canvas);
    c.drag = drag->gameObject().AddComponent<AimDragInput>();
    c.drag->SetEnabled(false);

    RectTransform* timing = TouchArea("Timing Aim Input", canvas);
    c.timing = timing->gameObject().AddComponent<TimingAimInput>();
    c.timing->SetEnabled(false);
    RectTransform* dial = Picture("Dial", timing, "timing_dial", {640.0f, 360.0f});
    dial->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    dial->SetAnchoredPosition({0.0f, 560.0f});
    RectTransform* needle = Picture("Needle", dial, "timing_needle", {24.0f, 300.0f});
    needle->SetPivot({0.5f, 0.0f});
    needle->SetAnchoredPosition({0.0f, -150.0f});
    RectTransform* power = RectTransform::Create("Power Text", dial);
    power->SetAnchoredPosition({0.0f, -230.0f});
    power->SetSizeDelta({400.0f, 100.0f});
    auto* powerText = power->gameObject().AddComponent<Text>();
    powerText->SetText("0%");
    powerText->SetFontSize(72);
    powerText->SetAlignment(TextAnchor::MiddleCenter);
    powerText->SetRaycastTarget(false);
    c.timing->needle = needle;
    c.timing->powerText = powerText;

    return c;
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

    RectTransform* canvasRect = RectTransform::Create("UI", static_cast<Transform*>(nullptr));
    GameObject& canvasObject = canvasRect->gameObject();
    canvasObject.AddComponent<Canvas>();
    auto* scaler = canvasObject.AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(ReferenceResolution);
    auto* pages = canvasObject.AddComponent<UIController>();
    const Controls controls = BuildControls(canvasRect);
    RectTransform* hud = RectTransform::Create("Run HUD", canvasRect);
    hud->Stretch();

    BuildCameraRig();

    // Last, so that everything it wires at creation has woken before it.
    GameObject* game = GameObject::Create("Game");
    auto* controller = game->AddComponent<GameController>();
    controller->levelsDatabase = content.levels.database;
    controller->levelIndex = content.levels.levelIndex;
    controller->uiController = pages;
    controller->characterContainer = &characters->transform();
    controller->moveInput = controls.stick;
    controller->runHud = nullptr; // the run HUD page arrives with the pages
    // What the authoring tools collect when the game scene is saved: every aim input, in scene order.
    controller->OnSceneSaving();
}

} // namespace Kestova
