#pragma once
// Draws the 3D scene from the render model of platform/render and the terrains of
// platform/world, as the main camera (the virtual camera brain's output) sees it:
//   shadow pass  - depth of the opaque meshes from the sun into a shadow map;
//   sky          - a gradient from the horizon to the zenith with a sun glow;
//   opaque       - meshes grouped by mesh and drawn instanced (colour, emission and the world
//                  matrix per instance, so differently coloured props still share a batch), and
//                  the terrains with their painted layers blended;
//   transparent  - meshes whose colour has alpha below 1, back to front, then lines, trails and
//                  particles as camera-facing strips and quads.
// Which renderers are drawn is the render pass's decision (RenderSystem::Drawn), so the culling
// of the headless engine is the culling here. Needs a current GL 3.3 context.
#include <memory>
#include <string>

#include "platform/desktop/GlProgram.h"
#include "platform/desktop/RenderStats.h"
#include "platform/math/MathTypes.h"

namespace Platform {

struct SceneLook {
    Color zenith{0.32f, 0.58f, 0.92f, 1.0f};
    Color horizon{0.80f, 0.90f, 0.98f, 1.0f};
    Color sunColor{1.0f, 0.96f, 0.88f, 1.0f};
    Color skyAmbient{0.55f, 0.62f, 0.75f, 1.0f};
    Color groundAmbient{0.35f, 0.33f, 0.28f, 1.0f};
    Vector3 towardsSun{-0.35f, 0.8f, -0.45f}; // normalised when used
    float fogStart = 40.0f;    // m from the camera
    float fogDensity = 0.006f; // per m beyond the start
    int shadowMapSize = 1024;  // px
    float shadowRange = 40.0f; // m around the camera's focus covered by the shadow map
    float maxTerrainDistance = 450.0f; // m; beyond it the fog has the terrain
    bool drawTerrain = true;   // off for pictures that compare a view with and without it
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the programs for `target`; false with `error` set.
    bool Init(std::string& error, GlslTarget target = GlslTarget::Core330);
    // Draws into the bound framebuffer of `width` x `height` pixels; adds to `stats`.
    void Render(int width, int height, RenderStats& stats);

    SceneLook look;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace Platform
