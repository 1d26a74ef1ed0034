#pragma once
// A candidate view for the output camera. Every enabled virtual camera is queued by priority
// (higher first, the most recently enabled or re-prioritised first among equals) and runs its
// pipeline once per frame after the late updates: body, aim, noise (none yet), finalize, with
// every enabled CameraExtension on the object called after each stage. The pose after the aim
// stage is written to this object's transform, so a camera without targets stays where it is.
#include <cstdint>
#include <memory>
#include <type_traits>

#include "platform/camera/CameraPipelineComponent.h"
#include "platform/camera/CameraStateData.h"
#include "platform/camera/LensSettings.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace Platform {

class CameraSystem;

class VirtualCamera : public Behaviour {
public:
    int priority = 10;
    // Use SetFollow / SetLookAt to change them; a destroyed target counts as none.
    Ref<Transform> follow, lookAt;
    LensSettings lens;

    ~VirtualCamera() override;

    void SetFollow(Transform* target);
    void SetLookAt(Transform* target);
    Transform* Follow() const { return follow.Get(); }
    Transform* LookAt() const { return lookAt.Get(); }

    // Replaces the stage; the new one starts with a snap.
    template <class T> T* SetBody()
    {
        static_assert(std::is_base_of_v<CameraPipelineComponent, T>, "a body is a CameraPipelineComponent");
        auto made = std::make_unique<T>();
        T* raw = made.get();
        body = std::move(made);
        InvalidatePreviousState();
        return raw;
    }
    template <class T> T* GetBody() const { return dynamic_cast<T*>(body.get()); }
    template <class T> T* SetAim()
    {
        static_assert(std::is_base_of_v<CameraPipelineComponent, T>, "an aim is a CameraPipelineComponent");
        auto made = std::make_unique<T>();
        T* raw = made.get();
        aim = std::move(made);
        InvalidatePreviousState();
        return raw;
    }
    template <class T> T* GetAim() const { return dynamic_cast<T*>(aim.get()); }

    // The next update snaps: no damping, no remembered motion.
    void InvalidatePreviousState() { previousStateValid = false; }
    bool PreviousStateIsValid() const { return previousStateValid; }
    const CameraStateData& State() const { return state; }
    // Part of what some brain shows (alone or in a blend).
    bool IsLive() const;
    // First among the cameras of its priority, as if just enabled.
    void MoveToTopOfPrioritySubqueue();

    // One pipeline run; the camera system calls it once per frame. deltaTime < 0 snaps.
    void UpdateCameraState(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraSystem;
    std::unique_ptr<CameraPipelineComponent> body, aim;
    CameraStateData state;
    bool previousStateValid = false;
    float standbyTime = 0.0f; // s since this camera's last update while it waits on standby
    // Queue bookkeeping of the camera system.
    CameraSystem* system = nullptr;
    int queuedPriority = 0;
    std::uint64_t activationStamp = 0;
};

} // namespace Platform
