#pragma once
// The finish: a tall wall across the course. Each physics step it tests whether the launched
// player passed a plane `triggerOffset` before it since the previous step, interpolating the
// crossing point between the two samples so that no speed tunnels through; a crossing on the
// wall opens a hole there ("_Center", "_Radius") and reports the finish to the player. Crossed
// at most once per level load.
#include "platform/core/Behaviour.h"
#include "platform/math/MathTypes.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenCase.h"

namespace Platform {
class MeshRenderer;
}

namespace Kestova {

class ICoursePlayer;

class FinishWall : public Platform::Behaviour {
public:
    static constexpr const char* CenterProperty = "_Center";
    static constexpr const char* RadiusProperty = "_Radius";

    // Authored settings.
    float triggerOffset = 3.0f; // m before the wall where the crossing is tested
    float burstRadius = 2.0f;
    float burstDuration = 0.35f;
    Platform::Ease burstEasing = Platform::Ease::OutQuart;
    float revealRadius = 12.0f;
    float dissolveDuration = 1.5f;
    float clearDuration = 0.6f;
    Platform::Vector2 size{400.0f, 120.0f}; // m, width and height
    float sink = 10.0f;                     // m of the lower edge below the ground
    int groundMask = ~0;

    bool IsCrossed() const { return isCrossed; }
    float MaxRadius() const { return maxRadius; }
    // The hole's radius s seconds after the crossing.
    float RadiusAt(float s) const;
    void SetElapsed(float s);
    // The crossing test for one player sample (the physics step runs it with the current player).
    void Sample(ICoursePlayer* player);
    void PlaceOnGround();

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void Cross(ICoursePlayer& player, Platform::Vector3 point);

    Platform::MeshRenderer* meshRenderer = nullptr;
    Platform::MaterialPropertyBlock propertyBlock;
    Platform::TweenCase dissolveTweenCase;
    float previousSide = 0.0f;
    Platform::Vector3 previousPosition{0.0f};
    bool hasPrevious = false;
    bool isCrossed = false;
    float maxRadius = 0.0f;
};

} // namespace Kestova
