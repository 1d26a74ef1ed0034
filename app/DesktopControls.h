#pragma once
// The keyboard and the gamepad in the window, played through the UI as a finger would: every
// action becomes pointer events on the event system, on the objects a player would touch.
//   Escape / pad B: back (the launch page's back button);
//   Space / Enter / pad A: tap to start; on the launch page hold to pull (the pull grows while
//     held, or follows the right trigger) and release to launch; on a result page, continue;
//   arrows, A / D, the left stick: the steering stick (a finger held on the game page's stick
//     and moved sideways).
// The haptics service's vibrations come out as gamepad rumble.
#include <cstddef>
#include <functional>

#include "platform/desktop/InputEvent.h"
#include "platform/math/MathTypes.h"

namespace Kestova {

class DesktopControls {
public:
    // `rumble(low, high, ms)` is called for every vibration the game plays.
    explicit DesktopControls(std::function<void(float, float, int)> rumble);

    void Handle(const Platform::InputEvent& event);
    // Once per frame before the engine steps, with the real frame time.
    void Update(double dt);
    // Lifts the held action fingers (focus lost).
    void ReleaseAll();

    static constexpr int SteerPointer = -50;
    static constexpr int PullPointer = -51;
    static constexpr int TapPointer = -52;

private:
    void Press(const char* path);
    void BeginAction();
    void EndAction();
    float SteerAxis() const;

    std::function<void(float, float, int)> rumble;
    bool left = false, right = false;
    float stickX = 0.0f, trigger = 0.0f;
    bool pulling = false, steering = false;
    double pullTime = 0.0;
    Platform::Vector2 pullFrom{0.0f}, steerFrom{0.0f};
    std::size_t hapticsSeen = 0;
};

} // namespace Kestova
