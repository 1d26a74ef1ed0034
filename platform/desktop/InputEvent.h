#pragma once
// What the window reports, in the engine's terms: positions in window pixels with the origin at
// the bottom-left (the screen convention of the canvas and the event system), keys and pad
// controls by meaning. No SDL type crosses this header.
#include <cstdint>

#include "platform/math/MathTypes.h"

namespace Platform {

enum class InputKey { Other, Escape, Space, Left, Right, Up, Down, A, D, Enter, F12 };
enum class PadButton { Other, A, B, X, Y, Back, Start };
enum class PadAxis { LeftX, LeftY, LeftTrigger, RightTrigger };

struct InputEvent {
    enum class Kind {
        Quit,
        Resized,     // width, height: the new drawable size
        FocusGained,
        FocusLost,
        Minimized,
        Restored,
        PointerDown, // mouse button or finger; `pointer` tells them apart
        PointerMove,
        PointerUp,
        KeyDown,
        KeyUp,
        PadButtonDown,
        PadButtonUp,
        PadAxisMoved, // value: sticks -1..1 (y up positive), triggers 0..1
        PadAdded,
        PadRemoved,
    };
    // The mouse is one finger; touches are fingers numbered by the system.
    static constexpr std::int64_t MousePointer = -1;

    Kind kind = Kind::Quit;
    Vector2 position{0.0f};
    std::int64_t pointer = MousePointer;
    InputKey key = InputKey::Other;
    bool repeat = false; // a key held down repeating
    PadButton button = PadButton::Other;
    PadAxis axis = PadAxis::LeftX;
    float value = 0.0f;
    int width = 0, height = 0;
};

} // namespace Platform
