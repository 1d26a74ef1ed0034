#pragma once
// The static face of the physics of the current engine: gravity, queries, layers and ignored
// pairs. Directions need not be unit length (a zero direction hits nothing). Every query takes a
// layer mask (bit n = layer n) and a trigger option; casts never report a collider their origin
// starts inside.
#include <limits>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/math/MathTypes.h"
#include "platform/physics/RaycastHit.h"

namespace Platform {

class Collider;
class Rigidbody;

namespace Physics {

constexpr float Infinity = std::numeric_limits<float>::infinity();

Vector3 gravity();
void SetGravity(Vector3 value);
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool value);

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
             int layerMask = Layers::DefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
// Same, skipping every collider of `ignoreBody` (a vehicle's own colliders).
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q,
             const Rigidbody* ignoreBody);
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity, int layerMask = Layers::DefaultRaycastLayers,
             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
// One hit per collider, nearest first.
std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                                   int layerMask = Layers::DefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
bool Linecast(Vector3 from, Vector3 to, RaycastHit& hit, int layerMask = Layers::DefaultRaycastLayers,
              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
bool Linecast(Vector3 from, Vector3 to, int layerMask = Layers::DefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                int layerMask = Layers::DefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                QueryTriggerInteraction q, const Rigidbody* ignoreBody);
// Colliders touching the sphere, in creation order.
std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = Layers::AllLayers,
                                     QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

// Pairs of colliders that neither collide nor report triggers. For colliders that are parts of
// a body's compound shape the pair is decided per collision object (the whole body).
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
bool GetIgnoreCollision(const Collider& a, const Collider& b);
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);

// Applies pending transform changes to the physics world at once.
void SyncTransforms();

} // namespace Physics

} // namespace Platform
