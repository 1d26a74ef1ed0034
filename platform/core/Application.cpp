/*
 * Forwards each call to the current engine, looked up afresh every time, and falls back to fixed
 * defaults or does nothing when there is none.
 */
#include "platform/core/Application.h"

#include "platform/core/Engine.h"

namespace Platform {

namespace {
Engine* E() { return Engine::Current(); }
// Gives both event accessors something to return by reference without an engine. Handlers added
// here stay on this object.
Event<bool> noEngineEvent;
} // namespace

namespace Application {
int targetFrameRate() { return E() ? E()->targetFrameRate : -1; }
void SetTargetFrameRate(int rate)
{
    if (E())
        E()->targetFrameRate = rate;
}
bool isFocused() { return E() ? E()->focused : true; }
bool isPaused() { return E() ? E()->paused : false; }
void Quit()
{
    // Only raises a flag, so the caller carries on running.
    if (E())
        E()->quitRequested = true;
}
bool quitRequested() { return E() && E()->quitRequested; }
Event<bool>& focusChanged() { return E() ? E()->focusChanged : noEngineEvent; }
Event<bool>& pauseChanged() { return E() ? E()->pauseChanged : noEngineEvent; }
} // namespace Application

namespace Display {
int sleepTimeout() { return E() ? E()->sleepTimeout : -2; }
void SetSleepTimeout(int value)
{
    if (E())
        E()->sleepTimeout = value;
}
RefreshRate refreshRate() { return E() ? E()->refreshRate : RefreshRate{}; }
void SetRefreshRate(RefreshRate rate)
{
    if (E())
        E()->refreshRate = rate;
}
} // namespace Display

} // namespace Platform
