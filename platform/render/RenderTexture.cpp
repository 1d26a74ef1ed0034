/*
 * Ties the texels' lifetime to the created flag: construction only records the description, Create
 * allocates zeroed texels once, and Release frees them so a later Create starts from zero again.
 */
#include "platform/render/RenderTexture.h"

namespace Platform {

RenderTexture::RenderTexture(std::string textureName, int width, int height, int depthBits, TextureFormat format)
    : Texture(std::move(textureName), width, height, format), depth(depthBits)
{
}

RenderTexture::~RenderTexture() = default;

bool RenderTexture::Create()
{
    if (!created) {
        Allocate();
        created = true;
    }
    return true;
}

void RenderTexture::Release()
{
    if (!created)
        return;
    Free();
    created = false;
}

bool RenderTexture::SupportsFormat(TextureFormat) { return true; }

} // namespace Platform
