#include "platform/core/Time.h"

#include <cmath>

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
int FixedStepsFor(float seconds)
{
    const double step = E() ? E()->Settings().fixedDeltaTime : 0.02;
    if (!(seconds > 0.0f) || !(step > 0.0))
        return 0;
    // A float setting such as 0.4 is a hair above its decimal value; that must not add a step.
    const double steps = std::ceil(static_cast<double>(seconds) / step - 1e-4);
    return steps >= 2e9 ? 2000000000 : static_cast<int>(steps);
}

float fixedTime() { return E() ? static_cast<float>(static_cast<double>(E()->fixedStepCount) * E()->Settings().fixedDeltaTime) : 0.0f; }
float maximumDeltaTime() { return E() ? static_cast<float>(E()->Settings().maximumDeltaTime) : 0.0f; }
float timeScale() { return E() ? static_cast<float>(E()->timeScale) : 1.0f; }

void SetTimeScale(float scale)
{
    if (!E())
        return;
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
