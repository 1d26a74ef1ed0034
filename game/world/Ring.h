#pragma once
// A speed ring: driving through adds speed along the motion once per run; it then swells and
// dissolves ("_Vanish" on its renderers).
#include <vector>

#include "game/world/OneShotTrigger.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/tween/TweenCase.h"

namespace Platform {
class Renderer;
class Transform;
} // namespace Platform

namespace Kestova {

class Ring : public OneShotTrigger {
public:
    static constexpr const char* VanishProperty = "_Vanish";
    static constexpr const char* RingSound = "whoosh_swing";

    // Authored settings.
    float speedBoost = 4.0f; // m/s
    Platform::Transform* model = nullptr;
    std::vector<Platform::Renderer*> renderers; // take the vanish value
    float vanishDuration = 0.5f; // s
    float vanishScale = 1.5f;

    bool IsVanishing() const { return vanishTweenCase.IsActive(); }
    void SetVanish(float v);

    void OnDestroy() override;

protected:
    void OnTriggered(ICoursePlayer& player) override;
    void SetVisualActive(Platform::GameObject& visual, bool active, bool animated) override;

private:
    Platform::MaterialPropertyBlock propertyBlock;
    Platform::TweenCase vanishTweenCase;
    Platform::GameObject* vanishingVisual = nullptr;
};

} // namespace Kestova
