#pragma once
// The colours of the HUD's progress markers and of the arrows on ramps: the authored look, or a
// palette told apart without red-green vision (blue and orange, Okabe-Ito) when the player's
// colour-safe option is on.
#include "platform/math/MathTypes.h"

namespace Kestova {

struct ComfortPalette {
    Platform::Color playerMarker;
    Platform::Color recordMarker;
    Platform::Color rampArrow;

    static constexpr ComfortPalette For(bool colourSafe)
    {
        if (colourSafe)
            return {{0.0f, 0.45f, 0.70f, 1.0f}, {0.90f, 0.62f, 0.0f, 1.0f}, {0.94f, 0.89f, 0.26f, 1.0f}};
        return {{1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    }
};

} // namespace Kestova
