#pragma once
// The headless render pass, one per engine (owned by it, made when the first renderer is enabled
// or the first culling group is made). Once per frame after the late updates and after the
// camera system (priority 100) it lets renderers prepare (trails), takes the enabled cameras'
// views and evaluates every culling group of this engine. Which renderers would be drawn
// (enabled, on an active object, inside one of those views) is worked out when first asked after
// the pass (Drawn, Renderer::isVisible): a headless session that never asks pays nothing for
// thousands of props, and a drawing backend asks once a frame.
#include <span>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/render/Frustum.h"

namespace Platform {

class CullingGroup;
class Renderer;

class RenderSystem final : public EngineSystem {
public:
    static constexpr int PassPriority = 200;

    explicit RenderSystem(Engine* engine);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The engine's render pass, made on first use.
    static RenderSystem& For(Engine& engine);
    // The current engine's render pass if it has one. Inline and remembered: every pickup asks
    // every frame.
    static RenderSystem* Current()
    {
        Engine* e = Engine::Current();
        return e && e == lastEngine ? lastSystem : CurrentSlow(e);
    }

    void LateFrameUpdate(float deltaTime, float unscaledDeltaTime) override;
    int Priority() const override { return PassPriority; }

    // Enabled renderers, in the order they were enabled.
    std::span<Renderer* const> Renderers() const { return renderers; }
    // Renderers drawn in the last pass.
    std::span<Renderer* const> Drawn() const
    {
        Evaluate();
        return drawn;
    }
    int CullingGroupCount() const;
    // Whether anything asked what is drawn (a drawing backend, a visibility check) during this
    // frame or the last one: motion that is only for the eye can be skipped while nothing looks.
    bool Watched() const { return askedThisFrame || askedLastFrame; }

    Engine* GetEngine() const { return engine; }

private:
    friend class Renderer;
    friend class CullingGroup;
    void Add(Renderer* renderer);
    void Remove(Renderer* renderer);
    void Evaluate() const; // the drawn list of the last pass, once
    static RenderSystem* CurrentSlow(Engine* engine);
    // The last pass found (never a missing one); forgotten when that pass ends.
    static inline Engine* lastEngine = nullptr;
    static inline RenderSystem* lastSystem = nullptr;

    Engine* engine;
    std::vector<Renderer*> renderers;
    std::vector<Renderer*> preparing; // those of them with per-frame work (trails)
    mutable std::vector<Renderer*> drawn;
    static constexpr int MaxCameras = 8; // a handful of cameras
    // The cameras' views as they were at the pass; turned into frusta only when asked.
    struct View {
        float fieldOfView, aspect, nearClip, farClip;
        Quaternion rotation;
        Vector3 origin;
    };
    View views[MaxCameras];
    mutable Frustum frusta[MaxCameras];
    int cameraCount = 0;
    mutable bool evaluated = true; // nothing to work out before the first pass
    mutable bool askedThisFrame = false, askedLastFrame = false;
    std::vector<CullingGroup*> groupPass; // reused each frame
};

} // namespace Platform
