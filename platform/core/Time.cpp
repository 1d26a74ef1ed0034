#include "platform/core/Time.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace Platform::Time {

namespace {
Engine* E() { return Engine::Current(); }
} // namespace

int FixedStepsFor(float seconds)
{
    const double step = E() ? E()->Settings().fixedDeltaTime : 0.02;
    if (!(seconds > 0.0f) || !(step > 0.0))
        return 0;
    // A float setting such as 0.4 is a hair above its decimal value; that must not add a step.
    const double steps = std::ceil(static_cast<double>(seconds) / step - 1e-4);
    return steps >= 2e9 ? 2000000000 : static_cast<int>(steps);
}

float maximumDeltaTime() { return E() ? static_cast<float>(E()->Settings().maximumDeltaTime) : 0.0f; }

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

} // namespace Platform::Time
