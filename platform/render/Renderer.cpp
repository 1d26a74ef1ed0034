/*
 * Lists a renderer with the current engine's render pass while it is enabled, and resolves the
 * values it draws with. Each Resolved lookup tries the property block, then a value set in the
 * shared material, then the process-wide globals, and falls back to the material's own getter.
 * Visibility is read only after the pass has been asked to evaluate.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ShaderGlobals.h"

namespace Platform {

Renderer::~Renderer()
{
    // The pass lists renderers by raw pointer, so one that is still listed must leave before its
    // memory goes.
    if (system)
        system->Remove(this);
}

Material& Renderer::material()
{
    // Replacing sharedMaterial makes this test fail, so the next call clones the new material and
    // drops the old copy; don't keep the returned reference across such a change.
    if (!HasInstanceMaterial()) {
        instance = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        instance->name = (sharedMaterial ? sharedMaterial->name : std::string("Default")) + " (Instance)";
        sharedMaterial = instance;
    }
    return *instance;
}

Color Renderer::ResolvedColor(std::string_view property) const
{
    if (const Color* c = propertyBlock.Properties().FindColor(property))
        return *c;
    // The Find call tells a set property from an unset one; without it the getter's neutral value
    // would hide a global.
    if (sharedMaterial && sharedMaterial->Properties().FindColor(property))
        return sharedMaterial->GetColor(property);
    if (const Color* g = ShaderGlobals::FindColor(property))
        return *g;
    return sharedMaterial ? sharedMaterial->GetColor(property) : Color{};
}

float Renderer::ResolvedFloat(std::string_view property) const
{
    if (const float* f = propertyBlock.Properties().FindFloat(property))
        return *f;
    if (sharedMaterial && sharedMaterial->Properties().FindFloat(property))
        return sharedMaterial->GetFloat(property);
    if (const float* g = ShaderGlobals::FindFloat(property))
        return *g;
    return sharedMaterial ? sharedMaterial->GetFloat(property) : 0.0f;
}

Vector4 Renderer::ResolvedVector(std::string_view property) const
{
    if (const Vector4* v = propertyBlock.Properties().FindVector(property))
        return *v;
    if (sharedMaterial && sharedMaterial->Properties().FindVector(property))
        return sharedMaterial->GetVector(property);
    if (const Vector4* g = ShaderGlobals::FindVector(property))
        return *g;
    return sharedMaterial ? sharedMaterial->GetVector(property) : Vector4(0.0f);
}

glm::mat4 Renderer::localToWorldMatrix() const
{
    return transform().localToWorldMatrix();
}

void Renderer::OnEnable()
{
    // Enabling again while listed must not add the renderer twice.
    if (system)
        return;
    if (Engine* engine = Engine::Current())
        RenderSystem::For(*engine).Add(this);
}

bool Renderer::isVisible() const
{
    if (system)
        system->Evaluate();
    return visible;
}

void Renderer::OnDisable()
{
    visible = false;
    if (system)
        system->Remove(this);
}

} // namespace Platform
