/*
 * Turns the screen's safe area, less the summed extra insets, into anchors for the registered
 * rectangles. A static pointer holds the live adapter, which the static operations look up before
 * touching any state. New registrations and offset changes go through DoRefresh, which records the
 * screen values and stops there if nothing changed and no force was given; Apply then works from
 * that record.
 */
#include "ui/SafeAreaAdapter.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"
#include "startup/LogManager.h"

namespace Kestova {

using namespace Platform;

namespace {

// Returns a reference to the pointer, so the constructor and destructor can assign through it.
SafeAreaAdapter*& Live()
{
    static SafeAreaAdapter* live = nullptr;
    return live;
}

SafeAreaAdapter* LiveOrWarn()
{
    SafeAreaAdapter* adapter = Live();
    if (!adapter)
        LogManager::LogWarning(SafeAreaAdapter::NotInitializedWarning, LogCategory::Systems);
    return adapter;
}

} // namespace

SafeAreaAdapter::SafeAreaAdapter(Vector2 resolution) : virtualResolution(resolution)
{
    Live() = this;
    DoRefresh(false);
}

SafeAreaAdapter::~SafeAreaAdapter()
{
    // A newer adapter may already have taken the slot; clearing it then would leave that one
    // unreachable.
    if (Live() == this)
        Live() = nullptr;
}

SafeAreaAdapter* SafeAreaAdapter::Instance()
{
    return Live();
}

bool SafeAreaAdapter::IsRegistered(const RectTransform* rectTransform) const
{
    return std::any_of(registeredTransforms.begin(), registeredTransforms.end(),
                       [rectTransform](const Ref<RectTransform>& r) { return r.Get() == rectTransform; });
}

void SafeAreaAdapter::RegisterRectTransform(RectTransform* rectTransform)
{
    SafeAreaAdapter* adapter = LiveOrWarn();
    if (!adapter || !rectTransform || adapter->IsRegistered(rectTransform))
        return;
    adapter->registeredTransforms.emplace_back(rectTransform);
    adapter->DoRefresh(true);
}

void SafeAreaAdapter::UnregisterRectTransform(RectTransform* rectTransform)
{
    SafeAreaAdapter* adapter = LiveOrWarn();
    if (!adapter)
        return;
    // Also drops rectangles destroyed in the meantime. The removed one keeps the anchors it was
    // last given.
    std::erase_if(adapter->registeredTransforms,
                  [rectTransform](const Ref<RectTransform>& r) { return r.Get() == rectTransform || !r; });
}

void SafeAreaAdapter::SetOffset(const std::string& key, float bottom, float top)
{
    SafeAreaAdapter* adapter = LiveOrWarn();
    if (!adapter)
        return;
    // Setting a key again replaces its insets; those of different keys add up in Apply.
    adapter->extraOffsets[key] = Vector2(bottom, top);
    adapter->DoRefresh(true);
}

void SafeAreaAdapter::RemoveOffset(const std::string& key)
{
    SafeAreaAdapter* adapter = LiveOrWarn();
    if (adapter && adapter->extraOffsets.erase(key) > 0)
        adapter->DoRefresh(true);
}

void SafeAreaAdapter::Refresh(bool force)
{
    if (SafeAreaAdapter* adapter = LiveOrWarn())
        adapter->DoRefresh(force);
}

float SafeAreaAdapter::GetTopOffset()
{
    SafeAreaAdapter* adapter = LiveOrWarn();
    return adapter ? adapter->topOffset : 0.0f;
}

float SafeAreaAdapter::GetBottomOffset()
{
    SafeAreaAdapter* adapter = LiveOrWarn();
    return adapter ? adapter->bottomOffset : 0.0f;
}

void SafeAreaAdapter::DoRefresh(bool force)
{
    const Rect safe = Screen::safeArea();
    const int width = Screen::width();
    const int height = Screen::height();
    const Screen::Orientation orientation = Screen::orientation();
    // Offsets and registrations are not part of this comparison, so the callers that change them
    // pass force.
    if (!force && lastOrientation && safe == lastSafeArea && width == lastScreenWidth && height == lastScreenHeight &&
        orientation == *lastOrientation)
        return;
    lastSafeArea = safe;
    lastScreenWidth = width;
    lastScreenHeight = height;
    lastOrientation = orientation;
    Apply();
}

void SafeAreaAdapter::Apply()
{
    float bottomExtra = 0.0f, topExtra = 0.0f;
    for (const auto& [key, offset] : extraOffsets) {
        bottomExtra += offset.x;
        topExtra += offset.y;
    }
    const float width = static_cast<float>(lastScreenWidth);
    const float height = static_cast<float>(lastScreenHeight);
    if (width <= 0.0f || height <= 0.0f)
        return;

    const Rect& safe = lastSafeArea;
    // On a 1000 x 2000 screen with a safe area from y 100 to 1900 and 100 extra at the bottom,
    // min.y = 200 / 2000 = 0.1 and max.y = 1900 / 2000 = 0.95.
    const Vector2 min(safe.x / width, (safe.y + bottomExtra) / height);
    const Vector2 max((safe.x + safe.width) / width, (safe.y + safe.height - topExtra) / height);
    // Insets larger than the screen leave everything as it was rather than fold the UI over.
    if (min.x < 0.0f || min.y < 0.0f || max.x < 0.0f || max.y < 0.0f)
        return;

    // With a virtual height of 1920, that example gives 0.05 * 1920 = 96 at the top and 0.1 * 1920
    // = 192 at the bottom.
    topOffset = (1.0f - max.y) * virtualResolution.y;
    bottomOffset = min.y * virtualResolution.y;

    // Destroyed rectangles have to go first, since the loop below dereferences each entry
    // unchecked.
    std::erase_if(registeredTransforms, [](const Ref<RectTransform>& r) { return !r; });
    for (const Ref<RectTransform>& r : registeredTransforms)
        r->SetAnchors(min, max);
}

} // namespace Kestova
