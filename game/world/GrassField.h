#pragma once
// Draws a baked grass field (GrassData) for each camera: chunks farther than drawDistance or
// outside the camera's view are skipped, the rest are one instanced draw each of their mesh
// variant. The matrices of a chunk are filled the first time it is seen and kept; nothing is
// allocated per frame. Headless, the draws are only recorded (Draws()); the desktop renderer
// reads the same list. While nothing looks at what is drawn, nothing is culled or recorded (and a
// headless session with CPU rasterisation off bakes no grass at all).
//
// The grass takes the terrain's baked shadow mask, published as "_GrassShadowmask" and
// "_GrassShadowmaskST" (lightmap uv = world (x, z) * ST.xy + ST.zw); without a baked mask the
// grass stays lit (a white mask, scale-offset zero).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/world/GrassData.h"
#include "platform/core/Behaviour.h"
#include "platform/render/Frustum.h"

namespace Platform {
class Camera;
class Material;
class Mesh;
} // namespace Platform

namespace Kestova {

// What the terrain's bake says about its lightmap; lightmapIndex -1 when it has none.
struct GrassLightmap {
    int lightmapIndex = -1;
    int lightmapCount = 0;           // baked lightmaps of the scene
    std::string shadowmaskTexture;   // empty when that lightmap has no shadow mask
    Platform::Vector4 scaleOffset{1.0f, 1.0f, 0.0f, 0.0f}; // the terrain's lightmap (sx, sy, ox, oy)
    Platform::Vector2 terrainSize{0.0f};     // W along x, D along z
    Platform::Vector2 terrainPositionXZ{0.0f};
};

struct GrassShadowmask {
    static constexpr const char* TextureProperty = "_GrassShadowmask";
    static constexpr const char* ScaleOffsetProperty = "_GrassShadowmaskST";
    static constexpr const char* WhiteTexture = "white";
    std::string texture = WhiteTexture;
    Platform::Vector4 st{0.0f};

    static GrassShadowmask Resolve(const GrassLightmap* lightmap);
    // The values last published for the grass material.
    static const GrassShadowmask& Published();
};

struct GrassDraw {
    int chunk = 0;
    int variant = 0;
    int count = 0;
    const Platform::Camera* camera = nullptr;
};

class GrassField : public Platform::Behaviour {
public:
    // Authored.
    std::shared_ptr<const GrassData> data;
    std::vector<std::shared_ptr<const Platform::Mesh>> variants;
    std::shared_ptr<const Platform::Material> material;
    float drawDistance = 55.0f; // m
    std::shared_ptr<const GrassLightmap> terrainLightmap; // optional

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // The culling of one camera: the indices of the chunks within drawDistance of `position`
    // (0 inside a chunk's box) and inside `frustum`, in chunk order, written to `visible`
    // (sized for every chunk); returns how many.
    static int CullChunks(const GrassData& data, Platform::Vector3 position, const Platform::Frustum& frustum,
                          float drawDistance, std::span<int> visible);

    // Culls and records the draws for one camera (the render pass calls it for each camera).
    void RenderCamera(const Platform::Camera& camera);

    // The draws of the last frame, every camera's in turn.
    std::span<const GrassDraw> Draws() const { return {draws.data(), drawCount}; }
    std::span<const GrassMatrix> Matrices(int chunk) const;
    bool IsShadowmaskResolved() const { return isShadowmaskResolved; }

private:
    void BuildBuffers();
    void ResolveShadowmask();

    Platform::Frustum frustumPlanes{};
    std::vector<std::vector<GrassMatrix>> matrices; // one array per chunk, sized once
    std::vector<std::uint8_t> filled;               // per chunk: its matrices are filled
    std::vector<int> visible;                       // per-camera scratch, sized once
    std::vector<GrassDraw> draws;                   // sized once: chunks × cameras seen
    std::size_t drawCount = 0;
    bool isShadowmaskResolved = false;
};

} // namespace Kestova
