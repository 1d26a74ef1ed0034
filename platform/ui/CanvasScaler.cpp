/*
 * Keeps a root canvas's scale factor in step with the settings and the screen size. Setters
 * validate and store their value, then call Apply(), which computes the factor and passes it to
 * the canvas. Awake must run first, because it binds the canvas that Apply() looks up; OnEnable
 * and OnDisable then open and close the screen subscription.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"

namespace Platform {

namespace {
constexpr float MinReference = 1e-5f; // keeps the ratios finite
constexpr float MinConstantScale = 0.01f;
} // namespace

void CanvasScaler::SetUiScaleMode(ScaleMode value)
{
    mode = value;
    Apply();
}

void CanvasScaler::SetScaleFactor(float value)
{
    if (!std::isfinite(value)) {
        Debug::LogError(fmt::format("CanvasScaler.scaleFactor: {} is not a finite value; ignored.", value));
        return;
    }
    // Out of range values are raised to the minimum, so 0 or -3 is stored as 0.01; only non-finite
    // input is refused.
    constantScale = std::max(MinConstantScale, value);
    Apply();
}

void CanvasScaler::SetReferenceResolution(Vector2 value)
{
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || value.x < 0.0f || value.y < 0.0f) {
        Debug::LogError(fmt::format("CanvasScaler.referenceResolution: ({}, {}) must be positive and finite; ignored.", value.x, value.y));
        return;
    }
    // Zero passes the check above and becomes 1e-5 here, which keeps the divisions in
    // ComputeScaleFactor defined.
    reference = glm::max(value, Vector2(MinReference));
    Apply();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode value)
{
    matchMode = value;
    Apply();
}

void CanvasScaler::SetMatchWidthOrHeight(float value)
{
    if (!std::isfinite(value)) {
        Debug::LogError(fmt::format("CanvasScaler.matchWidthOrHeight: {} is not a finite value; ignored.", value));
        return;
    }
    match = std::clamp(value, 0.0f, 1.0f);
    Apply();
}

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const
{
    if (mode == ScaleMode::ConstantPixelSize)
        return constantScale;
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f)
        return 1.0f; // no screen yet: nothing sensible to scale to
    // On 1600x600 with a reference of 800x600 the ratios are 2 and 1, so Expand gives 1 and Shrink
    // gives 2.
    const float wr = screenSize.x / reference.x;
    const float hr = screenSize.y / reference.y;
    switch (matchMode) {
    case ScreenMatchMode::Expand: return std::min(wr, hr);
    case ScreenMatchMode::Shrink: return std::max(wr, hr);
    case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // Averaging in log space: a screen twice as wide and half as tall gives 1 at m = 0.5.
    const float logW = std::log2(wr), logH = std::log2(hr);
    // Ratios 2 and 1 have logs 1 and 0; at match 0.5 the blend is 0.5 and the result about 1.41,
    // where a plain average would give 1.5.
    return std::exp2(logW + (logH - logW) * match);
}

Canvas* CanvasScaler::TargetCanvas() const
{
    Canvas* c = canvasRef.Get();
    // Checked at each use, since reparenting can turn a root into a nested canvas and back.
    return c && c->isRootCanvas() ? c : nullptr;
}

void CanvasScaler::Apply()
{
    // Settings changed while disabled are only stored; OnEnable calls Apply() and brings them into
    // effect.
    if (!isActiveAndEnabled())
        return;
    Canvas* c = TargetCanvas();
    if (!c)
        return;
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    c->SetScaleFactor(ComputeScaleFactor(screen));
}

void CanvasScaler::Awake()
{
    Canvas* c = GetComponent<Canvas>();
    canvasRef = c ? c : gameObject().AddComponent<Canvas>();
}

void CanvasScaler::OnEnable()
{
    // The flag pairs each Add with one Remove, so a repeated enable cannot register the callback
    // twice.
    if (!subscribed) {
        Screen::changed().Add(this, &CanvasScaler::OnScreenChanged);
        subscribed = true;
    }
    Apply();
}

void CanvasScaler::OnDisable()
{
    if (subscribed) {
        Screen::changed().Remove(this, &CanvasScaler::OnScreenChanged);
        subscribed = false;
    }
    // Written straight to the canvas, because Apply() would compute the configured factor instead
    // of restoring 1.
    if (Canvas* c = TargetCanvas())
        c->SetScaleFactor(1.0f);
}

void CanvasScaler::OnScreenChanged() { Apply(); }

} // namespace Platform
