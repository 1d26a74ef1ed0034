#pragma once
// Surface properties shared by colliders. Two touching colliders combine their values by the
// combine mode of higher precedence: Maximum > Multiply > Minimum > Average.
#include <memory>
#include <string>

namespace Platform {

enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicsMaterial {
    std::string name;
    float dynamicFriction = 0.6f; // while sliding
    float staticFriction = 0.6f;  // while at rest against the surface
    float bounciness = 0.0f;      // 0 no bounce .. 1 no energy lost
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    static std::shared_ptr<PhysicsMaterial> Make(std::string name, float dynamicFriction, float staticFriction, float bounciness,
                                                 PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average,
                                                 PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average);
    // The mode that wins when two colliders differ, and the combined value.
    static PhysicMaterialCombine Precedence(PhysicMaterialCombine a, PhysicMaterialCombine b);
    static float Combine(float a, float b, PhysicMaterialCombine mode);
};

} // namespace Platform
