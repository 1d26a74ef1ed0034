#pragma once
// A sprite drawn in the rectangle. The sprite is a name plus the picture's size in pixels (for
// aspect ratios and native size); the backend resolves the name. Fill settings only matter for
// the Filled type; hit testing ignores the fill.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace Platform {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values, by fill method.
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };
    enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
    enum class Origin180 { Bottom, Left, Top, Right };
    enum class Origin360 { Bottom, Right, Top, Left };

    Image() = default;

    const std::string& sprite() const { return spriteName; }
    bool hasSprite() const { return !spriteName.empty(); }
    // Picture size in pixels; (0, 0) when unknown.
    Vector2 spriteSize() const { return spritePixels; }
    // Width / height of the picture, 0 when its size is unknown.
    float spriteAspect() const;
    // An empty name clears the sprite. Sizes must be positive.
    void SetSprite(std::string name, float width, float height);
    void SetSprite(std::string name);
    // A sprite of unknown size sets the name alone; an empty one clears.
    void SetSprite(const Sprite& sprite);
    Sprite GetSprite() const { return {spriteName, spritePixels}; }
    void ClearSprite();

    Type type() const { return imageType; }
    void SetType(Type value) { imageType = value; }
    FillMethod fillMethod() const { return method; }
    // Changing the method resets the origin to 0.
    void SetFillMethod(FillMethod value);
    int fillOrigin() const { return origin; }
    // Must be one of the current method's origins.
    void SetFillOrigin(int value);
    bool fillClockwise() const { return clockwise; }
    void SetFillClockwise(bool value) { clockwise = value; }
    // Clamped to [0, 1].
    float fillAmount() const { return amount; }
    void SetFillAmount(float value);
    bool preserveAspect() const { return keepAspect; }
    void SetPreserveAspect(bool value) { keepAspect = value; }
    // 0 makes the whole rectangle hittable; above 0 the sprite's texel alpha would decide.
    float alphaHitTestMinimumThreshold() const { return hitThreshold; }
    void SetAlphaHitTestMinimumThreshold(float value) { hitThreshold = value; }

    // The part of the local rectangle the sprite covers: the whole of it, or with preserveAspect
    // (Simple and Filled) the largest rectangle of the picture's aspect, placed by the pivot.
    Rect drawnRect() const;

    // Sliced: the sprite's border in pixels (left, bottom, right, top) stays unscaled at one
    // canvas unit per pixel divided by the multiplier; the centre stretches. Borders must be
    // finite and 0 or more; the multiplier positive.
    Vector4 spriteBorder() const { return border; }
    void SetSpriteBorder(Vector4 value);
    bool hasBorder() const { return border != Vector4(0.0f); }
    float pixelsPerUnitMultiplier() const { return ppuMultiplier; }
    void SetPixelsPerUnitMultiplier(float value);
    bool fillCenter() const { return centerFilled; }
    void SetFillCenter(bool value) { centerFilled = value; }
    // The borders in local units, shrunk in proportion on an axis whose two borders do not fit.
    Vector4 adjustedBorders() const;
    // The stretched middle of the nine-slice in local coordinates.
    Rect slicedCenterRect() const;

    // Filled: whether a local point lies in the part the fill shows (outside the drawn rectangle:
    // false). Radial fills measure angles in the rectangle's normalised coordinates; clockwise
    // starts from the counter-clockwise end of the arc (Radial360 from the origin's direction).
    bool FillContains(Vector2 localPoint) const;
    // Horizontal and Vertical: the filled part of the drawn rectangle; the whole of it otherwise.
    Rect filledRect() const;
    // Size delta made to give the rectangle the picture's pixel size.
    void SetNativeSize();

    std::string DescribeContent() const override;

private:
    std::string spriteName;
    Vector2 spritePixels{0.0f, 0.0f}; // px
    Type imageType = Type::Simple;
    FillMethod method = FillMethod::Radial360;
    int origin = 0;
    bool clockwise = true;
    float amount = 1.0f;
    bool keepAspect = false;
    float hitThreshold = 0.0f;
    Vector4 border{0.0f};       // px: left, bottom, right, top
    float ppuMultiplier = 1.0f;
    bool centerFilled = true;
};

} // namespace Platform
