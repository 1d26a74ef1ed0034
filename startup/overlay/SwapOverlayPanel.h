#pragma once
// A vertical wipe: a tall image with a gradient texture slides down from above the screen until
// its opaque band covers the screen (Show), then on down and out below it (Hide). The texture is
// 1 x 100 pixels generated from the gradient, pixel j (bottom to top) = gradient(j / 99).
//
// The gradient must have an opaque band of non-zero width (two alpha keys of exactly 1 at
// different times); the image is made tall enough that the band alone spans the screen.
#include <memory>

#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"
#include "platform/tween/TweenCase.h"
#include "startup/overlay/BaseOverlayPanel.h"
#include "startup/overlay/Gradient.h"

namespace Platform {
class CanvasScaler;
class RawImage;
class Texture2D;
} // namespace Platform

namespace Kestova {

class SwapOverlayPanel : public BaseOverlayPanel {
public:
    static constexpr int TextureHeight = 100;                              // px (the texture is 1 wide)
    static constexpr float ExtraWidth = 10.0f;                             // canvas units beyond the screen
    static constexpr Platform::Vector2 FallbackReference{1080.0f, 1920.0f}; // without any scaler

    SwapOverlayPanel();

    // Settings.
    Platform::Ref<Platform::RawImage> image;
    const Gradient& gradient() const { return gradientValue; }
    // Refuses (engine-log error, keeps the previous one) a gradient without an opaque band.
    bool SetGradient(Gradient value);

    void Init() override;
    void Clear() override;
    void Show(float duration, std::function<void()> onCompleted) override;
    void Hide(float duration, std::function<void()> onCompleted) override;

    // Image size and the position at which the opaque band covers the screen, in canvas units.
    Platform::Vector2 Size() const { return size; }
    Platform::Vector2 Center() const { return center; }
    // The generated texture, shared with the image.
    const Platform::Texture2D* Texture() const { return texture.get(); }
    // Reads the scaler and the screen again (done by every Show).
    void RecalculateGeometry();

    void OnDestroy() override { Clear(); }

private:
    void MoveImage(Platform::Vector2 from, Platform::Vector2 to, float duration, std::function<void()> onCompleted);
    void GenerateTexture();

    Gradient gradientValue;
    Platform::Vector2 size{0.0f, 0.0f};
    Platform::Vector2 center{0.0f, 0.0f};
    Platform::Ref<Platform::CanvasScaler> scaler;
    Platform::TweenCase tweenCase;
    std::shared_ptr<Platform::Texture2D> texture;
};

} // namespace Kestova
