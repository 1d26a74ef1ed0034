#pragma once
// The mouse as one finger and touches as fingers, fed to the event system the same way the
// headless driver's gestures are (InjectPointerDown / Move / Up), so pages, the aim drag and
// the steering stick cannot tell a window from a script. The drag threshold is the event
// system's own. A mouse that moves without a button held is no finger and sends nothing.
#include <cstdint>
#include <map>

#include "platform/desktop/InputEvent.h"

namespace Platform {

class EventSystem;

class PointerInput {
public:
    // Event-system pointer ids: negative, so they never meet the ids scripted gestures use.
    static constexpr int MouseId = -1;
    static int IdFor(std::int64_t pointer);

    // True when the event was a pointer event (consumed here).
    bool Handle(const InputEvent& event, EventSystem& events);
    // Lifts every finger where it is (the window lost focus mid-drag).
    void ReleaseAll(EventSystem& events);
    bool AnyDown() const { return !down.empty(); }

private:
    std::map<std::int64_t, Vector2> down; // pointer -> last position sent
};

} // namespace Platform
