#pragma once
// The one source of Unix time (whole seconds since 1970-01-01 UTC) for save stamps and modifier
// expiry. Nothing else in the project reads the wall clock, so tests and headless runs can pin
// or advance time here.
#include <cstdint>
#include <functional>

namespace Platform {

class UnixClock {
public:
    static std::int64_t Now();
    // Replaces the system clock as the source; an empty function goes back to it.
    static void SetSource(std::function<std::int64_t()> source);
    static void ResetSource();
};

} // namespace Platform
