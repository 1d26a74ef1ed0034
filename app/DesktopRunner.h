#pragma once
// The game in a window: the same boot, scenes and pages as the headless session, drawn with the
// OpenGL renderer and played with the mouse, touch, keyboard or a gamepad. With --script or
// --runs the session is played for the player (fixed frame time, so pictures repeat exactly)
// and shown as it goes; otherwise the real clock drives the frames.
#include <string>

#include "app/DesktopOptions.h"
#include "app/HeadlessRunner.h"

namespace Kestova {


// Whether a window can be opened; `why` says what is missing.
bool CanOpenWindow(std::string& why);

// Exit codes as RunHeadless, plus 1 when the window or its OpenGL context cannot be made or a
// screenshot cannot be written.
int RunWindow(const RunOptions& options, const DesktopOptions& desktop);

} // namespace Kestova
