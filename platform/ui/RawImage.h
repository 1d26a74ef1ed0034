#pragma once
// A texture drawn in the rectangle without sprite settings: a name the backend resolves, or a
// texture made in code (Texture2D), which the image shares with its maker.
#include <memory>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/Texture2D.h"

namespace Platform {

class RawImage final : public Graphic {
public:
    RawImage() = default;

    const std::string& texture() const { return textureName; }
    // A name drops any generated texture; a generated texture brings its own name.
    void SetTexture(std::string name)
    {
        textureName = std::move(name);
        generated.reset();
    }
    void SetTexture(std::shared_ptr<Texture2D> value);
    // The generated texture, nullptr when the texture is only a name.
    Texture2D* generatedTexture() const { return generated.get(); }
    // Colour of the texture at a local point of the rectangle (uvRect applied), times the
    // graphic's colour; the colour alone without a generated texture.
    Color SampleAt(Vector2 localPoint) const;
    // Part of the texture shown, in texture coordinates (0..1).
    Rect uvRect() const { return uv; }
    void SetUvRect(Rect value) { uv = value; }

    std::string DescribeContent() const override;

private:
    std::string textureName;
    std::shared_ptr<Texture2D> generated;
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace Platform
