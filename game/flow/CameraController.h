#pragma once
// The game's four virtual cameras (start, aim, run, upgrade focus), switched by priority: the
// one of the current state gets ActivePriority, the others InactivePriority, and the camera
// brain blends. Frames the player and launcher on the start screen and an object for the
// upgrade cinematic, applies each character's run camera, follows or freezes the run target.
// The static operations act on the last created controller and do nothing without one.
#include "game/flow/CameraState.h"
#include "game/flow/RunCameraSettings.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"
#include "platform/math/Bounds.h"

namespace Platform {
class Composer;
class ThirdPersonFollow;
class Transform;
class Transposer;
class VirtualCamera;
} // namespace Platform

namespace Kestova {

class CameraController : public Platform::Behaviour {
public:
    static constexpr int ActivePriority = 10;
    static constexpr int InactivePriority = 0;

    // Scene settings.
    Platform::VirtualCamera* aimCamera = nullptr;
    Platform::VirtualCamera* runCamera = nullptr;
    Platform::VirtualCamera* upgradeFocusCamera = nullptr;
    Platform::VirtualCamera* startCamera = nullptr;
    float upgradeFocusPadding = 1.2f;
    Platform::Vector3 upgradeFocusViewDirection{0.0f, 2.5f, 7.0f};
    float startPadding = 1.1f;
    Platform::Vector3 startViewDirection{0.3f, 3.5f, 9.0f};

    CameraController();
    ~CameraController() override;

    static CameraController* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void SetState(CameraState state);
    // Follows and looks at target; nullptr freezes the run camera where it is.
    static void SetRunTarget(Platform::Transform* target);
    static void SetRunCamera(const RunCameraSettings& settings);
    static void FreezeRun();
    static void FocusOnUpgrade(Platform::Transform* target, float paddingMultiplier = 1.0f);
    // Union of the active mesh renderers' bounds under root; a zero box at root's position
    // without any (and for a null root, a zero box at the origin).
    static Platform::Bounds GetVisualBounds(Platform::Transform* root);

    void FrameStart();
    void FrameUpgradeFocus(Platform::Transform* target, float paddingMultiplier);
    // Places the camera so the bounds' sphere, widened by padding, fits the narrower view angle,
    // looking along `direction` (a unit vector in the target's heading frame).
    static void FrameBounds(Platform::VirtualCamera* vcam, Platform::Transposer* transposer, Platform::Composer* composer,
                            Platform::Vector3 direction, Platform::Transform* target, const Platform::Bounds& bounds,
                            float padding);
    // The framing distance FrameBounds uses for a camera of vertical field of view `verticalFov`
    // (degrees) on a screen of `aspect` (width / height).
    static float FramingDistance(const Platform::Bounds& bounds, float padding, float verticalFov, float aspect);

    CameraState State() const { return state; }

private:
    static Platform::Vector3 SafeNormalized(Platform::Vector3 v);

    Platform::ThirdPersonFollow* runFollow = nullptr;
    Platform::Transposer* upgradeFocusTransposer = nullptr;
    Platform::Transposer* startTransposer = nullptr;
    Platform::Composer* upgradeFocusComposer = nullptr;
    Platform::Composer* startComposer = nullptr;
    CameraState state = CameraState::Start;
};

} // namespace Kestova
