#pragma once
// The end-of-run flag: placed just past where the run ended, it swings up from lying on its side.
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/math/MathTypes.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenCase.h"

namespace Kestova {

class Flag : public Platform::Behaviour {
public:
    static constexpr const char* RaiseSound = "complete_checkpoint_chime";

    // Authored settings.
    Platform::Transform* model = nullptr;                    // the flag's visual, swung up
    float forwardOffset = 1.5f;                              // m past the given position
    Platform::Vector3 hiddenEuler{0.0f, 0.0f, 90.0f};        // degrees, lying on its side
    float raiseDuration = 0.6f;                              // s
    Platform::Ease raiseEasing = Platform::Ease::OutBack;

    ~Flag() override;

    void Show(Platform::Vector3 position, Platform::Vector3 forward);
    void Hide();
    bool IsRaising() const { return raiseTweenCase.IsActive(); }

    void OnDestroy() override;

private:
    Platform::TweenCase raiseTweenCase;
};

} // namespace Kestova
