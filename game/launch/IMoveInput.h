#pragma once
#include "platform/math/MathTypes.h"

namespace Kestova {

// The steering value: x left/right, y down/up, inside the unit disc; (0, 0) when untouched.
class IMoveInput {
public:
    virtual ~IMoveInput() = default;
    virtual Platform::Vector2 GetMoveValue() const = 0;
};

} // namespace Kestova
