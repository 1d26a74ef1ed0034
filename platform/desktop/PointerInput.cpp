/*
 * Turns window pointer events into EventSystem presses, moves and releases. The `down` map keeps
 * each held pointer's last position, so moves and releases pass only after a press.
 */
#include "platform/desktop/PointerInput.h"

#include "platform/ui/EventSystem.h"

namespace Platform {

int PointerInput::IdFor(std::int64_t pointer)
{
    if (pointer == InputEvent::MousePointer)
        return MouseId;
    // The mask keeps 24 bits, so the result fits an int: pointer 5 gives -1005.
    return -1000 - static_cast<int>(pointer & 0xffffff);
}

bool PointerInput::Handle(const InputEvent& e, EventSystem& events)
{
    const int id = IdFor(e.pointer);
    switch (e.kind) {
    case InputEvent::Kind::PointerDown:
        if (down.count(e.pointer))
            return true; // a second press of a held finger (a lost up): keep the first
        down[e.pointer] = e.position;
        events.InjectPointerDown(id, e.position);
        return true;
    case InputEvent::Kind::PointerMove: {
        auto it = down.find(e.pointer);
        // Hovering and unchanged positions inject nothing, yet still count as handled.
        if (it == down.end() || it->second == e.position)
            return true;
        it->second = e.position;
        events.InjectPointerMove(id, e.position);
        return true;
    }
    case InputEvent::Kind::PointerUp: {
        auto it = down.find(e.pointer);
        if (it == down.end())
            return true; // pressed outside the window, or before focus
        down.erase(it);
        events.InjectPointerUp(id, e.position);
        return true;
    }
    default:
        return false;
    }
}

void PointerInput::ReleaseAll(EventSystem& events)
{
    for (const auto& [pointer, at] : down)
        events.InjectPointerUp(IdFor(pointer), at);
    // Once the map is empty, a late PointerUp finds no entry and is not injected twice.
    down.clear();
}

} // namespace Platform
