/*
 * Tells the kinds of aim input apart and names them.
 */
#pragma once

namespace Kestova {

enum class AimInputType { Drag = 0, Timing = 1 };

const char* AimInputTypeName(AimInputType type);

} // namespace Kestova
