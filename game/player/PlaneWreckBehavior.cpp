/*
 * Breaks the visible model into physics pieces. Explode gathers the enabled mesh renderers and
 * their joint bounds, copies each one to a loose rigid body under a new root, hides the original,
 * adds debris cubes and plays the effects. The root reference marks that a wreck exists, and the
 * list of hidden renderers lets Restore undo exactly what was hidden.
 */
#include "game/player/PlaneWreckBehavior.h"

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Bounds.h"
#include "platform/math/QuaternionMath.h"
#include "platform/math/Random.h"
#include "platform/math/VectorMath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/ParticleService.h"
#include "platform/services/SoundService.h"

namespace Kestova {

using Platform::Vector3;
using Platform::Random;

namespace {

// Draws points in the enclosing cube until one falls inside the sphere, which keeps the spread
// uniform. About half the draws succeed, so the zero fallback after 32 tries is very rare.
Vector3 InsideUnitSphere()
{
    for (int i = 0; i < 32; ++i) {
        const Vector3 p{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
    return Vector3(0.0f);
}

Vector3 OnUnitSphere()
{
    for (int i = 0; i < 32; ++i) {
        const Vector3 p = InsideUnitSphere();
        // A point too close to the centre has no reliable direction to normalise, so it is drawn
        // again.
        if (glm::dot(p, p) > 1e-4f)
            return glm::normalize(p);
    }
    return {0.0f, 1.0f, 0.0f};
}

void Grow(Platform::Bounds& b, const Platform::Bounds& other)
{
    b = Platform::Bounds::FromMinMax(glm::min(b.min(), other.min()), glm::max(b.max(), other.max()));
}

// Built on first use and then shared by the debris cubes of every wreck.
const std::shared_ptr<Platform::Mesh>& DebrisMesh()
{
    static const std::shared_ptr<Platform::Mesh> mesh = Platform::MeshBuilder::Box(Vector3(1.0f));
    return mesh;
}

} // namespace

void PlaneWreckBehavior::Explode(Platform::Transform* visual, Vector3 velocity)
{
    // One wreck at a time: a second call is ignored until Restore clears the root, otherwise the
    // first root would be lost.
    if (!visual || wreckRoot)
        return;
    Platform::GameObject* root = Platform::GameObject::Create("Plane Wreck");
    wreckRoot = root;
    const std::vector<Platform::Collider*> playerColliders = gameObject().GetComponentsInChildren<Platform::Collider>(true);

    std::vector<Platform::MeshRenderer*> sources;
    // Starts as a point at the model's position, so the centre is valid even if no renderer
    // qualifies.
    Platform::Bounds box{visual->position(), Vector3(0.0f)};
    std::shared_ptr<Platform::Material> material;
    for (Platform::MeshRenderer* renderer : visual->gameObject().GetComponentsInChildren<Platform::MeshRenderer>()) {
        if (!renderer->enabled() || !renderer->mesh())
            continue;
        // The debris cubes take the material of the first mesh found.
        if (sources.empty())
            material = renderer->sharedMaterial;
        Grow(box, renderer->bounds());
        sources.push_back(renderer);
    }

    // Call this only once the piece has its place and its collider: the collider is needed to
    // ignore the player's own, and the position gives the throw direction.
    const auto launch = [&](Platform::GameObject& piece) {
        for (Platform::Collider* own : playerColliders)
            for (Platform::Collider* mine : piece.GetComponents<Platform::Collider>())
                Platform::Physics::IgnoreCollision(*mine, *own);
        auto* rb = piece.AddComponent<Platform::Rigidbody>();
        rb->SetMass(pieceMass);
        rb->SetInterpolation(Platform::RigidbodyInterpolation::Interpolate);
        Vector3 out = piece.transform().position() - box.center;
        // A piece at the very centre has no outward direction, so it gets a random one.
        out = glm::dot(out, out) > 0.0001f ? glm::normalize(out) : OnUnitSphere();
        // The jitter is at most half as long as the direction, so the sum cannot become zero.
        out = Platform::VectorMath::Normalize(out + 0.5f * InsideUnitSphere());
        // With the defaults, a crash at 20 m/s passes on 7 m/s, and each piece adds 4.2 to 8.4 m/s
        // outwards and 2.5 to 5 m/s upwards.
        rb->SetVelocity(velocity * inheritVelocity + out * spreadSpeed * Random::Range(0.6f, 1.2f) +
                        Vector3(0.0f, 1.0f, 0.0f) * upSpeed * Random::Range(0.5f, 1.0f));
        rb->SetAngularVelocity(InsideUnitSphere() * spin);
    };

    for (Platform::MeshRenderer* source : sources) {
        Platform::Transform& t = source->transform();
        Platform::GameObject* piece = Platform::GameObject::Create(t.gameObject().GetName(), &root->transform());
        piece->transform().SetPositionAndRotation(t.position(), t.rotation());
        // The piece no longer sits under the model's parents, so it takes over their combined
        // scale.
        piece->transform().SetLocalScale(t.lossyScale());
        const auto* filter = t.gameObject().GetComponent<Platform::MeshFilter>();
        auto* pieceFilter = piece->AddComponent<Platform::MeshFilter>();
        pieceFilter->sharedMesh = filter ? filter->sharedMesh : nullptr;
        piece->AddComponent<Platform::MeshRenderer>()->sharedMaterial = source->sharedMaterial;
        auto* collider = piece->AddComponent<Platform::BoxCollider>();
        if (pieceFilter->sharedMesh) {
            const Platform::Bounds local = pieceFilter->sharedMesh->bounds;
            collider->SetCenter(local.center);
            // A flat mesh has no thickness on one axis; the minimum keeps its box from being flat
            // too.
            collider->SetSize(glm::max(local.size(), Vector3(0.02f)));
        }
        launch(*piece);
        // Only renderers that were enabled get this far, so Restore will not show parts that were
        // already hidden before the crash.
        source->SetEnabled(false);
        hiddenRenderers.emplace_back(source);
    }

    const float r = glm::length(box.extents);
    for (int i = 0; i < debrisCount; ++i) {
        Platform::GameObject* debris = Platform::GameObject::Create("Debris", &root->transform());
        const Vector3 angles{Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f)};
        // Cubes start within half of this radius from the centre: up to 1 m away when the radius
        // is 2 m.
        debris->transform().SetPositionAndRotation(box.center + r * InsideUnitSphere() * 0.5f, Platform::QuaternionMath::Euler(angles));
        // The mesh is a unit cube, so the scale is the edge length.
        debris->transform().SetLocalScale(Vector3(Random::Range(debrisSize.x, debrisSize.y)));
        debris->AddComponent<Platform::MeshFilter>()->sharedMesh = DebrisMesh();
        debris->AddComponent<Platform::MeshRenderer>()->sharedMaterial = material;
        debris->AddComponent<Platform::BoxCollider>();
        launch(*debris);
    }

    Platform::ParticleService::Play(ExplosionParticle, box.center);
    Platform::SoundService::PlaySound("explosion_long", 1.0f);
}

// Does nothing harmful without a wreck: the root and each renderer are checked first, as they may
// have been destroyed meanwhile. Clearing the root lets Explode run again.
void PlaneWreckBehavior::Restore()
{
    if (Platform::GameObject* root = wreckRoot.Get())
        Platform::Object::Destroy(root);
    wreckRoot.Reset();
    for (const Platform::Ref<Platform::Renderer>& renderer : hiddenRenderers)
        if (Platform::Renderer* r = renderer.Get())
            r->SetEnabled(true);
    hiddenRenderers.clear();
}

void PlaneWreckBehavior::OnDestroy()
{
    // The pieces sit at the scene root; they go with the player that made them.
    if (Platform::GameObject* root = wreckRoot.Get())
        Platform::Object::Destroy(root);
}

} // namespace Kestova
