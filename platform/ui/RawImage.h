#pragma once
// A texture drawn in the rectangle without sprite settings; the texture is a name the backend
// resolves (a generated texture is registered under a name by its maker).
#include <string>

#include "platform/ui/Graphic.h"

namespace Platform {

class RawImage final : public Graphic {
public:
    RawImage() = default;

    const std::string& texture() const { return textureName; }
    void SetTexture(std::string name) { textureName = std::move(name); }
    // Part of the texture shown, in texture coordinates (0..1).
    Rect uvRect() const { return uv; }
    void SetUvRect(Rect value) { uv = value; }

    std::string DescribeContent() const override;

private:
    std::string textureName;
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace Platform
