/*
 * Chooses the live virtual camera by priority and works out where the framing cameras stand. Awake
 * caches each camera's components and Start gives the cameras their first targets; later calls
 * come through static methods that reach the current instance. Entering the Start state reframes
 * the player and launcher, while an upgrade focus frames its own target and then switches state.
 * Both framings go through FrameBounds, which turns a bounding box into a camera distance and two
 * offsets.
 */
#include "game/flow/CameraController.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "game/launch/Launcher.h"
#include "game/player/PlayerController.h"
#include "platform/camera/CameraMath.h"
#include "platform/camera/Composer.h"
#include "platform/camera/ThirdPersonFollow.h"
#include "platform/camera/Transposer.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/QuaternionMath.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace Kestova {

using namespace Platform;

namespace {

CameraController* instance = nullptr;

// Takes the outermost corners: heights 0 to 2 and 1 to 5 merge into 0 to 5.
Bounds Encapsulate(const Bounds& a, const Bounds& b)
{
    return Bounds::FromMinMax(glm::min(a.min(), b.min()), glm::max(a.max(), b.max()));
}

void SetPriority(VirtualCamera* vcam, bool active)
{
    if (vcam)
        vcam->priority = active ? CameraController::ActivePriority : CameraController::InactivePriority;
}

// Follow and look-at change together; a null target clears both, which is how FreezeRun stops the
// camera.
void Target(VirtualCamera* vcam, Transform* target)
{
    if (!vcam)
        return;
    vcam->SetFollow(target);
    vcam->SetLookAt(target);
}

} // namespace

CameraController::CameraController() = default;

CameraController::~CameraController()
{
    // Tested first so that an older controller going away can't unregister a newer one.
    if (instance == this)
        instance = nullptr;
}

CameraController* CameraController::Instance()
{
    return instance;
}

void CameraController::Awake()
{
    instance = this;
    // A camera that is unassigned leaves its components null here, and the later users test for
    // that.
    runFollow = runCamera ? runCamera->GetBody<ThirdPersonFollow>() : nullptr;
    upgradeFocusTransposer = upgradeFocusCamera ? upgradeFocusCamera->GetBody<Transposer>() : nullptr;
    upgradeFocusComposer = upgradeFocusCamera ? upgradeFocusCamera->GetAim<Composer>() : nullptr;
    startTransposer = startCamera ? startCamera->GetBody<Transposer>() : nullptr;
    startComposer = startCamera ? startCamera->GetAim<Composer>() : nullptr;
}

// Not done in Awake, because GameController instantiates the launcher and the character in its own
// Awake.
void CameraController::Start()
{
    if (Launcher* launcher = Launcher::Instance())
        Target(aimCamera, &launcher->transform());
    if (PlayerController* player = PlayerController::Instance()) {
        Target(startCamera, &player->transform());
        Target(runCamera, player->CameraTarget());
    }
}

void CameraController::OnDestroy()
{
    if (instance == this)
        instance = nullptr;
}

void CameraController::SetState(CameraState state)
{
    CameraController* c = instance;
    if (!c)
        return;
    // Framed before the priorities change, so the start camera is already in place when it becomes
    // the live one.
    if (state == CameraState::Start)
        c->FrameStart();
    c->state = state;
    SetPriority(c->aimCamera, state == CameraState::Aim);
    SetPriority(c->runCamera, state == CameraState::Run);
    SetPriority(c->upgradeFocusCamera, state == CameraState::UpgradeFocus);
    SetPriority(c->startCamera, state == CameraState::Start);
}

void CameraController::SetRunTarget(Transform* target)
{
    if (instance)
        Target(instance->runCamera, target);
}

void CameraController::SetRunCamera(const RunCameraSettings& settings)
{
    CameraController* c = instance;
    if (!c)
        return;
    if (c->runFollow) {
        c->runFollow->shoulderOffset = settings.shoulderOffset;
        c->runFollow->cameraDistance = settings.cameraDistance;
    }
    if (c->runCamera)
        c->runCamera->lens.fieldOfView = settings.fieldOfView;
}

void CameraController::FreezeRun()
{
    SetRunTarget(nullptr);
}

void CameraController::FocusOnUpgrade(Transform* target, float paddingMultiplier)
{
    if (instance && target)
        instance->FrameUpgradeFocus(target, paddingMultiplier);
}

