#pragma once
#include <cstdint>

namespace Kestova {

// Timed boosters change the player for their duration; instant ones act once.
enum class BoosterType : std::int32_t { Timed = 0, Instant = 1 };

} // namespace Kestova
