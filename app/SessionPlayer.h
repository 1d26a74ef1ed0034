#pragma once
// Plays attempts on the selected level the way a finger would: a drag on the aim input through
// the event system, release, then waits for the run to end. Until the result pages exist, an
// attempt is closed with the game page's restart, which credits the pending reward at once.
#include <cstdint>
#include <functional>
#include <string>

namespace Platform {
class Engine;
}

namespace Kestova {

struct PlayedRun {
    int number = 0;
    float distance = 0.0f;     // m
    int reward = 0;            // coins credited for the run
    float bestDistance = 0.0f; // m, the level's record after the run
    bool levelCompleted = false;
};

class SessionPlayer {
public:
    using Report = std::function<void(const PlayedRun&)>;
    SessionPlayer(Platform::Engine& engine, std::uint32_t seed, double frameDt);
    // Plays up to `runs` attempts; false (with `error` set) when the game got stuck.
    bool Play(int runs, const Report& report, std::string& error);

private:
    bool Wait(double seconds, const std::function<bool()>& until);
    bool PlayOne(int number, PlayedRun& run, std::string& error);

    Platform::Engine& engine;
    double frameDt;
};

} // namespace Kestova