Bounds CameraController::GetVisualBounds(Transform* root)
{
    if (!root)
        return {};
    // The first renderer replaces the starting box instead of joining it. With the root at height
    // 0 and a mesh from 2 to 4, the result stays 2 to 4; a merge would stretch it down to 0.
    bool any = false;
    Bounds bounds{root->position(), Vector3(0.0f)};
    for (MeshRenderer* renderer : root->gameObject().GetComponentsInChildren<MeshRenderer>(false)) {
        if (!renderer->enabled())
            continue;
        bounds = any ? Encapsulate(bounds, renderer->bounds()) : renderer->bounds();
        any = true;
    }
    return bounds;
}

// Measures the player and launcher where they stand now, so both must be placed before the Start
// state is set. Without a launcher the player is framed alone.
void CameraController::FrameStart()
{
    PlayerController* player = PlayerController::Instance();
    if (!player)
        return;
    Bounds bounds = GetVisualBounds(&player->transform());
    if (Launcher* launcher = Launcher::Instance())
        bounds = Encapsulate(bounds, GetVisualBounds(&launcher->transform()));
    FrameBounds(startCamera, startTransposer, startComposer, SafeNormalized(startViewDirection), &player->transform(),
                bounds, startPadding);
}

void CameraController::FrameUpgradeFocus(Transform* target, float paddingMultiplier)
{
    if (!target)
        return;
    FrameBounds(upgradeFocusCamera, upgradeFocusTransposer, upgradeFocusComposer,
                SafeNormalized(upgradeFocusViewDirection), target, GetVisualBounds(target),
                upgradeFocusPadding * paddingMultiplier);
    // The new target is set before the old camera state is invalidated, and both come before the
    // priority switch below.
    if (upgradeFocusCamera) {
        Target(upgradeFocusCamera, target);
        upgradeFocusCamera->InvalidatePreviousState();
    }
    SetState(CameraState::UpgradeFocus);
}

float CameraController::FramingDistance(const Bounds& bounds, float padding, float verticalFov, float aspect)
{
    const float v = verticalFov * Mathf::Deg2Rad;
    // The horizontal angle follows from the vertical one and the aspect: 60 degrees at aspect 0.5
    // gives about 32, so a portrait screen is limited by its width.
    const float h = 2.0f * std::atan(std::tan(v * 0.5f) * aspect);
    const float s = std::sin(std::min(v, h) * 0.5f);
    if (!(s > 0.0f))
        return 0.0f; // a degenerate lens frames nothing rather than placing the camera at infinity
    // The half diagonal is the radius of a sphere around the box, and the sine puts that sphere
    // tangent to the view cone. Extents (1, 2, 2) give radius 3; at 60 degrees, aspect 1 and
    // padding 1 the distance is 3 / 0.5 = 6, and at aspect 0.5 about 10.8.
    return glm::length(bounds.extents) * padding / s;
}

void CameraController::FrameBounds(VirtualCamera* vcam, Transposer* transposer, Composer* composer,
                                   Vector3 direction, Transform* target, const Bounds& bounds, float padding)
{
    if (!vcam || !target)
        return;
    const Camera* main = Camera::main();
    // Without a main camera the screen counts as square.
    const float aspect = main ? main->aspect() : 1.0f;
    const float distance = FramingDistance(bounds, padding, vcam->lens.fieldOfView, aspect);
    // From the target's pivot to the centre of its box. Both offsets below include it, so an
    // object with its pivot at the feet is still centred.
    const Vector3 d = bounds.center - target->position();
    const Quaternion rotation = target->rotation();
    // The heading the transposer itself applies, so the offset lands where it was meant to
    // also for a target looking straight up or down.
    if (transposer)
        transposer->followOffset = direction * distance + QuaternionMath::Inverse(CameraMath::Heading(rotation)) * d;
    // The composer's offset is in the target's full rotation frame, unlike the follow offset
    // above, which uses the heading alone.
    if (composer)
        composer->trackedObjectOffset = QuaternionMath::Inverse(rotation) * d;
}

Vector3 CameraController::SafeNormalized(Vector3 v)
{
    // A vector too short to have a direction gives zero instead of a division by nearly nothing;
    // (0, 3, 4) gives (0, 0.6, 0.8).
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : Vector3(0.0f);
}

} // namespace Kestova
