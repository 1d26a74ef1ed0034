#pragma once
// On the camera brain's object: under the player's reduced-motion option every moving blend
// eases in and out and lasts half as long again (at least GentleMinimum); cuts stay cuts, which
// move nothing. The authored blends come back when the option is off.
#include <vector>

#include "platform/camera/CameraBlendDefinition.h"
#include "platform/core/Behaviour.h"

namespace Kestova {

class ComfortCameraBlends : public Platform::Behaviour {
public:
    static constexpr float GentleFactor = 1.5f;
    static constexpr float GentleMinimum = 0.8f; // s

    void Start() override;
    void OnDestroy() override;

    static Platform::CameraBlendDefinition Gentle(Platform::CameraBlendDefinition blend);

private:
    void Apply();
    Platform::CameraBlendDefinition authoredDefault;
    std::vector<Platform::CameraCustomBlend> authoredCustom;
    bool captured = false;
};

} // namespace Kestova
