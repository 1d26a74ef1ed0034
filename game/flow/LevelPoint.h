#pragma once
// A marked place on the course: its transform gives the position and, along its forward axis,
// the direction. The authoring view draws a 0.5 m sphere and a 2 m forward line in GizmoColor().
#include "platform/core/Behaviour.h"
#include "platform/math/MathTypes.h"

namespace Kestova {

class LevelPoint : public Platform::Behaviour {
public:
    static constexpr float GizmoRadius = 0.5f;     // m
    static constexpr float GizmoLineLength = 2.0f; // m

    virtual Platform::Color GizmoColor() const { return Platform::Color{1.0f, 1.0f, 1.0f, 1.0f}; }
};

} // namespace Kestova
