#pragma once
// What is left of a crashed airplane: every mesh of the model becomes a loose rigid piece under
// a "Plane Wreck" root, with a few debris cubes, all thrown outwards from the model's centre;
// the model itself is hidden. Restore (the next airplane run) removes the pieces and shows the
// model again.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"

namespace Platform {
class GameObject;
class Renderer;
class Transform;
} // namespace Platform

namespace Kestova {

class PlaneWreckBehavior : public Platform::Behaviour {
public:
    static constexpr const char* ExplosionParticle = "Plane Explosion";

    float inheritVelocity = 0.35f;
    float spreadSpeed = 7.0f;  // m/s
    float upSpeed = 5.0f;      // m/s
    float spin = 12.0f;        // rad/s
    float pieceMass = 2.0f;    // kg
    int debrisCount = 10;
    Platform::Vector2 debrisSize{0.12f, 0.35f}; // m, random range

    void Explode(Platform::Transform* visual, Platform::Vector3 velocity);
    void Restore();
    void OnDestroy() override;

    bool HasWreck() const { return static_cast<bool>(wreckRoot); }
    Platform::GameObject* WreckRoot() const { return wreckRoot.Get(); }

private:
    Platform::Ref<Platform::GameObject> wreckRoot; // at the scene root: it may outlive a level object
    std::vector<Platform::Ref<Platform::Renderer>> hiddenRenderers;
};

} // namespace Kestova
