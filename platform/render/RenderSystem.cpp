/*
 * Keeps an engine's list of renderers and works out which of them its cameras see. The late frame
 * step copies the camera views, lets renderers prepare, marks the previous visibility result as
 * out of date and then runs the culling groups. Visibility itself is computed on demand, at most
 * once between two such steps, from the copied views and the renderers' bounds at the time of
 * asking.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CullingGroup.h"
#include "platform/render/Frustum.h"
#include "platform/render/Renderer.h"

namespace Platform {

namespace {
// Its address is the key under which the engine stores this system; the value is never read.
const char systemKey = 0;
} // namespace

RenderSystem::RenderSystem(Engine* owner) : engine(owner) {}

RenderSystem::~RenderSystem()
{
    // The lookup cache is shared between systems, so it is emptied only when it points at this
    // one.
    if (lastSystem == this) {
        lastEngine = nullptr;
        lastSystem = nullptr;
    }
    // Renderers and groups may outlive the engine's teardown order; they must not point here.
    for (Renderer* r : renderers)
        r->system = nullptr;
    for (CullingGroup* g : CullingGroup::All())
        if (g->system == this)
            g->system = nullptr;
}

RenderSystem& RenderSystem::For(Engine& engine)
{
    if (EngineSystem* owned = engine.FindOwnedSystem(&systemKey))
        return static_cast<RenderSystem&>(*owned);
    return static_cast<RenderSystem&>(engine.AdoptSystem(&systemKey, std::make_unique<RenderSystem>(&engine)));
}

// Only a hit is cached. A miss is looked up again next time, so a system created later is still
// found.
RenderSystem* RenderSystem::CurrentSlow(Engine* engine)
{
    auto* found = engine ? static_cast<RenderSystem*>(engine->FindOwnedSystem(&systemKey)) : nullptr;
    if (found) {
        lastEngine = engine;
        lastSystem = found;
    }
    return found;
}

int RenderSystem::CullingGroupCount() const
{
    return static_cast<int>(std::count_if(CullingGroup::All().begin(), CullingGroup::All().end(), [this](const CullingGroup* g) { return g->system == this; }));
}

void RenderSystem::Add(Renderer* renderer)
{
    renderer->system = this;
    renderers.push_back(renderer);
    if (renderer->preparesFrames)
        preparing.push_back(renderer);
}

// `preparesFrames` must hold the same value here as in Add, or the pointer stays behind in
// `preparing`. Clearing `drawn` too keeps a result already computed this frame from holding a
// removed renderer.
void RenderSystem::Remove(Renderer* renderer)
{
    renderer->system = nullptr;
    renderers.erase(std::remove(renderers.begin(), renderers.end(), renderer), renderers.end());
    if (renderer->preparesFrames)
        preparing.erase(std::remove(preparing.begin(), preparing.end(), renderer), preparing.end());
    drawn.erase(std::remove(drawn.begin(), drawn.end(), renderer), drawn.end());
}

void RenderSystem::LateFrameUpdate(float deltaTime, float /*unscaledDeltaTime*/)
{
    cameraCount = 0;
    // Active cameras beyond MaxCameras are left out and do not affect visibility.
    for (Camera* camera : Camera::allCameras())
        if (camera->isActiveAndEnabled() && cameraCount < MaxCameras) {
            const Transform& t = camera->transform();
            views[cameraCount++] = {camera->fieldOfView, camera->aspect(), camera->nearClipPlane, camera->farClipPlane,
                                    t.rotation(), t.position()};
        }
    // Walked by index, since a renderer registered during PrepareFrame can reallocate the list; it
    // is then reached in this same loop.
    for (std::size_t i = 0; i < preparing.size(); ++i)
        preparing[i]->PrepareFrame(deltaTime);
    evaluated = false;
    // Shifts the flag by one frame, so whether anyone asked for visibility last frame stays known
    // while this frame's requests are gathered.
    askedLastFrame = askedThisFrame;
    askedThisFrame = false;

    // Callbacks may make or delete groups: walk a copy, skipping groups gone meanwhile.
    groupPass.clear();
    for (CullingGroup* g : CullingGroup::All())
        if (g->system == this)
            groupPass.push_back(g);
    for (CullingGroup* g : groupPass) {
        const auto& all = CullingGroup::All();
        // The list search comes first because it compares only pointers; `g->system` may be read
        // only once the group is known to exist.
        if (std::find(all.begin(), all.end(), g) != all.end() && g->system == this)
            g->Evaluate();
    }
}

void RenderSystem::Evaluate() const
{
    // Set before the early return, so requests answered from the existing result count as well.
    askedThisFrame = true;
    if (evaluated)
        return;
    evaluated = true;
    drawn.clear();
    for (int i = 0; i < cameraCount; ++i) {
        const View& v = views[i];
        frusta[i] = Frustum::FromView(v.fieldOfView, v.aspect, v.nearClip, v.farClip, v.rotation, v.origin);
    }
    for (Renderer* r : renderers) {
        bool seen = false;
        if (r->isActiveAndEnabled()) {
            const Bounds box = r->bounds();
            // Stops at the first camera that sees the box. Without cameras, or when the renderer
            // is inactive, `seen` stays false.
            for (int i = 0; i < cameraCount && !seen; ++i)
                seen = frusta[i].Intersects(box);
        }
        r->visible = seen;
        if (seen)
            drawn.push_back(r);
    }
}

} // namespace Platform
