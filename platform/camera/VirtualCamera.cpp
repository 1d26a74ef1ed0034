#include "platform/camera/VirtualCamera.h"

#include "platform/camera/CameraExtension.h"
#include "platform/camera/CameraSystem.h"
#include "platform/core/GameObject.h"

namespace Platform {

VirtualCamera::~VirtualCamera()
{
    if (system)
        system->Unregister(*this);
}

void VirtualCamera::SetFollow(Transform* target) { follow = Ref<Transform>(target); }

void VirtualCamera::SetLookAt(Transform* target) { lookAt = Ref<Transform>(target); }

bool VirtualCamera::IsLive() const { return system && system->IsLive(*this); }

void VirtualCamera::MoveToTopOfPrioritySubqueue()
{
    if (system)
        system->MoveToTop(*this);
}

void VirtualCamera::OnEnable()
{
    // A camera no brain shows snaps on its first update; one still in a brain's picture (say,
    // toggled off and on within a frame, or the source of a blend) carries on, or the output jumps.
    CameraSystem* s = CameraSystem::ForCurrentEngine();
    if (!s || !s->IsLive(*this))
        previousStateValid = false;
    if (s)
        s->Register(*this);
}

void VirtualCamera::OnDisable()
{
    if (system)
        system->Unregister(*this);
}

void VirtualCamera::UpdateCameraState(float deltaTime)
{
    const float dt = previousStateValid ? deltaTime : -1.0f;
    GameObject& object = gameObject();
    Transform& own = transform();
    // Found once per update (a type test per component is not free) and held, so an extension
    // that adds or destroys components during a stage leaves the list intact; one added now
    // joins from the next update.
    constexpr std::size_t MaxExtensions = 8;
    std::shared_ptr<Component> held[MaxExtensions];
    CameraExtension* extensions[MaxExtensions];
    std::size_t extensionCount = 0;
    bool manyExtensions = false;
    for (const auto& component : object.Components())
        if (auto* extension = GameObject::ComponentAs<CameraExtension>(component.get())) {
            if (extensionCount == MaxExtensions) {
                manyExtensions = true;
                break;
            }
            held[extensionCount] = component;
            extensions[extensionCount++] = extension;
        }
    auto callExtensions = [&](CameraStage stage) {
        if (manyExtensions) {
            // More than the list holds: walk the components by index instead.
            const auto& components = object.Components();
            for (std::size_t i = 0; i < components.size(); ++i)
                if (auto* extension = GameObject::ComponentAs<CameraExtension>(components[i].get()); extension && extension->isActiveAndEnabled())
                    extension->PostPipelineStageCallback(*this, stage, state, dt);
            return;
        }
        for (std::size_t i = 0; i < extensionCount; ++i) {
            CameraExtension* extension = extensions[i];
            if (!extension->IsDestroyed() && extension->isActiveAndEnabled())
                extension->PostPipelineStageCallback(*this, stage, state, dt);
        }
    };

    // Rebuilt every update from our own settings: nothing an extension adds survives a frame.
    state = CameraStateData{};
    state.lens = lens;
    state.position = own.position();
    state.rotation = own.rotation();

    if (body)
        body->MutateCameraState(*this, state, dt);
    callExtensions(CameraStage::Body);
    if (aim)
        aim->MutateCameraState(*this, state, dt);
    callExtensions(CameraStage::Aim);
    const Vector3 rawPosition = state.position;
    const Quaternion rawRotation = state.rotation;
    callExtensions(CameraStage::Noise);
    callExtensions(CameraStage::Finalize);

    own.SetPositionAndRotation(rawPosition, rawRotation);
    previousStateValid = true;
}

} // namespace Platform
