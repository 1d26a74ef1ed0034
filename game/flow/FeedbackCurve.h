#pragma once
// A response curve over 0..1 given by keys (x ascending), read piecewise linearly and held flat
// outside the first and last key. The default is the identity from (0, 0) to (1, 1).
#include <vector>

#include "platform/math/MathTypes.h"

namespace Kestova {

struct FeedbackCurve {
    std::vector<Platform::Vector2> keys{{0.0f, 0.0f}, {1.0f, 1.0f}};

    float Evaluate(float x) const
    {
        if (keys.empty())
            return 0.0f;
        if (x <= keys.front().x)
            return keys.front().y;
        for (std::size_t i = 1; i < keys.size(); ++i) {
            const Platform::Vector2 a = keys[i - 1], b = keys[i];
            if (x <= b.x)
                return b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : b.y;
        }
        return keys.back().y;
    }
};

} // namespace Kestova
