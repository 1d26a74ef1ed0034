#pragma once
// Fits registered rectangles to the screen's safe area (the part a notch or rounded corners leave
// free), as anchors so the result holds for any scale factor. Extra insets, in screen pixels, can
// be added under a key (a banner at the bottom, say). Created by UIController::InitPages; the
// static operations act on the live adapter and log a warning when there is none.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Screen.h"
#include "platform/math/MathTypes.h"

namespace Platform {
class RectTransform;
}

namespace Kestova {

class SafeAreaAdapter {
public:
    static constexpr const char* NotInitializedWarning =
        "[SafeAreaAdapter]: Not initialized. Make sure UIController exists in the scene and that InitPages has been called.";

    // Becomes the live adapter and applies the safe area at once. virtualResolution is the UI
    // size in canvas units (screen size / scale factor).
    explicit SafeAreaAdapter(Platform::Vector2 virtualResolution);
    ~SafeAreaAdapter();
    SafeAreaAdapter(const SafeAreaAdapter&) = delete;
    SafeAreaAdapter& operator=(const SafeAreaAdapter&) = delete;

    static SafeAreaAdapter* Instance();

    // A new rectangle forces a refresh; one already registered changes nothing.
    static void RegisterRectTransform(Platform::RectTransform* rectTransform);
    static void UnregisterRectTransform(Platform::RectTransform* rectTransform);
    // bottom and top are extra insets in screen pixels; both force a refresh.
    static void SetOffset(const std::string& key, float bottom, float top);
    static void RemoveOffset(const std::string& key);
    // Without force, nothing happens while the safe area, screen size and orientation are unchanged.
    static void Refresh(bool force = false);
    // Insets in canvas units; 0 without an adapter.
    static float GetTopOffset();
    static float GetBottomOffset();

    bool IsRegistered(const Platform::RectTransform* rectTransform) const;
    Platform::Vector2 VirtualResolution() const { return virtualResolution; }
    float TopOffset() const { return topOffset; }
    float BottomOffset() const { return bottomOffset; }

private:
    void DoRefresh(bool force);
    void Apply();

    Platform::Vector2 virtualResolution;
    std::vector<Platform::Ref<Platform::RectTransform>> registeredTransforms;
    std::map<std::string, Platform::Vector2> extraOffsets; // x = bottom, y = top, pixels
    Platform::Rect lastSafeArea{};
    int lastScreenWidth = 0, lastScreenHeight = 0;
    // Empty until the first refresh, so that one always applies.
    std::optional<Platform::Screen::Orientation> lastOrientation;
    float topOffset = 0.0f, bottomOffset = 0.0f; // canvas units
};

} // namespace Kestova
