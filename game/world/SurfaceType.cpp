/*
 * Gives each surface kind a fixed name; a value outside the enum, such as a cast 7, reads as
 * "Normal".
 */
#include "game/world/SurfaceType.h"

namespace Kestova {

const char* SurfaceTypeName(SurfaceType type)
{
    switch (type) {
    case SurfaceType::Normal: return "Normal";
    case SurfaceType::Ice: return "Ice";
    case SurfaceType::Snow: return "Snow";
    case SurfaceType::Grass: return "Grass";
    case SurfaceType::Sand: return "Sand";
    }
    return "Normal";
}

} // namespace Kestova
