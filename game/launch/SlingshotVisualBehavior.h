#pragma once
// One look of the slingshot: where the band is tied, the poles that bounce on an upgrade, and
// how the band is drawn.
#include <memory>

#include "platform/core/Behaviour.h"

namespace Platform {
class Material;
class Transform;
} // namespace Platform

namespace Kestova {

class SlingshotVisualBehavior : public Platform::Behaviour {
public:
    Platform::Transform* leftRopeAnchor = nullptr;
    Platform::Transform* rightRopeAnchor = nullptr;
    Platform::Transform* leftPole = nullptr;
    Platform::Transform* rightPole = nullptr;
    std::shared_ptr<Platform::Material> ropeMaterial;
    float ropeWidth = 0.08f; // m
};

} // namespace Kestova
