/*
 * Maps a course event kind to a short lowercase word through a switch without a default; a value
 * matching no enumerator leaves the switch and returns "unknown". The strings are literals, so
 * callers must not free them.
 */
#include "game/world/CourseEvents.h"

namespace Kestova {

const char* CourseEventName(CourseEventKind kind)
{
    switch (kind) {
    case CourseEventKind::CoinTaken: return "coin";
    case CourseEventKind::GemTaken: return "gem";
    case CourseEventKind::RingBoost: return "ring";
    case CourseEventKind::RampBoost: return "ramp";
    case CourseEventKind::PlatformBoost: return "platform";
    case CourseEventKind::PropBurst: return "burst";
    case CourseEventKind::PropBreakThrough: return "break_through";
    case CourseEventKind::WaterEntered: return "water";
    case CourseEventKind::ChasmFailed: return "chasm";
    case CourseEventKind::FinishCrossed: return "finish";
    }
    return "unknown";
}

} // namespace Kestova
