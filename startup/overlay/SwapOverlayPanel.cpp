/*
 * Turns a gradient into a texture, sizes the image so that the opaque band spans the screen, and
 * moves it vertically with a tween. RecalculateGeometry derives the shared size and center from
 * the gradient, the canvas and the scaler; Show and Hide refresh them before handing their end
 * points to MoveImage. SetGradient and the default gradient together guarantee the non-empty band
 * that this calculation divides by.
 */
#include "startup/overlay/SwapOverlayPanel.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/log/Log.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Texture2D.h"
#include "ui/UIController.h"

namespace Kestova {

using namespace Platform;

namespace {

constexpr float TabletAspect = 0.5625f; // width / height; wider screens keep the reference height

Gradient DefaultGradient()
{
    // Black, with soft edges over the outer fifths.
    return Gradient({{Color{0.0f, 0.0f, 0.0f, 1.0f}, 0.0f}}, {{0.0f, 0.0f}, {1.0f, 0.2f}, {1.0f, 0.8f}, {0.0f, 1.0f}});
}

} // namespace

SwapOverlayPanel::SwapOverlayPanel() : gradientValue(DefaultGradient()) {}

bool SwapOverlayPanel::SetGradient(Gradient value)
{
    // Tested before the assignment, so a refused gradient leaves the stored one, the texture and
    // the geometry untouched.
    if (!value.FindOpaqueBand()) {
        Debug::LogError(fmt::format(
            "[SwapOverlayPanel]: The gradient of \"{0}\" has no opaque band: it needs two alpha keys of exactly 1 at "
            "different times. The previous gradient is kept.",
            gameObject().GetName()));
        return false;
    }
    gradientValue = std::move(value);
    // Without a texture Init has not run yet, and Init will build both from the stored gradient
    // itself.
    if (texture) {
        GenerateTexture();
        RecalculateGeometry();
    }
    return true;
}

void SwapOverlayPanel::Init()
{
    // The UI root's scaler gives the reference resolution; before a game scene has one, the
    // panel's own canvas scaler stands in.
    scaler = UIController::CanvasScaler();
    if (!scaler)
        scaler = gameObject().GetComponent<CanvasScaler>();
    GenerateTexture();
    RecalculateGeometry();
    // Parks the image one full image height above the centre, where Show starts; size must have
    // been calculated by now.
    if (RawImage* raw = image.Get())
        raw->rectTransform().SetAnchoredPosition(Vector2(0.0f, size.y));
}

void SwapOverlayPanel::GenerateTexture()
{
    std::vector<Color> pixels(TextureHeight);
    for (int j = 0; j < TextureHeight; ++j)
        pixels[j] = gradientValue.Evaluate(static_cast<float>(j) / static_cast<float>(TextureHeight - 1));
    // The texture object is created once and refilled later, so a changed gradient reaches the
    // image through the same texture.
    if (!texture) {
        texture = Texture2D::Create(1, TextureHeight, "[Swap Overlay Gradient]");
        // Clamping keeps the top and bottom rows from blending into each other when the texture is
        // filtered at its edges.
        texture->SetWrapMode(Texture2D::WrapMode::Clamp);
    }
    texture->SetPixels(std::move(pixels));
    texture->Apply();
    if (RawImage* raw = image.Get())
        raw->SetTexture(texture);
}

void SwapOverlayPanel::RecalculateGeometry()
{
    // The UI root may have gained a scaler since Init, so it is looked up again each time;
    // otherwise the one found earlier stays in use.
    if (UIController::CanvasScaler())
        scaler = UIController::CanvasScaler();
    const Vector2 reference = scaler ? scaler->referenceResolution() : FallbackReference;

    Rect pixelsRect{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (Platform::Canvas* c = Canvas())
        pixelsRect = c->pixelRect();
    // An empty screen would cause a division by zero below, so the previous size and center are
    // kept.
    if (pixelsRect.width <= 0.0f || pixelsRect.height <= 0.0f)
        return;

    // Mirrors a scaler that matches height on wide screens and width on narrow ones. With a 1080 x
    // 1920 reference, 1536 x 2048 pixels have an aspect of 0.75 and become 1440 x 1920 units,
    // while 1080 x 2400 stay 1080 x 2400.
    const bool tablet = pixelsRect.width / pixelsRect.height > TabletAspect;
    Vector2 virtualSize;
    if (tablet) {
        virtualSize.y = reference.y;
        virtualSize.x = virtualSize.y * pixelsRect.width / pixelsRect.height;
    } else {
        virtualSize.x = reference.x;
        virtualSize.y = virtualSize.x * pixelsRect.height / pixelsRect.width;
    }

    const OpaqueBand band = *gradientValue.FindOpaqueBand(); // SetGradient admits no other
    // A band from 0.2 to 0.8 is 0.6 of the image, so 1920 units of screen need an image 3200 high,
    // centred at 0. A band from 0.4 to 1 needs the same height, but its middle at 0.7 moves center
    // down to -640.
    size = Vector2(virtualSize.x + ExtraWidth, virtualSize.y / (band.end - band.begin));
    // The band's middle sits ((b + c) / 2 - 0.5) of the image height above the image's centre;
    // the image goes that far below the screen's centre for the band to cover the screen.
    center = Vector2(0.0f, -((band.begin + band.end) * 0.5f - 0.5f) * size.y);

    if (RawImage* raw = image.Get()) {
        RectTransform& rt = raw->rectTransform();
        rt.SetAnchors(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f));
        rt.SetPivot(Vector2(0.5f, 0.5f));
        rt.SetSizeDelta(size);
    }
}

void SwapOverlayPanel::Clear()
{
    tweenCase.Kill();
}

void SwapOverlayPanel::Show(float duration, std::function<void()> onCompleted)
{
    RecalculateGeometry();
    // Starting at size.y clears the screen: an image 3200 high at y = 3200 has its lower edge at
    // 1600, above the top of a 1920-unit screen at 960. Hide ends at the mirrored position below.
    MoveImage(Vector2(0.0f, size.y), center, duration, std::move(onCompleted));
}

void SwapOverlayPanel::Hide(float duration, std::function<void()> onCompleted)
{
    RecalculateGeometry();
    MoveImage(center, Vector2(0.0f, -size.y), duration, std::move(onCompleted));
}

void SwapOverlayPanel::MoveImage(Vector2 from, Vector2 to, float duration, std::function<void()> onCompleted)
{
    // Only one tween may drive the image, so a running move is stopped before the start position
    // is set.
    tweenCase.Kill();
    RawImage* raw = image.Get();
    if (raw)
        raw->rectTransform().SetAnchoredPosition(from);
    // With no image or no tween service the move ends at once, and onCompleted runs before this
    // call returns, so a caller waiting for it is not left hanging.
    if (!raw || !TweenService::Instance()) {
        if (raw)
            raw->rectTransform().SetAnchoredPosition(to);
        if (onCompleted)
            onCompleted();
        return;
    }
    // The tween can outlast the image, so its callbacks hold this reference instead of the raw
    // pointer, and LinkTo ties the tween to it.
    Ref<RectTransform> rect(&raw->rectTransform());
    tweenCase = TweenService::DoVector2(from, to, duration,
                                        [rect](Vector2 p) {
                                            if (rect)
                                                rect->SetAnchoredPosition(p);
                                        })
                    .SetEase(Ease::Linear)
                    .SetUnscaledTime(true)
                    .LinkTo([rect] { return static_cast<bool>(rect); })
                    .OnComplete([cb = std::move(onCompleted)] {
                        if (cb)
                            cb();
                    });
}

} // namespace Kestova
