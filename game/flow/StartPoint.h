#pragma once
#include "game/flow/LevelPoint.h"

namespace Kestova {

// Where a run starts and which way it is launched.
class StartPoint : public LevelPoint {
public:
    Platform::Color GizmoColor() const override { return Platform::Color{0.0f, 1.0f, 0.0f, 1.0f}; }
};

} // namespace Kestova
