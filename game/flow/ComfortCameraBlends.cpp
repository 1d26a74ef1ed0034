/*
 * Start copies the brain's authored blends, then Apply rebuilds the brain's blends from those
 * copies at once and on each comfort change, so toggling the option never stretches a blend twice.
 */
#include "game/flow/ComfortCameraBlends.h"

#include <algorithm>

#include "persistence/PlayerSettings.h"
#include "platform/camera/CameraBrain.h"
#include "platform/core/GameObject.h"

namespace Kestova {

using Platform::CameraBlendDefinition;

CameraBlendDefinition ComfortCameraBlends::Gentle(CameraBlendDefinition blend)
{
    // Written as a negation so a NaN time is also returned unchanged.
    if (blend.style == CameraBlendDefinition::Style::Cut || !(blend.time > 0.0f))
        return blend;
    // 0.4 s becomes 0.6 s and is raised to 0.8 s; 2 s becomes 3 s.
    return {CameraBlendDefinition::Style::EaseInOut, std::max(blend.time * GentleFactor, GentleMinimum)};
}

void ComfortCameraBlends::Start()
{
    Platform::CameraBrain* brain = gameObject().GetComponent<Platform::CameraBrain>();
    if (!brain)
        return;
    authoredDefault = brain->defaultBlend;
    authoredCustom = brain->customBlends;
    captured = true;
    PlayerSettings::ComfortChanged().Add(this, &ComfortCameraBlends::Apply);
    Apply();
}

void ComfortCameraBlends::OnDestroy() { PlayerSettings::ComfortChanged().Remove(this, &ComfortCameraBlends::Apply); }

void ComfortCameraBlends::Apply()
{
    Platform::CameraBrain* brain = gameObject().GetComponent<Platform::CameraBrain>();
    // Before the capture the copies are empty and would wipe the brain's blends.
    if (!brain || !captured)
        return;
    const bool gentle = PlayerSettings::Comfort().reducedMotion;
    brain->defaultBlend = gentle ? Gentle(authoredDefault) : authoredDefault;
    brain->customBlends = authoredCustom;
    if (gentle)
        for (Platform::CameraCustomBlend& b : brain->customBlends)
            b.blend = Gentle(b.blend);
}

} // namespace Kestova
