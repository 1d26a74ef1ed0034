/*
 * Lists the camera states; CameraController keeps one of them current.
 */
#pragma once

namespace Kestova {

enum class CameraState { Aim = 0, Run = 1, UpgradeFocus = 2, Start = 3 };

} // namespace Kestova
