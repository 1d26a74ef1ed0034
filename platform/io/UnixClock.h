#pragma once
// The one source of Unix time (seconds since 1970-01-01 UTC) for save stamps and modifier
// expiry. Nothing else in the project reads the wall clock, so tests and headless runs can pin
// or advance time here.
#include <cstdint>
#include <functional>

namespace Platform {

class UnixClock {
public:
    // Whole seconds (rounded down), for save stamps.
    static std::int64_t Now();
    // With the fraction of the second: a countdown of whole seconds needs to know how much of the
    // current one is gone.
    static double NowSeconds();
    // Replaces the system clock as the source (seconds, fractions kept); an empty function goes
    // back to it.
    static void SetSource(std::function<double()> source);
    static void ResetSource();
};

} // namespace Platform
