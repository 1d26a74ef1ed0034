/*
 * Applies the sleep timeout and a target frame rate, taken from the display or from the configured
 * default, without waiting for a frame.
 */
#include "startup/ScreenInitModule.h"

#include "platform/core/Application.h"
#include "platform/math/Mathf.h"

namespace Kestova {

using namespace Platform;

int ScreenInitModule::ResolveFrameRate() const
{
    // A zero in either half of the rate selects the default. A rate of 60000/1001 is about 59.94
    // and rounds to 60.
    const RefreshRate rate = Display::refreshRate();
    if (setFrameRateAutomatically && rate.numerator != 0 && rate.denominator != 0)
        return Mathf::RoundToInt(static_cast<double>(rate.numerator) / static_cast<double>(rate.denominator));
    return static_cast<int>(defaultFrameRate);
}

Routine ScreenInitModule::InitAsync(GameObject&)
{
    Display::SetSleepTimeout(sleepTimeout);
    Application::SetTargetFrameRate(ResolveFrameRate());
    co_return;
}

} // namespace Kestova
