#pragma once
// A texture that command buffers draw into. Its texels exist between Create() and Release(); the
// headless backend rasterises into them on the CPU (Graphics::ExecuteCommandBuffer), so tests can
// read what was drawn. A drawing backend makes the GPU target from the same description.
#include <string>

#include "platform/render/Texture.h"

namespace Platform {

class RenderTexture : public Texture {
public:
    RenderTexture(std::string textureName, int width, int height, int depthBits, TextureFormat format);
    ~RenderTexture() override;

    int depth = 0;          // depth buffer bits; 0 = none
    bool sRGB = false;      // false: linear colour (values written as they are)
    bool useMipMap = false; // mip levels for a drawing backend

    // Makes the texels (all zero); true when they exist. A second call keeps them.
    bool Create();
    void Release();
    bool IsCreated() const { return created; }

    // Whether the device can render into the format (headless: every format).
    static bool SupportsFormat(TextureFormat format);

private:
    bool created = false;
};

} // namespace Platform
