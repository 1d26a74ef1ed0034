#pragma once
// Process-level settings and notifications of the running engine: frame rate and sleep
// settings, the display's refresh rate, focus and pause, quit requests.
#include <cstdint>

#include "platform/core/Event.h"

namespace Platform {

struct RefreshRate {
    std::uint32_t numerator = 60;
    std::uint32_t denominator = 1;
    double value() const { return denominator ? static_cast<double>(numerator) / denominator : 0.0; }
};

namespace Application {
int targetFrameRate(); // -1: platform default
void SetTargetFrameRate(int rate);
bool isFocused();
bool isPaused();
void Quit();
bool quitRequested();
Event<bool>& focusChanged();
Event<bool>& pauseChanged();
} // namespace Application

namespace Display {
int sleepTimeout(); // -1 never sleep, -2 system setting
void SetSleepTimeout(int value);
RefreshRate refreshRate();
void SetRefreshRate(RefreshRate rate); // what the display reports; headless runs set it
} // namespace Display

} // namespace Platform
