/*
 * Maps an aim input type to a constant string, with "Unknown" for values outside the enum.
 */
#include "game/launch/AimInputType.h"

namespace Kestova {

const char* AimInputTypeName(AimInputType type)
{
    switch (type) {
    case AimInputType::Drag: return "Drag";
    case AimInputType::Timing: return "Timing";
    }
    return "Unknown";
}

} // namespace Kestova
