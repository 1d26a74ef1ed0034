#pragma once
// Heights of a terrain on a regular grid. The grid's corner sits at the terrain object's
// position and extends over +X and +Z.
#include <vector>

namespace Platform {

struct HeightField {
    int resolutionX = 0, resolutionZ = 0; // samples along X and Z (at least 2 each)
    float sizeX = 0.0f;                   // m, extent along X
    float sizeY = 0.0f;                   // m, height of a sample of value 1
    float sizeZ = 0.0f;                   // m, extent along Z
    std::vector<float> heights;           // normalised 0..1, row-major: z rows of x samples
};

} // namespace Platform
