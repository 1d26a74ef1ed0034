#pragma once
// A speed ring: driving through adds speed along the motion once per run; it then swells and
// dissolves ("_Vanish" on its renderers), stepped by the FrameStepper as a linear tween would be.
#include <vector>

#include "game/core/FrameStepper.h"
#include "game/world/OneShotTrigger.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace Platform {
class Renderer;
class Transform;
} // namespace Platform

namespace Kestova {

class Ring : public OneShotTrigger, private IFrameStepped {
public:
    static constexpr const char* VanishProperty = "_Vanish";
    static constexpr const char* RingSound = "whoosh_swing";

    // Authored settings.
    float speedBoost = 4.0f; // m/s
    Platform::Transform* model = nullptr;
    std::vector<Platform::Renderer*> renderers; // take the vanish value
    float vanishDuration = 0.5f; // s
    float vanishScale = 1.5f;

    ~Ring() override;

    bool IsVanishing() const { return vanishing; }
    void SetVanish(float v);

    void Awake() override;
    void OnDestroy() override;

protected:
    void OnTriggered(ICoursePlayer& player) override;
    void SetVisualActive(Platform::GameObject& visual, bool active, bool animated) override;

private:
    void FrameStep(double deltaTime) override;
    void StopVanish();

    Platform::MaterialPropertyBlock propertyBlock;
    Platform::GameObject* vanishingVisual = nullptr;
    bool vanishing = false;
    double vanishElapsed = 0.0;  // s
    double vanishLength = 0.0;   // s, the duration when it began

};

} // namespace Kestova
