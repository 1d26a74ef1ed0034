#pragma once
// The source of real time. Headless runs use the simulated clock, which the engine advances by
// each frame's time, so a session runs as fast as the machine allows and repeats exactly.
#include <chrono>

namespace Platform {

class IClock {
public:
    virtual ~IClock() = default;
    virtual double Now() const = 0; // seconds, arbitrary origin
    // Called by the engine at the start of a frame with that frame's real time.
    virtual void OnFrame(double /*realDt*/) {}
};

class SimulatedClock final : public IClock {
public:
    double Now() const override { return now; }
    void OnFrame(double realDt) override { now += realDt; }
    void Advance(double seconds) { now += seconds; } // extra real time, e.g. a slow load
private:
    double now = 0.0;
};

class SteadyClock final : public IClock {
public:
    double Now() const override
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

} // namespace Platform
