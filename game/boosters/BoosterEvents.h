#pragma once
// What happened to the boosters, for the event log and tools: a booster taken from a cube, a
// booster switched on, taken again while on, or ended. Raising without listeners costs nothing.
#include <string>

#include "platform/core/Event.h"
#include "platform/math/MathTypes.h"

namespace Kestova {

class Booster;

enum class BoosterEventKind {
    Picked,    // taken from a booster pickup or box; fromBox
    Activated, // duration (0 for an instant booster)
    Refreshed, // a timed booster taken again while on: its timer restarts at duration
    Expired,   // a timed booster ended; cleared = ended by the run preparation, not its timer
};

struct BoosterEvent {
    BoosterEventKind kind = BoosterEventKind::Activated;
    const Booster* booster = nullptr;
    Platform::Vector3 position{0.0f}; // the player's, m
    float duration = 0.0f;            // s
    bool fromBox = false;
    bool cleared = false;
};

class BoosterEvents {
public:
    static Platform::Event<const BoosterEvent&>& OnEvent()
    {
        static Platform::Event<const BoosterEvent&> event;
        return event;
    }
    static void Raise(const BoosterEvent& e) { OnEvent().Invoke(e); }
};

} // namespace Kestova
