#pragma once
#include "game/flow/LevelPoint.h"

namespace Kestova {

// The end of the course.
class FinishPoint : public LevelPoint {
public:
    Platform::Color GizmoColor() const override { return Platform::Color{1.0f, 0.0f, 0.0f, 1.0f}; }
};

} // namespace Kestova
