/*
 * Draws the visible grass chunks of each camera and keeps the list of those draws. LateUpdate
 * resets the list, then RenderCamera culls, fills the matrices of newly seen chunks and appends
 * one draw per chunk. Buffers are built on first use and dropped on disable. The shadow mask is
 * resolved once per enable into a single value shared by all fields.
 */
#include "game/world/GrassField.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderSystem.h"

namespace Kestova {

namespace {

// One mask for the whole process: the field that resolves last sets what Published returns.
GrassShadowmask& PublishedMask()
{
    static GrassShadowmask mask;
    return mask;
}

// Per axis, the distance beyond the box face, or 0 within it. An x offset of 20 against an extent
// of 8 gives 12, or 144 squared.
float SquaredDistanceToBox(Platform::Vector3 p, const Platform::Bounds& box)
{
    const Platform::Vector3 d = glm::max(glm::abs(p - box.center) - box.extents, Platform::Vector3(0.0f));
    return glm::dot(d, d);
}

} // namespace

GrassShadowmask GrassShadowmask::Resolve(const GrassLightmap* lightmap)
{
    GrassShadowmask mask;
    // Without a usable bake, or with a terrain size that would divide by zero, the default white
    // mask is returned.
    if (!lightmap || lightmap->lightmapIndex < 0 || lightmap->lightmapIndex >= lightmap->lightmapCount ||
        lightmap->shadowmaskTexture.empty() || !(lightmap->terrainSize.x > 0.0f) || !(lightmap->terrainSize.y > 0.0f))
        return mask;
    const Platform::Vector4 so = lightmap->scaleOffset;
    const float sx = so.x / lightmap->terrainSize.x;
    const float sy = so.y / lightmap->terrainSize.y;
    mask.texture = lightmap->shadowmaskTexture;
    // Folds the terrain's position and size into one scale and offset. For size 100, position -50,
    // scale 0.5 and offset 0.25, the scale is 0.005 and the offset 0.5, so world -50 maps to 0.25,
    // the terrain's own offset.
    mask.st = {sx, sy, so.z - sx * lightmap->terrainPositionXZ.x, so.w - sy * lightmap->terrainPositionXZ.y};
    return mask;
}

const GrassShadowmask& GrassShadowmask::Published() { return PublishedMask(); }

void GrassField::OnEnable() { isShadowmaskResolved = false; }

void GrassField::OnDisable()
{
    // Emptying the matrices makes their count differ from the chunk count, so the next
    // RenderCamera builds the buffers again.
    matrices.clear();
    filled.clear();
    visible.clear();
    draws.clear();
    drawCount = 0;
}

void GrassField::BuildBuffers()
{
    const int n = data->ChunkCount();
    matrices.assign(static_cast<std::size_t>(n), {});
    for (int i = 0; i < n; ++i)
        matrices[static_cast<std::size_t>(i)].resize(static_cast<std::size_t>(std::max(0, data->GetCount(i))));
    filled.assign(static_cast<std::size_t>(n), 0);
    visible.assign(static_cast<std::size_t>(n), 0);
}

int GrassField::CullChunks(const GrassData& data, Platform::Vector3 position, const Platform::Frustum& frustum,
                           float drawDistance, std::span<int> out)
{
    // Compared squared, which spares a square root per chunk.
    const float limit = drawDistance * drawDistance;
    int count = 0;
    // Capped by the output's size, so the writes below stay in range even if every chunk passes.
    const int n = std::min(data.ChunkCount(), static_cast<int>(out.size()));
    for (int i = 0; i < n; ++i) {
        const Platform::Bounds& box = data.chunks[static_cast<std::size_t>(i)].bounds;
        if (SquaredDistanceToBox(position, box) > limit || !frustum.Intersects(box))
            continue;
        out[static_cast<std::size_t>(count++)] = i;
    }
    return count;
}

void GrassField::LateUpdate()
{
    drawCount = 0;
    // Culling only feeds the drawing: while nothing looks at what is drawn and no device draws
    // (headless) it is skipped. The mask is published either way.
    const Platform::RenderSystem* render = Platform::RenderSystem::Current();
    if ((!render || !render->Watched()) && !Platform::Graphics::Device()) {
        if (data && material && !variants.empty())
            ResolveShadowmask();
        return;
    }
    for (const Platform::Camera* camera : Platform::Camera::allCameras())
        RenderCamera(*camera);
}

void GrassField::RenderCamera(const Platform::Camera& camera)
{
    if (!data || !material || variants.empty())
        return;
    // Buffers must match the chunk count before culling, because visible receives the indices and
    // its size limits how many chunks are tested.
    if (matrices.size() != static_cast<std::size_t>(data->ChunkCount()))
        BuildBuffers();
    ResolveShadowmask();
    frustumPlanes = Platform::Frustum::FromCamera(camera);
    const int n = CullChunks(*data, camera.transform().position(), frustumPlanes, drawDistance, visible);
    // Entries are indexed by drawCount rather than pushed, so the storage is reused from frame to
    // frame.
    if (draws.size() < drawCount + static_cast<std::size_t>(n))
        draws.resize(drawCount + static_cast<std::size_t>(data->ChunkCount())); // grows only with a new camera
    for (int v = 0; v < n; ++v) {
        const int chunk = visible[static_cast<std::size_t>(v)];
        const int variant = data->GetVariant(chunk);
        // A chunk whose variant has no mesh is skipped before its matrices are filled.
        if (variant < 0 || variant >= static_cast<int>(variants.size()) || !variants[static_cast<std::size_t>(variant)])
            continue;
        auto& target = matrices[static_cast<std::size_t>(chunk)];
        // The fill happens once per chunk; later frames and other cameras reuse the result.
        if (!filled[static_cast<std::size_t>(chunk)]) {
            data->FillMatrices(chunk, target);
            filled[static_cast<std::size_t>(chunk)] = 1;
        }
        draws[drawCount++] = GrassDraw{chunk, variant, static_cast<int>(target.size()), &camera};
        Platform::Graphics::DrawMeshInstanced(variants[static_cast<std::size_t>(variant)], material, target, &camera);
    }
}

void GrassField::ResolveShadowmask()
{
    if (isShadowmaskResolved)
        return;
    PublishedMask() = GrassShadowmask::Resolve(terrainLightmap.get());
    isShadowmaskResolved = true;
}

// Empty until the chunk has been filled. The span views the field's own storage, so it must not be
// kept across a disable or a rebuild.
std::span<const GrassMatrix> GrassField::Matrices(int chunk) const
{
    if (chunk < 0 || static_cast<std::size_t>(chunk) >= matrices.size() || !filled[static_cast<std::size_t>(chunk)])
        return {};
    return matrices[static_cast<std::size_t>(chunk)];
}

} // namespace Kestova
