#pragma once
// A static height field placed with its corner at the object's position, over +X and +Z (the
// object's rotation and scale are not applied). Ray casts over it use a chunked accelerator.
#include "platform/physics/Collider.h"
#include "platform/physics/HeightField.h"

namespace Platform {

class TerrainCollider final : public Collider {
public:
    // Copies the heights; call again when they change.
    void SetHeightField(HeightField field);
    const HeightField& heightField() const { return field; }
    // Height of the surface (m, world) under a world point, as the collider sees it.
    float SampleHeight(Vector3 worldPosition) const;

protected:
    std::shared_ptr<btCollisionShape> CreateShape(Vector3 scale, std::string& error) const override;
    Vector3 ShapeCenter() const override;
    float Volume(Vector3) const override { return 0.0f; }
    bool StaticOnly() const override { return true; }
    bool PositionOnly() const override { return true; }

private:
    HeightField field;
};

} // namespace Platform
