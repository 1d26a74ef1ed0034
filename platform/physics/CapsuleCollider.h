#pragma once
#include "platform/physics/Collider.h"

namespace Platform {

class CapsuleCollider final : public Collider {
public:
    Vector3 center() const { return centerValue; }
    float radius() const { return radiusValue; }
    float height() const { return heightValue; }
    int direction() const { return directionValue; }
    void SetCenter(Vector3 value);
    void SetRadius(float value);    // m, > 0
    void SetHeight(float value);    // m, whole length including both caps; below 2 x radius it is a sphere
    void SetDirection(int value);   // 0 X, 1 Y, 2 Z

protected:
    std::shared_ptr<btCollisionShape> CreateShape(Vector3 scale, std::string& error) const override;
    Vector3 ShapeCenter() const override { return centerValue; }
    float Volume(Vector3 scale) const override;

private:
    Vector3 centerValue{0.0f};
    float radiusValue = 0.5f;
    float heightValue = 2.0f;
    int directionValue = 1;
};

} // namespace Platform
