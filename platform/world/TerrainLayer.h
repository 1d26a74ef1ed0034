#pragma once
// One painted texture layer of a terrain. Layers are shared assets compared by identity: two
// terrains painted with the same layer hold the same object.
#include <string>

#include "platform/math/MathTypes.h"

namespace Platform {

struct TerrainLayer {
    std::string name;
    Vector2 tileSize{15.0f, 15.0f}; // m, texture repeat on the ground
    Color tint{};                   // diffuse tint of the layer's texture
};

} // namespace Platform
