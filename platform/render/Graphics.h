#pragma once
// Runs command buffers. The headless backend rasterises every draw into the target render
// texture's CPU texels, with the pass's fragment function (Shader.h), so what was drawn can be
// read back. A drawing backend attached as the device hears each executed buffer as well and
// draws it on the GPU; the CPU texels are kept either way.
//
// Rasterisation: vertices go through projection x view x matrix; clip space [-1, 1] maps onto
// the target, with y = -1 at row 0. A texel is covered when its centre lies inside the triangle or
// on its edge (both windings draw, nothing is culled): shapes sharing an edge both cover it, which
// Replace and Max blending do not notice. Parts outside the target are clipped.
#include <cstdint>
#include <memory>
#include <span>

#include <glm/mat4x4.hpp>

#include "platform/render/CommandBuffer.h"

namespace Platform {

class Camera;
class Material;
class Mesh;

// One mesh drawn many times this frame, for one camera, outside any renderer (the grass).
struct InstancedDraw {
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Material> material;
    std::span<const glm::mat4> matrices; // owned by the caller, valid until the frame ends
    const Camera* camera = nullptr;
};

class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;
    virtual void Execute(const CommandBuffer& buffer) = 0;
};

class Graphics {
public:
    static void ExecuteCommandBuffer(const CommandBuffer& buffer);
    // Null detaches; the device must outlive its attachment.
    static void SetDevice(GraphicsDevice* device);
    static GraphicsDevice* Device();
    // On by default. A backend that draws on the GPU and never reads the texels back may switch
    // it off to save the CPU work (a few per cent of a headless run with terrain tracks).
    static void SetCpuRasterization(bool on);
    static bool CpuRasterization();

    // Queues an instanced draw for this frame; a drawing backend reads them after the frame's
    // update. The list starts empty each frame and keeps its storage, so steady frames allocate
    // nothing.
    static void DrawMeshInstanced(std::shared_ptr<const Mesh> mesh, std::shared_ptr<const Material> material,
                                  std::span<const glm::mat4> matrices, const Camera* camera);
    static std::span<const InstancedDraw> InstancedDraws();
};

} // namespace Platform
