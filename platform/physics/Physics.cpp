/*
 * Forwards free functions to the world that PhysicsWorld::Get returns, which is created on first
 * use, even by a getter. No state is kept here, so a change of current engine takes effect on the
 * next call. The shorter query forms end in the same world calls: they pass nullptr for the body
 * to ignore, or supply a hit record that is thrown away.
 */
#include "platform/physics/Physics.h"

#include <glm/geometric.hpp>

#include "platform/physics/PhysicsWorld.h"

namespace Platform::Physics {

Vector3 gravity() { return PhysicsWorld::Get().gravity(); }
void SetGravity(Vector3 value) { PhysicsWorld::Get().SetGravity(value); }
bool queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
void SetQueriesHitTriggers(bool value) { PhysicsWorld::Get().queriesHitTriggers = value; }

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q)
{
    return PhysicsWorld::Get().Raycast(origin, direction, hit, maxDistance, layerMask, q, nullptr);
}

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q,
             const Rigidbody* ignoreBody)
{
    return PhysicsWorld::Get().Raycast(origin, direction, hit, maxDistance, layerMask, q, ignoreBody);
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q)
{
    RaycastHit hit;
    // Passing the local hit selects the overload that fills one; its contents are dropped and the
    // caller learns just whether something was hit.
    return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q)
{
    return PhysicsWorld::Get().RaycastAll(origin, direction, maxDistance, layerMask, q, nullptr);
}

bool Linecast(Vector3 from, Vector3 to, RaycastHit& hit, int layerMask, QueryTriggerInteraction q)
{
    // The unnormalised difference serves as the direction and its length as the range: from
    // (0,0,0) to (3,0,4) casts along (3,0,4) for at most 5 m. Equal end points give a zero
    // direction, which hits nothing.
    const float length = glm::length(to - from);
    return Raycast(from, to - from, hit, length, layerMask, q);
}

bool Linecast(Vector3 from, Vector3 to, int layerMask, QueryTriggerInteraction q)
{
    RaycastHit hit;
    // The hit argument leads to the overload above, so both forms share one length calculation.
    return Linecast(from, to, hit, layerMask, q);
}

bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q)
{
    return PhysicsWorld::Get().SphereCast(origin, radius, direction, hit, maxDistance, layerMask, q, nullptr);
}

bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q,
                const Rigidbody* ignoreBody)
{
    return PhysicsWorld::Get().SphereCast(origin, radius, direction, hit, maxDistance, layerMask, q, ignoreBody);
}

std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q)
{
    return PhysicsWorld::Get().OverlapSphere(center, radius, layerMask, q);
}

void IgnoreCollision(Collider& a, Collider& b, bool ignore) { PhysicsWorld::Get().IgnoreCollision(a, b, ignore); }
bool GetIgnoreCollision(const Collider& a, const Collider& b) { return PhysicsWorld::Get().GetIgnoreCollision(a, b); }
void IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::Get().IgnoreLayerCollision(a, b, ignore); }
bool GetIgnoreLayerCollision(int a, int b) { return PhysicsWorld::Get().GetIgnoreLayerCollision(a, b); }
void SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

} // namespace Platform::Physics
