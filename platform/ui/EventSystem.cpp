/*
 * Turns queued pointer events into handler calls on UI objects. The Inject methods only append to
 * the queue; once per frame the Stepper calls ProcessInput, which hands each event to Press, Move
 * or Release. These raycast for the object under the pointer, climb to the nearest live handler
 * and call it through Execute. What Press records in the pointer's shared event data decides what
 * later moves and the release do. Handlers may destroy objects, disable the system or inject more
 * events, so state is held by Ref or shared_ptr and looked up again after calls.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <string>

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/math/Finite.h"
#include "platform/ui/PointerHandlers.h"

namespace Platform {

namespace {

// Enabled event systems in the order they were enabled; the front one is Current(). OnEnable
// appends and OnDisable removes.
std::vector<EventSystem*>& Live()
{
    static std::vector<EventSystem*> list;
    return list;
}

// A component counts as a handler when it implements T and, being a behaviour, is live.
template <class T> T* AsHandler(Component& c)
{
    if (c.IsDestroyed())
        return nullptr;
    T* h = GameObject::ComponentAs<T>(&c);
    if (!h)
        return nullptr;
    // A disabled behaviour does not count as a handler, so HandlerOf climbs past it and a parent
    // may receive the event instead.
    if (auto* b = GameObject::ComponentAs<Behaviour>(&c); b && !b->isActiveAndEnabled())
        return nullptr;
    return h;
}

template <class T> bool Handles(const GameObject& go)
{
    for (const auto& c : go.Components())
        if (AsHandler<T>(*c))
            return true;
    return false;
}

// Nearest object from `go` up through its parents with a T handler.
template <class T> GameObject* HandlerOf(GameObject* go)
{
    for (; go; go = go->ParentObject())
        if (Handles<T>(*go))
            return go;
    return nullptr;
}

// Calls every T handler on the object; a copy of the component list keeps it safe against
// handlers that add or destroy components. The copies live in lists kept per nesting depth (a
// handler may send events itself), so a pointer move allocates nothing.
template <class T, class F> void Execute(GameObject* go, const char* event, F&& call)
{
    if (!go || go->IsDestroyed())
        return;
    // A handler that sends events re-enters Execute at the next depth: the outer call iterates
    // copies[0] while the inner one fills copies[1]. A deque is needed because growing a vector
    // would move the list the outer call is still using.
    static thread_local std::deque<std::vector<std::shared_ptr<Component>>> copies; // stable references
    static thread_local std::size_t depth = 0;
    if (copies.size() <= depth)
        copies.emplace_back();
    auto& components = copies[depth];
    components.assign(go->Components().begin(), go->Components().end());
    // The destructor empties the list and steps the depth back on every way out, so the copied
    // pointers do not keep destroyed components alive after the event.
    struct Nest {
        std::vector<std::shared_ptr<Component>>& list;
        std::size_t& depth;
        ~Nest()
        {
            list.clear();
            --depth;
        }
    } nest{components, ++depth};
    for (const auto& c : components) {
        // Checked just before each call, so a component that an earlier handler destroyed or
        // disabled is skipped although it is still in the copy.
        T* h = AsHandler<T>(*c);
        if (!h)
            continue;
        try {
            call(*h);
        } catch (const std::exception& e) {
            Debug::LogError(fmt::format("Exception in {} of \"{}\": {}", event, go->GetName(), e.what()));
        } catch (...) {
            Debug::LogError(fmt::format("Exception in {} of \"{}\"", event, go->GetName()));
        }
    }
}

// Without an engine the time stays at 0, so presses on the same object then always fall within the
// multi-click time.
double Now()
{
    const Engine* e = Engine::Current();
    return e ? e->unscaledTime : 0.0;
}

} // namespace

struct EventSystem::Stepper : EngineSystem {
    EventSystem* owner = nullptr;
    void FrameUpdate(float, float) override { owner->ProcessInput(); }
    // Before the tween service and other frame systems, so what a handler starts runs this frame.
    int Priority() const override { return -100; }
};

EventSystem::EventSystem()
{
    pointers.resize(RememberedPointers);
    for (Pointer& p : pointers)
        p.data = std::make_shared<PointerEventData>();
}
EventSystem::~EventSystem()
{
    // The stored engine is touched only while it is still the current one; OnDisable has already
    // cleared the pointer if it ran.
    if (stepper && stepperEngine && Engine::Current() == stepperEngine)
        stepperEngine->RemoveSystem(stepper.get());
}

EventSystem* EventSystem::Current()
{
    const auto& list = Live();
    return list.empty() ? nullptr : list.front();
}

EventSystem* EventSystem::EnsureCurrent()
{
    if (EventSystem* current = Current())
        return current;
    Engine* engine = Engine::Current();
    if (!engine)
        return nullptr;
    GameObject* go = GameObject::Create("EventSystem");
    engine->Scenes().DontDestroyOnLoad(go);
    return go->AddComponent<EventSystem>();
}

void EventSystem::SetPixelDragThreshold(int value)
{
    if (value < 0) {
        Debug::LogError(fmt::format("EventSystem.pixelDragThreshold: {} must not be negative; ignored.", value));
        return;
    }
    dragThreshold = value;
}

void EventSystem::SetSelectedGameObject(GameObject* object)
{
    // Without this guard a select or deselect handler that changes the selection would recurse
    // into a half-finished change.
    if (selecting) {
        Debug::LogError("EventSystem: a selection was asked for while a selection change is running; ignored.");
        return;
    }
    if (object == selected.Get())
        return;
    selecting = true;
    GameObject* old = selected.Get();
    // Replaced before any handler runs, so an OnDeselect handler that asks for the current
    // selection already gets the new object.
    selected = object;
    Execute<IDeselectHandler>(old, "OnDeselect", [](IDeselectHandler& h) { h.OnDeselect(); });
    Execute<ISelectHandler>(object, "OnSelect", [](ISelectHandler& h) { h.OnSelect(); });
    selecting = false;
}

void EventSystem::Queue(Kind kind, int id, Vector2 position)
{
    // Refused at the entrance, so the distances and deltas computed later start from finite
    // positions.
    if (!Finite(position)) {
        Debug::LogError(fmt::format("EventSystem: pointer {} position ({}, {}) is not finite; the event is dropped.", id,
                                    position.x, position.y));
        return;
    }
    queue.push_back({kind, id, position});
}

void EventSystem::InjectPointerDown(int pointerId, Vector2 p) { Queue(Kind::Down, pointerId, p); }
void EventSystem::InjectPointerMove(int pointerId, Vector2 p) { Queue(Kind::Move, pointerId, p); }
void EventSystem::InjectPointerUp(int pointerId, Vector2 p) { Queue(Kind::Up, pointerId, p); }

void EventSystem::InjectTap(int pointerId, Vector2 p)
{
    InjectPointerDown(pointerId, p);
    InjectPointerUp(pointerId, p);
}

void EventSystem::ProcessInput()
{
    // A handler calling this must not start a second dispatch in the middle of the first; its
    // events stay queued.
    if (processing)
        return;
    processing = true;
    // Events queued by handlers while dispatching wait for the next dispatch. The batch's list is
    // kept between frames (one per nesting of event systems).
    static thread_local std::deque<std::vector<Queued>> batches;
    static thread_local std::size_t depth = 0;
    if (batches.size() <= depth)
        batches.emplace_back();
    std::vector<Queued>& batch = batches[depth];
    // The swap leaves the member queue empty to take what handlers inject, while the loop walks a
    // list nobody appends to. It also passes the spare capacity back and forth.
    batch.swap(queue);
    struct Nest {
        std::vector<Queued>& list;
        std::size_t& depth;
        ~Nest()
        {
            list.clear();
            --depth;
        }
    } nest{batch, ++depth};
    for (const Queued& e : batch) {
        // A handler may disable or destroy this system; the rest of the batch is then dropped.
        if (IsDestroyed() || !isActiveAndEnabled())
            break;
        switch (e.kind) {
        case Kind::Down: Press(e.id, e.position); break;
        case Kind::Move: Move(e.id, e.position); break;
        case Kind::Up: Release(e.id, e.position); break;
        }
    }
    processing = false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const
{
    std::vector<RaycastResult> results;
    GraphicRaycaster::RaycastAll(screenPosition, results);
    SortRaycastResults(results);
    return results;
}

GameObject* EventSystem::RaycastTop(Vector2 screenPosition) const
{
    // Every pointer move asks: the results' list is kept between calls.
    static thread_local std::vector<RaycastResult> results;
    results.clear();
    GraphicRaycaster::RaycastAll(screenPosition, results);
    SortRaycastResults(results);
    GameObject* top = results.empty() ? nullptr : results.front().gameObject;
    results.clear();
    return top;
}

EventSystem::Pointer* EventSystem::FindPointer(int id)
{
    for (Pointer& p : pointers)
        if (p.used && p.id == id)
            return &p;
    return nullptr;
}

const EventSystem::Pointer* EventSystem::FindPointer(int id) const
{
    for (const Pointer& p : pointers)
        if (p.used && p.id == id)
            return &p;
    return nullptr;
}

EventSystem::Pointer& EventSystem::PointerFor(int id)
{
    Pointer* p = FindPointer(id);
    if (!p) {
        // A free entry, else the least recently used one not down (free ones have lastUse 0).
        for (Pointer& candidate : pointers)
            if (!candidate.down && (!p || candidate.lastUse < p->lastUse))
                p = &candidate;
        // Growing the vector may move every entry, so a Pointer reference or address taken earlier
        // must not be used after a call that can reach this point.
        if (!p) // every entry is a pointer held down
            p = &pointers.emplace_back();
        p->used = true;
        p->id = id;
        p->down = false;
        p->positioned = false;
        // A recycled entry must not pass the former id's click run on to the new one.
        p->history = {};
    }
    // Starts at 1, so free entries with 0 are taken first. Among entries not down with 5, 3 and 9,
    // the one with 3 is reused.
    p->lastUse = ++pointerUses;
    return *p;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const
{
    const Pointer* p = FindPointer(pointerId);
    // Casts again at the stored position, so the answer follows the UI as it is now, even if the
    // pointer has not moved.
    return p && p->positioned && RaycastTop(p->lastPosition) != nullptr;
}

const PointerEventData* EventSystem::pointerData(int pointerId) const
{
    const Pointer* p = FindPointer(pointerId);
    return p && p->down ? p->data.get() : nullptr;
}

void EventSystem::Press(int id, Vector2 position)
{
    Pointer& pointer = PointerFor(id);
    pointer.positioned = true;
    pointer.lastPosition = position;
    if (pointer.down) {
        Debug::LogWarning(fmt::format("EventSystem: pointer {} was pressed while already down; the press is ignored.", id));
        return;
    }
    // The last press's state is still held only by an event running now (a handler pressed).
    if (pointer.data && pointer.data.use_count() == 1)
        *pointer.data = PointerEventData{};
    else
        pointer.data = std::make_shared<PointerEventData>();
    pointer.down = true;
    // This copy keeps the event data alive to the end of the press, whatever the handlers do to
    // the pointer entry.
    const std::shared_ptr<PointerEventData> data = pointer.data;
    PointerEventData& d = *data;
    d.pointerId = id;
    d.position = d.pressPosition = position;
    d.eligibleForClick = true;
    // A Ref: the deselect handlers below may remove the object under the pointer.
    const Ref<GameObject> hitRef = RaycastTop(position);
    d.pointerCurrentRaycast = d.pointerPressRaycast = d.rawPointerPress = hitRef;

    // The nearest select handler is compared, so pressing a child of the selected object keeps the
    // selection. A press only clears it here; selecting is left to the handlers.
    if (HandlerOf<ISelectHandler>(hitRef.Get()) != selected.Get())
        SetSelectedGameObject(nullptr);

    GameObject* hit = hitRef.Get();
    GameObject* pressed = HandlerOf<IPointerDownHandler>(hit);
    GameObject* clickHandler = HandlerOf<IPointerClickHandler>(hit);
    if (!pressed)
        pressed = clickHandler;

    // Found again: the deselect handlers above may have pressed other pointers.
    History& h = PointerFor(id).history;
    const double now = Now();
    // Each gap is measured from the previous press, not the first: presses on one object at 10.0,
    // 10.2 and 10.4 s count 1, 2 and 3, and another at 10.8 s counts 1 again. The count must be
    // taken before the history is overwritten.
    d.clickCount = pressed && h.lastPress.Get() == pressed && now - h.pressTime < kMultiClickTime ? h.clickCount + 1 : 1;
    d.clickTime = now;
    h = {pressed, now, d.clickCount};

    d.pointerPress = pressed;
    d.pointerClick = clickHandler;
    d.pointerDrag = HandlerOf<IDragHandler>(hit);
    // When the recorded press owner is only a click handler, this lookup finds nothing and no
    // OnPointerDown is sent.
    Execute<IPointerDownHandler>(HandlerOf<IPointerDownHandler>(hit), "OnPointerDown",
                                 [&](IPointerDownHandler& x) { x.OnPointerDown(d); });
    Execute<IInitializePotentialDragHandler>(d.pointerDrag.Get(), "OnInitializePotentialDrag",
                                             [&](IInitializePotentialDragHandler& x) { x.OnInitializePotentialDrag(d); });
}

void EventSystem::Move(int id, Vector2 position)
{
    Pointer& pointer = PointerFor(id);
    pointer.positioned = true;
    pointer.lastPosition = position;
    // A pointer that is not down only has its position remembered; no handler is called for it.
    if (!pointer.down)
        return;
    const auto data = pointer.data;
    // Taken before the position is overwritten, so it is the step since the last dispatched event,
    // not the distance from the press.
    data->delta = position - data->position;
    data->position = position;
    data->pointerCurrentRaycast = RaycastTop(position);
    ProcessDrag(data);
}

void EventSystem::ProcessDrag(const std::shared_ptr<PointerEventData>& data)
{
    PointerEventData& d = *data;
    if (!d.pointerDrag.Get())
        return;
    if (!d.dragging) {
        const Vector2 off = d.position - d.pressPosition;
        const float threshold = static_cast<float>(dragThreshold);
        // Squared lengths avoid a root. At threshold 10 an offset of (6, 8) gives 100, which is
        // not below 100, so the drag begins; with useDragThreshold off, the first move begins it.
        if (d.useDragThreshold && off.x * off.x + off.y * off.y < threshold * threshold)
            return;
        d.dragging = true;
        Execute<IBeginDragHandler>(d.pointerDrag.Get(), "OnBeginDrag", [&](IBeginDragHandler& x) { x.OnBeginDrag(d); });
    }
    // When one object owns both press and drag, this is skipped and the click stays possible.
    // Otherwise later moves enter again, but the press owner is already null and Execute sends
    // nothing.
    if (d.pointerPress.Get() != d.pointerDrag.Get()) {
        // The drag takes the pointer over: the press ends here and cannot become a click.
        GameObject* press = d.pointerPress.Get();
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
        Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& x) { x.OnPointerUp(d); });
    }
    Execute<IDragHandler>(d.pointerDrag.Get(), "OnDrag", [&](IDragHandler& x) { x.OnDrag(d); });
}

void EventSystem::Release(int id, Vector2 position)
{
    Pointer* pointer = FindPointer(id);
    if (!pointer || !pointer->down) {
        Pointer& p = PointerFor(id);
        p.positioned = true;
        p.lastPosition = position;
        Debug::LogWarning(fmt::format("EventSystem: pointer {} was released without a press; ignored.", id));
        return;
    }
    const auto data = pointer->data;
    // Lets a press followed directly by a distant release still drag: down at (0, 0) and up at
    // (30, 0) with threshold 10 sends OnBeginDrag and OnDrag before the release events.
    if (position != data->position)
        Move(id, position);
    PointerEventData& d = *data;
    // The movement was already reported by Move, so the release handlers must not see it a second
    // time.
    d.delta = Vector2(0.0f);
    // A Ref: the handlers below may remove the object under the pointer.
    const Ref<GameObject> hit = RaycastTop(position);
    d.pointerCurrentRaycast = hit;

    Execute<IPointerUpHandler>(d.pointerPress.Get(), "OnPointerUp", [&](IPointerUpHandler& x) { x.OnPointerUp(d); });
    // Looked up after OnPointerUp, so the click depends on the handlers that are live once that
    // call has returned.
    GameObject* clickHandler = HandlerOf<IPointerClickHandler>(hit.Get());
    if (clickHandler && d.eligibleForClick && d.pointerClick.Get() == clickHandler)
        Execute<IPointerClickHandler>(clickHandler, "OnPointerClick", [&](IPointerClickHandler& x) { x.OnPointerClick(d); });
    // Nothing is dropped once the dragged object is gone.
    if (d.dragging && d.pointerDrag.Get()) {
        Execute<IDropHandler>(HandlerOf<IDropHandler>(hit.Get()), "OnDrop", [&](IDropHandler& x) { x.OnDrop(d); });
        // Read through the Ref again, because an OnDrop handler may have destroyed the dragged
        // object.
        Execute<IEndDragHandler>(d.pointerDrag.Get(), "OnEndDrag", [&](IEndDragHandler& x) { x.OnEndDrag(d); });
    }
    // The pointer counts as down until its release handlers have run, so they can still read
    // pointerData(). The entry is found again because it may have moved, and is cleared only if it
    // still holds this press's data.
    if (Pointer* now = FindPointer(id); now && now->down && now->data == data)
        now->down = false;
}

void EventSystem::OnEnable()
{
    Live().push_back(this);
    // Without an engine nothing steps the queue, and events wait for an explicit ProcessInput()
    // call. The Stepper is made once and registered again on later enables.
    if (Engine* engine = Engine::Current()) {
        if (!stepper) {
            stepper = std::make_unique<Stepper>();
            stepper->owner = this;
        }
        engine->AddSystem(stepper.get());
        stepperEngine = engine;
    }
}

void EventSystem::OnDisable()
{
    auto& list = Live();
    // Done before the selection is cleared below, so a deselect handler calling Current() no
    // longer gets this system.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (stepper && stepperEngine)
        stepperEngine->RemoveSystem(stepper.get());
    stepperEngine = nullptr;
    // Pointers held down are dropped without further events; queued input is discarded.
    for (Pointer& p : pointers)
        p.down = false;
    // Covers only events not yet taken; a batch being dispatched is stopped by the check in
    // ProcessInput's loop.
    queue.clear();
    SetSelectedGameObject(nullptr);
}

} // namespace Platform
