/*
 * Lists the phases of a run, each with an explicit value.
 */
#pragma once

namespace Kestova {

enum class CharacterState { Idle = 0, Aiming = 1, Launched = 2, Crashed = 3, Sinking = 4, Finished = 5 };

} // namespace Kestova
