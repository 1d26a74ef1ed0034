#pragma once
// The running engine's clocks. All read 0 when no engine runs.
#include <cstdint>

namespace Platform::Time {

float deltaTime();          // scaled; the fixed step inside fixed updates
float unscaledDeltaTime();
float time();               // scaled time since start
double timeAsDouble();
float unscaledTime();
float fixedDeltaTime();
float fixedTime();
float maximumDeltaTime();
float timeScale();
void SetTimeScale(float scale); // negative values are refused with an engine-log error
float realtimeSinceStartup();   // from the engine's clock
double realtimeSinceStartupAsDouble();
std::uint64_t frameCount();
bool inFixedTimeStep();
// How many fixed steps a timer of `seconds` lasts: the first count whose nominal time reaches
// it. Timers of the fixed step count steps instead of summing floats, as the frame loop does.
int FixedStepsFor(float seconds);

} // namespace Platform::Time
