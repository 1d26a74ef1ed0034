#pragma once
// Sits on the output Camera's object and shows the first queued virtual camera, blending when
// the live camera changes. Once per frame after the late updates (camera system, engine system
// priority 100) it writes the blended position, rotation and lens to its object and Camera.
// A change during a blend chains: the blend in progress becomes the source of the new one.
#include <string>
#include <vector>

#include "platform/camera/CameraBlendDefinition.h"
#include "platform/camera/CameraStateData.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace Platform {

class VirtualCamera;
class CameraSystem;

class CameraBrain : public Behaviour {
public:
    CameraBlendDefinition defaultBlend;           // EaseInOut, 2 s
    std::vector<CameraCustomBlend> customBlends;  // most specific match wins, first among equals
    bool ignoreTimeScale = false;                 // blends and damping on unscaled time

    ~CameraBrain() override;

    VirtualCamera* ActiveVirtualCamera() const;
    bool IsBlending() const { return layers.size() > 1; }
    // The outermost blend (towards the active camera); zeros when not blending.
    float ActiveBlendWeight() const;
    float ActiveBlendDuration() const;
    float ActiveBlendTimeInBlend() const;
    // What was written to the output camera last.
    const CameraStateData& CurrentState() const { return output; }
    bool IsLiveInBlend(const VirtualCamera& vcam) const;

    // The custom blend for the two camera names, else the default blend.
    CameraBlendDefinition LookupBlend(const std::string& fromName, const std::string& toName) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraSystem;
    // The camera system's steps: pick the live camera (before the cameras update), then write
    // the blended result (after they did).
    void ChooseLiveCamera(VirtualCamera* top, float deltaTime);
    void ApplyOutput();
    // Delta time this brain wants for blends and its cameras' damping.
    float BrainDeltaTime(float deltaTime, float unscaledDeltaTime) const;
    // layers[0] is the base source; each later layer blends its camera over everything below.
    struct Layer {
        Ref<VirtualCamera> camera;
        CameraStateData state; // last known state, kept when the camera goes away
        CameraBlendDefinition definition;
        float duration = 0.0f;
        float timeInBlend = 0.0f;
    };
    void PushLayer(VirtualCamera* camera, const CameraBlendDefinition& definition, float duration);
    void Collapse(std::size_t newBase);

    std::vector<Layer> layers;
    Ref<VirtualCamera> activeCamera;
    CameraStateData output;
    bool firstFrame = true;
    CameraSystem* system = nullptr;
};

} // namespace Platform
