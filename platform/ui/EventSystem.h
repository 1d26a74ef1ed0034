#pragma once
// Routes pointer input to the UI and keeps the current selection. Pointer events are injected
// (by the desktop backend, scripted input, the autoplayer and tests), queued, and dispatched in
// order at one point of the frame: the engine's frame-update slot, after the behaviours' Update
// and the routines resumed after it, before the tween service and LateUpdate. ProcessInput()
// dispatches the queue at once (tests, tools).
//
// Routing, per pointer id (each touch is its own pointer):
// - The target is the front-most raycast target over every canvas: higher render sorting order
//   first, then later in the hierarchy within a canvas; ties between canvases go to the one whose
//   raycaster was enabled later. Disabled canvases, canvas groups that do not block raycasts and
//   disabled raycasters take their graphics out.
// - Down: the press goes to the nearest object, from the target up through its parents, with an
//   IPointerDownHandler (or, failing that, an IPointerClickHandler); the click and drag handlers
//   are recorded the same way, and the drag handler gets OnInitializePotentialDrag at once.
//   Pressing outside the selected object clears the selection.
// - Move while down: the drag begins once the pointer is pixelDragThreshold px or more from the
//   press position (OnBeginDrag, then OnDrag per move). If the press and drag owners differ, the
//   press owner gets OnPointerUp then and the click is cancelled.
// - Up: a move to the release point is dispatched first if the pointer moved; then OnPointerUp to
//   the press owner (wherever the pointer is), OnPointerClick when the click handler under the
//   release point is the one recorded at the press and the click was not cancelled, OnDrop under
//   the pointer and OnEndDrag to the drag owner when dragging an object that still exists.
// Handlers that throw are logged as errors; routing carries on.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/PointerEventData.h"

namespace Platform {

class Engine;
class GameObject;

class EventSystem final : public Behaviour {
public:
    EventSystem();
    ~EventSystem() override;

    // The first enabled event system still enabled; nullptr when there is none.
    static EventSystem* Current();
    // Current(), or a new "EventSystem" object kept across scene loads when there is none
    // (nullptr without a running engine).
    static EventSystem* EnsureCurrent();

    // px; at least 0.
    int pixelDragThreshold() const { return dragThreshold; }
    void SetPixelDragThreshold(int value);
    // s of unscaled time between presses on the same object that still count as one run of clicks.
    static constexpr double kMultiClickTime = 0.3;

    GameObject* currentSelectedGameObject() const { return selected.Get(); }
    // Sends OnDeselect to the old selection, then OnSelect to the new one. Refused while a
    // selection change is already running.
    void SetSelectedGameObject(GameObject* object);
    bool alreadySelecting() const { return selecting; }

    // Positions in screen pixels, origin bottom-left.
    void InjectPointerDown(int pointerId, Vector2 screenPosition);
    void InjectPointerMove(int pointerId, Vector2 screenPosition);
    void InjectPointerUp(int pointerId, Vector2 screenPosition);
    // Down then up at the same point.
    void InjectTap(int pointerId, Vector2 screenPosition);
    int queuedEventCount() const { return static_cast<int>(queue.size()); }
    // Dispatches the queued events now; ignored when called from inside a handler.
    void ProcessInput();

    // Every hit under the point, front-most first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;
    // The object the pointer would press there; nullptr over nothing.
    GameObject* RaycastTop(Vector2 screenPosition) const;
    bool IsPointerDown(int pointerId) const
    {
        const Pointer* p = FindPointer(pointerId);
        return p && p->down;
    }
    // Over a raycast target at its last dispatched position (known for the last pointers used).
    bool IsPointerOverGameObject(int pointerId) const;
    // The pointer's state while it is down; nullptr otherwise.
    const PointerEventData* pointerData(int pointerId) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    enum class Kind { Down, Move, Up };
    struct Queued {
        Kind kind;
        int id;
        Vector2 position;
    };
    struct History {
        Ref<GameObject> lastPress;
        double pressTime = -1.0;
        int clickCount = 0;
    };
    struct Stepper;

    void Queue(Kind kind, int id, Vector2 position);
    void Press(int id, Vector2 position);
    void Move(int id, Vector2 position);
    void Release(int id, Vector2 position);
    void ProcessDrag(const std::shared_ptr<PointerEventData>& data);

    int dragThreshold = 10; // px
    Ref<GameObject> selected;
    bool selecting = false;
    bool processing = false;
    std::vector<Queued> queue;
    // What is known of one pointer id. Drivers may use a new id per press, so the ids not down
    // are remembered for the most recent RememberedPointers only, in a list made up front: a
    // press or a move allocates nothing.
    struct Pointer {
        int id = 0;
        bool used = false; // holds an id
        bool down = false;
        bool positioned = false; // lastPosition holds its last dispatched position
        Vector2 lastPosition{0.0f};
        History history;
        // Its state while down; kept for the next press, which reuses it unless a running event
        // still holds it. Shared: a handler may disable us mid-event.
        std::shared_ptr<PointerEventData> data;
        std::uint64_t lastUse = 0;
    };
    static constexpr std::size_t RememberedPointers = 16;
    Pointer* FindPointer(int id);
    const Pointer* FindPointer(int id) const;
    // The id's entry, made (in place of the least recently used one not down) when missing.
    Pointer& PointerFor(int id);
    std::vector<Pointer> pointers;
    std::uint64_t pointerUses = 0;
    std::unique_ptr<Stepper> stepper;
    Engine* stepperEngine = nullptr;
};

} // namespace Platform
