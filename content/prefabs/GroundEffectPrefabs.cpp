// The ground feedback's effects, named by content/data/Surfaces.json: the dust cloud under the
// player and the debris each surface throws up. Their rates are the full rates; the ground dust
// scales them by speed and surface.
#include "content/prefabs/PrefabRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace Kestova {

using namespace Platform;

namespace {

struct EffectStyle {
    const char* name;
    float rate;     // particles per second at full emission
    float lifetime; // s
    float speed;    // m/s
    float size;     // m
    Color color;
    Vector3 shape;  // emitter box, m
};

const EffectStyle kGroundEffects[] = {
    {"Ground Dust", 60.0f, 1.2f, 1.5f, 0.9f, {1.0f, 1.0f, 1.0f, 0.55f}, {1.6f, 0.2f, 1.0f}},
    {"Snow Spray", 70.0f, 0.6f, 4.0f, 0.3f, {0.96f, 0.98f, 1.0f, 0.9f}, {1.4f, 0.1f, 0.6f}},
    {"Sand Spray", 50.0f, 0.7f, 3.0f, 0.25f, {0.84f, 0.72f, 0.48f, 0.9f}, {1.4f, 0.1f, 0.6f}},
    {"Grass Clippings", 25.0f, 0.9f, 2.5f, 0.12f, {0.32f, 0.52f, 0.22f, 1.0f}, {1.2f, 0.1f, 0.5f}},
};

void BuildEffect(GameObject& root, const EffectStyle& style)
{
    auto* effect = root.AddComponent<ParticleSystem>();
    effect->emissionRate = style.rate;
    effect->startLifetime = style.lifetime;
    effect->startSpeed = style.speed;
    effect->startSize = style.size;
    effect->startColor = style.color;
    effect->shapeScale = style.shape;
    effect->maxParticles = static_cast<int>(style.rate * style.lifetime) + 8;
}

} // namespace

void RegisterGroundEffectPrefabs(PrefabRegistry& registry)
{
    for (const EffectStyle& style : kGroundEffects)
        registry.Add({style.name, [style](GameObject& root) { BuildEffect(root, style); }});
}

} // namespace Kestova
