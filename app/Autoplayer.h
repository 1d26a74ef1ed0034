#pragma once
// Plays attempts as a person would, through pointer events only: it waits for the start screen,
// sometimes buys the upgrades it can afford (cheapest first), taps to start, pulls the sling with
// some variety, steers with the stick towards the boosts and coins ahead (else the course's
// centre), sometimes doubles the reward with the video, continues, and waits for the next start
// screen. Every phase has a game-time limit; a phase that does not happen in it ends the attempt
// with an error naming it.
#include <cstdint>
#include <random>
#include <string>

namespace Kestova {

class UiDriver;

struct AutoplayerSettings {
    double buyChance = 0.5;            // share of start-screen visits that buy affordable upgrades
    int maxPurchasesPerVisit = 6;      // stages bought in one visit at most
    double doubleChance = 0.35;        // share of offered doublings taken
    float minPull = 0.6f;              // share of the aim input's full pull
    float maxPull = 1.0f;
    float maxSide = 0.15f;             // share of the full pull, to either side
    double minDragSeconds = 0.3;       // s the pull takes
    double maxDragSeconds = 0.6;
    bool steer = true;                 // off: the stick is never touched
    float steerDeadMetres = 2.0f;      // m off the centre line left alone (steering scrubs speed)
    float steerFullMetres = 6.0f;      // m off the centre line that asks for a full stick
    float steerLookAhead = 0.8f;       // s of sideways drift counted in
    float boostLookAhead = 45.0f;      // m ahead a boost (ramp, pad, ring) is steered for
    float coinLookAhead = 25.0f;       // m ahead a coin is steered for, with no boost in reach
    float minTargetAhead = 4.0f;       // m: nearer than this it is too late to steer for it
    float maxTargetSide = 9.0f;        // m to the side at most
    float targetDeadMetres = 0.4f;     // m off a target left alone
    float minTargetSpeed = 10.0f;      // m/s below which nothing is steered for
    float targetMaxStick = 0.5f;       // share of the stick used to steer for a target
    float wallLookAhead = 35.0f;       // m ahead a plank wall is steered around
    float wallClearance = 4.5f;        // m from its middle to pass it
    float hazardMargin = 3.0f;         // m kept from the edge of a pond (and of a chasm, for what cannot fly)
    float maxHazardHalfWidth = 10.0f;  // m: a wider hazard spans the course, nothing to steer round
    double startScreenLimit = 60.0;    // s of game time for each phase
    double progressionWatch = 1.5;     // s the progression road is watched before going back
    double launchLimit = 10.0;
    double runLimit = 600.0;
    double resultLimit = 60.0;
};

class Autoplayer {
public:
    Autoplayer(UiDriver& driver, std::uint32_t seed, AutoplayerSettings settings = {});

    // One attempt, from the start screen to the next start screen; false with `error` set when a
    // phase did not happen within its limit.
    bool PlayAttempt(int number, std::string& error);
    // Until the start screen is shown, not animating, its coins landed (a person's pace; the
    // reward is credited before they fly) and the player waits.
    bool StartScreenReady();
    const char* StartScreenMissing();
    bool WaitForStartScreen(double limit);

    int Purchases() const { return purchases; }
    int Doublings() const { return doublings; }

private:
    bool MaybeBuyUpgrade();
    bool Aim(std::string& phase);
    bool Steer();
    bool FinishResult(std::string& phase);
    double Uniform(double min, double max);

    UiDriver& driver;
    AutoplayerSettings settings;
    std::mt19937 random;
    std::string startScreenProblem; // why the last wait for the start screen failed
    int purchases = 0;
    int doublings = 0;
};

} // namespace Kestova
