/*
 * Setters, enabling and a per-frame check all end in Apply, which resizes the RectTransform for
 * the current mode and then records the parent's size and its own. LateUpdate compares the present
 * sizes with those two records and calls Apply again only on a difference.
 */
#include "platform/ui/AspectRatioFitter.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

void AspectRatioFitter::SetAspectMode(AspectMode value)
{
    mode = value;
    Apply();
}

void AspectRatioFitter::SetAspectRatio(float value)
{
    // The ratio is used as a divisor in Apply, so zero must never be stored; a refused value
    // leaves the old ratio in force.
    if (!std::isfinite(value) || value <= 0.0f) {
        Debug::LogError(fmt::format("AspectRatioFitter.aspectRatio: {} must be positive and finite; ignored.", value));
        return;
    }
    ratio = value;
    Apply();
}

void AspectRatioFitter::Apply()
{
    if (!isActiveAndEnabled())
        return;
    RectTransform& rt = RectTransform::GetOrAdd(gameObject());
    const Vector2 parent = rt.parentSize();
    switch (mode) {
    case AspectMode::None:
        break;
    case AspectMode::WidthControlsHeight:
        rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rt.rect().width / ratio);
        break;
    case AspectMode::HeightControlsWidth:
        rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rt.rect().height * ratio);
        break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
        if (!rt.parentRect())
            break; // a root canvas, or nothing to fit into
        // A parent wider than the ratio: fitting keeps its height, enveloping keeps its width.
        const bool parentWider = parent.y * ratio < parent.x;
        // With ratio 2 in a 300x100 parent, parentWider is true (200 < 300): fitting keeps the
        // height and gives 200x100, enveloping keeps the width and gives 300x150.
        const bool keepWidth = parentWider == (mode == AspectMode::EnvelopeParent);
        const Vector2 size = keepWidth ? Vector2(parent.x, parent.x / ratio) : Vector2(parent.y * ratio, parent.y);
        rt.SetAnchors(Vector2(0.0f), Vector2(1.0f));
        rt.SetAnchoredPosition(Vector2(0.0f));
        // Under full-stretch anchors the size delta is relative to the parent, so 200x100 in
        // 300x100 is stored as (-100, 0).
        rt.SetSizeDelta(size - parent);
        break;
    }
    }
    // Recorded after the resize, so the fitter's own change does not look like a new one in
    // LateUpdate.
    lastParentSize = parent;
    lastOwnSize = rt.rect().size();
}

void AspectRatioFitter::Awake() { RectTransform::GetOrAdd(gameObject()); }

void AspectRatioFitter::OnEnable() { Apply(); }

void AspectRatioFitter::LateUpdate()
{
    if (mode == AspectMode::None)
        return;
    const RectTransform& rt = RectTransform::GetOrAdd(gameObject());
    if (rt.parentSize() != lastParentSize || rt.rect().size() != lastOwnSize)
        Apply();
}

} // namespace Platform
