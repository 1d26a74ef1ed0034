#pragma once
// The device screen in pixels. Headless runs set it (default a 1080x1920 portrait phone).
#include "platform/core/Event.h"
#include "platform/math/MathTypes.h"

namespace Platform::Screen {

enum class Orientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

int width();
int height();
float dpi();
Rect safeArea(); // pixels, origin bottom-left; the whole screen when not set
Orientation orientation();
void SetResolution(int width, int height);
void SetSafeArea(Rect area);
void SetDpi(float dpi);
Event<>& changed(); // raised when size, safe area or orientation change

} // namespace Platform::Screen
