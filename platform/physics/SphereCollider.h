#pragma once
#include "platform/physics/Collider.h"

namespace Platform {

class SphereCollider final : public Collider {
public:
    Vector3 center() const { return centerValue; }
    float radius() const { return radiusValue; }
    void SetCenter(Vector3 value);
    void SetRadius(float value); // m, > 0; scaled by the largest axis of the object's scale

protected:
    std::shared_ptr<btCollisionShape> CreateShape(Vector3 scale, std::string& error) const override;
    Vector3 ShapeCenter() const override { return centerValue; }
    float Volume(Vector3 scale) const override;

private:
    Vector3 centerValue{0.0f};
    float radiusValue = 0.5f;
};

} // namespace Platform
