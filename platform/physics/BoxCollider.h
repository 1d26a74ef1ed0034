/*
 * Holds a box collider's centre and size before scaling, starting as a unit cube, and gives the
 * Collider base its shape, centre and volume.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace Platform {

class BoxCollider final : public Collider {
public:
    Vector3 center() const { return centerValue; }
    Vector3 size() const { return sizeValue; }
    void SetCenter(Vector3 value);
    void SetSize(Vector3 value); // m, every component > 0

protected:
    std::shared_ptr<btCollisionShape> CreateShape(Vector3 scale, std::string& error) const override;
    Vector3 ShapeCenter() const override { return centerValue; }
    float Volume(Vector3 scale) const override;

private:
    Vector3 centerValue{0.0f};
    // Full edge lengths, not half sizes; SetSize keeps them above zero.
    Vector3 sizeValue{1.0f};
};

} // namespace Platform
