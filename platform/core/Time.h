#pragma once
// The running engine's clocks. All read 0 when no engine runs.
#include <cstdint>

#include "platform/core/Engine.h"

namespace Platform::Time {

// Inline: game code reads the clocks thousands of times a frame (every coin, every step).
inline float deltaTime() // scaled; the fixed step inside fixed updates
{
    const Engine* e = Engine::Current();
    return e ? static_cast<float>(e->deltaTime) : 0.0f;
}
inline float unscaledDeltaTime()
{
    const Engine* e = Engine::Current();
    return e ? static_cast<float>(e->unscaledDeltaTime) : 0.0f;
}
inline float time() // scaled time since start
{
    const Engine* e = Engine::Current();
    return e ? static_cast<float>(e->time) : 0.0f;
}
inline double timeAsDouble()
{
    const Engine* e = Engine::Current();
    return e ? e->time : 0.0;
}
inline float unscaledTime()
{
    const Engine* e = Engine::Current();
    return e ? static_cast<float>(e->unscaledTime) : 0.0f;
}
inline float fixedDeltaTime()
{
    const Engine* e = Engine::Current();
    return e ? static_cast<float>(e->Settings().fixedDeltaTime) : 0.02f;
}
inline float fixedTime()
{
    const Engine* e = Engine::Current();
    return e ? static_cast<float>(static_cast<double>(e->fixedStepCount) * e->Settings().fixedDeltaTime) : 0.0f;
}
float maximumDeltaTime();
inline float timeScale()
{
    const Engine* e = Engine::Current();
    return e ? static_cast<float>(e->timeScale) : 1.0f;
}
void SetTimeScale(float scale); // negative values are refused with an engine-log error
float realtimeSinceStartup();   // from the engine's clock
double realtimeSinceStartupAsDouble();
inline std::uint64_t frameCount()
{
    const Engine* e = Engine::Current();
    return e ? e->frameCount : 0;
}
inline bool inFixedTimeStep()
{
    const Engine* e = Engine::Current();
    return e && e->inFixedStep;
}
// How many fixed steps a timer of `seconds` lasts: the first count whose nominal time reaches
// it. Timers of the fixed step count steps instead of summing floats, as the frame loop does.
int FixedStepsFor(float seconds);

} // namespace Platform::Time
