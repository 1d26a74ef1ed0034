#pragma once
// What a bought upgrade can re-dress (the launcher, the player): where the camera looks, where
// effects play, what bounces, and the call that swaps the look.
#include <vector>

#include "platform/core/Prefab.h"

namespace Platform {
class Transform;
}

namespace Kestova {

class IUpgradeVisualTarget {
public:
    virtual ~IUpgradeVisualTarget() = default;
    virtual Platform::Transform* FocusPoint() = 0;
    virtual std::vector<Platform::Transform*> UpgradeFxPoints() = 0;
    virtual std::vector<Platform::Transform*> UpgradeScaleTargets() = 0;
    virtual float UpgradeFocusPadding() = 0;
    virtual void SetPermanentVisual(const Platform::Prefab& prefab) = 0;
};

} // namespace Kestova
