#pragma once
#include <cstdint>

namespace Kestova {

// What a vehicle drives on. Normal is the answer whenever nothing more specific is known.
enum class SurfaceType : std::int32_t { Normal = 0, Ice = 1, Snow = 2, Grass = 3, Sand = 4 };

const char* SurfaceTypeName(SurfaceType type);

} // namespace Kestova
