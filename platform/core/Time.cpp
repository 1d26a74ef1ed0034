/*
 * Answers clock queries from the current engine's fields and settings. Without an engine
 * fixedDeltaTime falls back to 0.02 and timeScale to 1, while the other numbers read zero. The
 * engine's time values are narrowed to float, except in the two AsDouble variants.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace Platform::Time {

namespace {
Engine* E() { return Engine::Current(); }
} // namespace

float deltaTime() { return E() ? static_cast<float>(E()->deltaTime) : 0.0f; }
float unscaledDeltaTime() { return E() ? static_cast<float>(E()->unscaledDeltaTime) : 0.0f; }
float time() { return E() ? static_cast<float>(E()->time) : 0.0f; }
double timeAsDouble() { return E() ? E()->time : 0.0; }
float unscaledTime() { return E() ? static_cast<float>(E()->unscaledTime) : 0.0f; }
float fixedDeltaTime() { return E() ? static_cast<float>(E()->Settings().fixedDeltaTime) : 0.02f; }
// Multiplied in double and narrowed last, so no rounding error builds up from repeated adding: 150
// steps of 0.02 give 3.
float fixedTime() { return E() ? static_cast<float>(static_cast<double>(E()->fixedStepCount) * E()->Settings().fixedDeltaTime) : 0.0f; }
float maximumDeltaTime() { return E() ? static_cast<float>(E()->Settings().maximumDeltaTime) : 0.0f; }
float timeScale() { return E() ? static_cast<float>(E()->timeScale) : 1.0f; }

void SetTimeScale(float scale)
{
    if (!E())
        return;
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(scale >= 0.0f)) {
        Debug::LogError("Time scale must be zero or positive.");
        return;
    }
    E()->timeScale = scale;
}

float realtimeSinceStartup() { return E() ? static_cast<float>(E()->realtimeSinceStartup()) : 0.0f; }
double realtimeSinceStartupAsDouble() { return E() ? E()->realtimeSinceStartup() : 0.0; }
std::uint64_t frameCount() { return E() ? E()->frameCount : 0; }
bool inFixedTimeStep() { return E() && E()->inFixedStep; }

} // namespace Platform::Time
