#pragma once
// The screen a headless run pretends to have, from the command line:
//   --screen WxH          whole pixels, e.g. 1080x1920 (the default, a portrait phone)
//   --safe-area X,Y,W,H   pixels, origin bottom-left, inside the screen (e.g. a notch: 0,0,1080,1800)
// The parsers return an empty string on success, else the message to show; nothing is changed
// on failure. Orientation follows from the size (wider than tall is landscape).
#include <string>
#include <string_view>

#include "platform/math/MathTypes.h"

namespace Platform {

struct ScreenOptions {
    int width = 1080;  // px
    int height = 1920; // px
    bool hasSafeArea = false;
    Rect safeArea{};   // px, origin bottom-left; the whole screen when not set

    static constexpr int kMaxSide = 16384; // px

    std::string ParseSize(std::string_view text);
    std::string ParseSafeArea(std::string_view text);
    // The safe area must lie inside the screen; checked once both are known.
    std::string Validate() const;
    // Hands the values to the running engine's screen.
    void Apply() const;
    // A window is the screen: its size wins, and a safe area keeps its share of the screen it was
    // given for (a notch stays a notch when the window is resized).
    void ApplyToWindow(int windowWidth, int windowHeight) const;
};

} // namespace Platform
