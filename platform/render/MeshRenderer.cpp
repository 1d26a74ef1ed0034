/*
 * Finds the mesh through the sibling filter on each call and turns its local box into a world box.
 * The result is cached and recomputed only when the mesh, its box or the transform's change count
 * differs.
 */
#include "platform/render/MeshRenderer.h"

#include <glm/mat4x4.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"

namespace Platform {

Mesh* MeshRenderer::mesh() const
{
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const
{
    const Mesh* m = mesh();
    if (!m)
        return Bounds{transform().position(), Vector3(0.0f)};
    const std::uint64_t change = transform().worldChangeCount();
    // The box is compared by value because Mesh::bounds is a public field that can be rewritten
    // while the pointer stays the same.
    if (m == cachedMesh && change == cachedChange && m->bounds.center == cachedMeshBounds.center &&
        m->bounds.extents == cachedMeshBounds.extents)
        return cachedBounds;
    cachedMesh = m;
    cachedChange = change;
    cachedMeshBounds = m->bounds;
    const glm::mat4 world = transform().localToWorldMatrix();
    const Vector3 lo = m->bounds.min(), hi = m->bounds.max();
    Vector3 wlo(0.0f), whi(0.0f);
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: i = 5 (binary 101) takes hi.x, lo.y and hi.z.
        const Vector3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const Vector3 w = Vector3(world * Vector4(corner, 1.0f));
        wlo = i == 0 ? w : glm::min(wlo, w);
        whi = i == 0 ? w : glm::max(whi, w);
    }
    cachedBounds = Bounds::FromMinMax(wlo, whi);
    return cachedBounds;
}

} // namespace Platform
