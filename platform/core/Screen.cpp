/*
 * Reads and writes the screen state held by the current engine; no size, density or safe area is
 * kept here. Without an engine the setters do nothing and the getters give zero or empty values.
 * SetResolution and SetSafeArea store first and raise screenChanged last, so listeners already
 * read the new values.
 */
#include "platform/core/Screen.h"

#include "platform/core/Engine.h"

#include <cmath>

#include "platform/log/Log.h"

namespace Platform::Screen {

namespace {
Engine* E() { return Engine::Current(); }
// Lets changed() return a reference when no engine runs; listeners added here do not move to an
// engine started later.
Event<> noEngineEvent;
} // namespace

int width() { return E() ? E()->screenWidth : 0; }
int height() { return E() ? E()->screenHeight : 0; }
float dpi() { return E() ? E()->screenDpi : 0.0f; }

Rect safeArea()
{
    if (!E())
        return {};
    if (E()->hasSafeArea)
        return E()->safeAreaRect;
    return {0.0f, 0.0f, static_cast<float>(E()->screenWidth), static_cast<float>(E()->screenHeight)};
}

Orientation orientation()
{
    // The test is strict, so a square 1080x1080 screen counts as portrait.
    return width() > height() ? Orientation::LandscapeLeft : Orientation::Portrait;
}

void SetResolution(int w, int h)
{
    if (!E() || w <= 0 || h <= 0)
        return;
    E()->screenWidth = w;
    E()->screenHeight = h;
    E()->screenChanged.Invoke();
}

void SetSafeArea(Rect area)
{
    if (!E())
        return;
    // Layout divides by it and anchors follow it: a bad area would spread through the whole UI.
    const bool finite = std::isfinite(area.x) && std::isfinite(area.y) && std::isfinite(area.width) && std::isfinite(area.height);
    if (!finite || area.width < 0.0f || area.height < 0.0f) {
        Debug::LogError("[Screen]: SetSafeArea refused a safe area that is not finite or has a negative size; the previous one stays.");
        return;
    }
    E()->hasSafeArea = true;
    E()->safeAreaRect = area;
    E()->screenChanged.Invoke();
}

void SetDpi(float value)
{
    if (E())
        E()->screenDpi = value;
}

Event<>& changed() { return E() ? E()->screenChanged : noEngineEvent; }

} // namespace Platform::Screen
