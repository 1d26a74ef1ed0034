#pragma once
// A picture by name, as authored content refers to it: the backend resolves the name; the size
// (pixels, (0, 0) when unknown) gives aspect ratios and native sizes. An empty name is no sprite.
#include <string>

#include "platform/math/MathTypes.h"

namespace Platform {

struct Sprite {
    std::string name;
    Vector2 size{0.0f, 0.0f}; // px

    bool empty() const { return name.empty(); }
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const Sprite&) const = default;
};

} // namespace Platform
