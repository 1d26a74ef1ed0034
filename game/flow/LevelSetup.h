#pragma once
// The launch set-up of a level.
#include <string>

#include "game/launch/AimInputType.h"
#include "platform/core/Prefab.h"

namespace Kestova {

struct LevelSetup {
    std::string name;                 // the asset's name, used in messages
    Platform::Prefab launcherPrefab;  // a Launcher
    AimInputType aimInputType = AimInputType::Drag;
    bool playLaunchAnimation = true;  // timing input with a slingshot: draw the sling before the launch
    float launchAnimationDuration = 0.35f; // s
    Platform::Prefab launchRampPrefab;     // optional LaunchRampBehavior
    float characterBehindLauncher = 1.0f;  // m
    Platform::Prefab flagPrefab;           // a Flag
    Platform::Prefab recordWallPrefab;     // a RecordWall

    bool IsTimingInput() const { return aimInputType == AimInputType::Timing; }
};

} // namespace Kestova
