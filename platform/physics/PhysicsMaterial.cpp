/*
 * Builds shared surface materials and blends the values of two touching surfaces. A caller first
 * picks the mode with Precedence, then passes it to Combine, separately for friction and for
 * bounce.
 */
#include "platform/physics/PhysicsMaterial.h"

#include <algorithm>

namespace Platform {

std::shared_ptr<PhysicsMaterial> PhysicsMaterial::Make(std::string name, float dynamicFriction, float staticFriction, float bounciness,
                                                       PhysicMaterialCombine frictionCombine, PhysicMaterialCombine bounceCombine)
{
    auto m = std::make_shared<PhysicsMaterial>();
    m->name = std::move(name);
    m->dynamicFriction = dynamicFriction;
    m->staticFriction = staticFriction;
    m->bounciness = bounciness;
    m->frictionCombine = frictionCombine;
    m->bounceCombine = bounceCombine;
    return m;
}

PhysicMaterialCombine PhysicsMaterial::Precedence(PhysicMaterialCombine a, PhysicMaterialCombine b)
{
    // The enumerators are numbered in precedence order.
    return static_cast<int>(a) >= static_cast<int>(b) ? a : b;
}

float PhysicsMaterial::Combine(float a, float b, PhysicMaterialCombine mode)
{
    switch (mode) {
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
    case PhysicMaterialCombine::Average: break;
    }
    // Average arrives here through its break. With 0.6 and 0.2 the modes give 0.4 for Average, 0.2
    // for Minimum, 0.12 for Multiply and 0.6 for Maximum.
    return (a + b) * 0.5f;
}

} // namespace Platform
