#pragma once
// What happened on the course, for the event log and tools: raised by the pickups and props
// as they act. Raising without listeners costs nothing.
#include <cstdint>

#include "platform/core/Event.h"
#include "platform/math/MathTypes.h"

namespace Kestova {

enum class CourseEventKind {
    CoinTaken,        // amount; oneTime
    GemTaken,         // amount (always one-time or not as authored; gems reach the wallet at once)
    RingBoost,        // value = speed added
    RampBoost,        // the player entered a boost ramp
    PlatformBoost,    // value = speed added
    PropBurst,        // a soft breakable
    PropBreakThrough, // a solid breakable gave way; value = impact speed
    WaterEntered,
    ChasmFailed,
    FinishCrossed,
};

struct CourseEvent {
    CourseEventKind kind = CourseEventKind::CoinTaken;
    Platform::Vector3 position{0.0f};
    std::int32_t amount = 0;
    bool oneTime = false;
    float value = 0.0f;
};

class CourseEvents {
public:
    static Platform::Event<const CourseEvent&>& OnEvent()
    {
        static Platform::Event<const CourseEvent&> event;
        return event;
    }
    static void Raise(const CourseEvent& e) { OnEvent().Invoke(e); }
};

// "coin", "gem", "ring", "ramp", "platform", "burst", "break_through", "water", "chasm", "finish".
const char* CourseEventName(CourseEventKind kind);

} // namespace Kestova
