/*
 * Feeds pointer input to the event system and checks which objects are called, and in what order.
 * Injected presses, moves and releases wait in a queue until Run or an engine tick processes them.
 * Small handler components then append strings to the vector that journal points at, and Take
 * hands those back and empties it for the next step. Besides plain clicks, the tests cover hit
 * order between canvases, drags, selection, several pointers at once and objects destroyed while
 * their events are being routed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "UITestScene.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/PointerHandlers.h"

using namespace Platform;

namespace {

// Handler components are created by AddComponent and hold no link to the fixture, so they reach
// its vector through this global. It is set only while a fixture lives, and the handlers use it
// without a null check.
std::vector<std::string>* journal = nullptr;

// Writes "<object>:<event>" for the press events it gets.
class Presser : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    // The count is appended only from the second click on: "Click", then "Click2".
    void OnPointerClick(PointerEventData& d) override { Note("Click" + (d.clickCount > 1 ? std::to_string(d.clickCount) : "")); }

protected:
    void Note(const std::string& what) { journal->push_back(gameObject().GetName() + ":" + what); }
};

// The same for every pointer event.
class Recorder : public Presser,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
public:
    void OnInitializePotentialDrag(PointerEventData& d) override
    {
        Note("Init");
        // The flag is written when the press arrives, before a move is handled, so it decides for
        // this press whether a drag waits for the threshold.
        d.useDragThreshold = useThreshold;
    }
    void OnBeginDrag(PointerEventData&) override { Note("Begin"); }
    // Only x is noted, cut to a whole number, so tests tell drags apart by their x position.
    void OnDrag(PointerEventData& d) override { Note("Drag " + std::to_string(static_cast<int>(d.position.x))); }
    void OnEndDrag(PointerEventData&) override { Note("End"); }
    void OnDrop(PointerEventData&) override { Note("Drop"); }
    bool useThreshold = true;
};

// Only clicks, for the "nearest handler" cases.
class ClickOnly : public Behaviour, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { journal->push_back(gameObject().GetName() + ":Click"); }
};

// Two root canvases over an 800x600 screen at scale 1: screen pixels are canvas units.
class EventSystemTest : public ::testing::Test {
public:
    // Top has no parent, which makes it a second root canvas; its order 5 puts it above ui.canvas
    // at 0. Only a Canvas is added here, yet tests fetch a GraphicRaycaster from the same object,
    // so they rely on one coming with the canvas.
    EventSystemTest()
    {
        journal = &events;
        events_ = ui.root->gameObject().AddComponent<EventSystem>();
        top = RectTransform::Create("Top");
        topCanvas = top->gameObject().AddComponent<Canvas>();
        topCanvas->SetSortingOrder(5);
    }
    // The members are destroyed after this body, events before ui, so a handler must not write to
    // the journal while the scene is torn down.
    ~EventSystemTest() override { journal = nullptr; }

    // A raycast-target image covering `area` (canvas units) under parent.
    RectTransform* Box(const std::string& name, RectTransform* parent, Rect area)
    {
        // With anchors and pivot at the zero corner, the anchored position is the box's own corner
        // and the size delta its full size. The area is relative to the parent: a box at {0, 0}
        // inside one at {0, 200} starts at screen y 200.
        RectTransform* rt = RectTransform::Create(name, parent);
        rt->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rt->SetPivot({0.0f, 0.0f});
        rt->SetAnchoredPosition(area.position());
        rt->SetSizeDelta(area.size());
        rt->gameObject().AddComponent<Image>();
        return rt;
    }
    std::string Hit(Vector2 p)
    {
        GameObject* go = events_->RaycastTop(p);
        // A miss becomes a word, so hits and misses can be compared as strings in one table.
        return go ? go->GetName() : "nothing";
    }
    std::vector<std::string> Take()
    {
        // Emptying the journal here makes each comparison cover only what happened since the
        // previous Take.
        auto out = events;
        events.clear();
        return out;
    }
    void Run()
    {
        // Processes the queue without a tick, so engine time moves only where a test calls
        // ui.engine.Tick. The click-count checks depend on that.
        events_->ProcessInput();
    }

    UITest::Scene ui;
    std::vector<std::string> events;
    // The system under test; events, without the underscore, is the list of journal entries.
    EventSystem* events_;
    RectTransform* top;
    Canvas* topCanvas;
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(EventSystemTest, TheTopmostTargetAcrossCanvasesIsHit)
{
    struct Case {
        const char* name;
        // The setup lambdas capture nothing and get the fixture as a parameter, which is why the
        // fixture's members are public.
        std::function<void(EventSystemTest&, RectTransform* low, RectTransform* high)> setup;
        const char* expected;
    };
    // Low and High both cover the probed point, and with no change High wins by order 5 against 0.
    // Each setup changes what its row is about and names the box that must then be hit.
    const Case cases[] = {
        {"higher sorting order wins", [](EventSystemTest&, RectTransform*, RectTransform*) {}, "High"},
        {"raising the other canvas", [](EventSystemTest& t, RectTransform*, RectTransform*) { t.ui.canvas->SetSortingOrder(9); }, "Low"},
        {"disabled canvas falls through", [](EventSystemTest& t, RectTransform*, RectTransform*) { t.topCanvas->SetEnabled(false); }, "Low"},
        {"inactive target falls through", [](EventSystemTest&, RectTransform*, RectTransform* high) { high->gameObject().SetActive(false); }, "Low"},
        {"not a raycast target", [](EventSystemTest&, RectTransform*, RectTransform* high) { high->gameObject().GetComponent<Image>()->SetRaycastTarget(false); }, "Low"},
        {"group not blocking", [](EventSystemTest& t, RectTransform*, RectTransform*) { t.top->gameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, "Low"},
        {"transparent still blocks", [](EventSystemTest& t, RectTransform*, RectTransform*) { t.top->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.0f); }, "High"},
        {"raycaster disabled", [](EventSystemTest& t, RectTransform*, RectTransform*) { t.top->gameObject().GetComponent<GraphicRaycaster>()->SetEnabled(false); }, "Low"},
        {"later sibling on top", [](EventSystemTest& t, RectTransform*, RectTransform*) { t.Box("Later", t.top, {0, 0, 400, 400}); }, "Later"},
        {"earlier sibling below", [](EventSystemTest& t, RectTransform*, RectTransform* high) {
             // The new box is created after High and would cover it; moving High to the end of the
             // siblings puts it back on top.
             t.Box("Earlier", t.top, {0, 0, 400, 400});
             high->gameObject().transform().SetAsLastSibling();
         }, "High"},
        {"nested canvas without override keeps hierarchy order", [](EventSystemTest& t, RectTransform* low, RectTransform*) {
             // With both roots at 0 the later canvas wins. Nested asks for 50 but does not
             // override sorting, so it stays at its place under the first canvas and High is still
             // hit.
             t.topCanvas->SetSortingOrder(0);
             t.ui.canvas->SetSortingOrder(0);
             RectTransform* nested = t.Box("Nested", low, {0, 0, 400, 400});
             nested->gameObject().AddComponent<Canvas>()->SetSortingOrder(50);
         }, "High"},
        {"nested canvas overriding sorting", [](EventSystemTest& t, RectTransform* low, RectTransform*) {
             // Nested sits in the canvas with order 0, but once it overrides sorting its own 6
             // beats Top's 5.
             Canvas* nested = t.Box("Nested", low, {0, 0, 400, 400})->gameObject().AddComponent<Canvas>();
             nested->SetOverrideSorting(true);
             nested->SetSortingOrder(6);
         }, "Nested"},
        {"same order: the later canvas", [](EventSystemTest& t, RectTransform*, RectTransform*) { t.topCanvas->SetSortingOrder(0); }, "High"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventSystemTest& self = *this;
        RectTransform* low = Box("Low", ui.root, {0, 0, 400, 400});
        RectTransform* high = Box("High", top, {0, 0, 400, 400});
        c.setup(self, low, high);
        EXPECT_EQ(Hit({100, 100}), c.expected);
        // A point outside both boxes hits nothing, although both canvases span the screen.
        EXPECT_EQ(Hit({600, 500}), "nothing");
        // Back to the fixture's state.
        for (RectTransform* parent : {ui.root, top})
            while (parent->gameObject().transform().childCount() > 0)
                Object::DestroyImmediate(&parent->gameObject().transform().GetChild(0)->gameObject());
        for (Canvas* canvas : {ui.canvas, topCanvas}) {
            canvas->SetEnabled(true);
            canvas->gameObject().GetComponent<GraphicRaycaster>()->SetEnabled(true);
            // A group left behind would leak into later rows: with raycasts still unblocked from
            // "group not blocking", the row "transparent still blocks" would hit Low instead of
            // High.
            if (auto* g = canvas->gameObject().GetComponent<CanvasGroup>())
                Object::DestroyImmediate(g);
        }
        ui.canvas->SetSortingOrder(0);
        topCanvas->SetSortingOrder(5);
    }
}

TEST_F(EventSystemTest, PressGoesToTheNearestHandlerAndClickNeedsTheSameObjectAtRelease)
{
    RectTransform* panel = Box("Panel", ui.root, {0, 0, 400, 400});
    panel->gameObject().AddComponent<Presser>();
    Box("Icon", panel, {0, 0, 100, 100}); // no handler of its own: the panel gets its events
    RectTransform* other = Box("Other", ui.root, {500, 0, 100, 100});
    other->gameObject().AddComponent<ClickOnly>();

    // The object hit is Icon, but down, up and click each go to Panel, the nearest parent with a
    // handler. The click follows the up.
    events_->InjectTap(0, {50, 50});
    Run();
    EXPECT_EQ(Take(), (Strings{"Panel:Down", "Panel:Up", "Panel:Click"}));

    // Released elsewhere: the press owner still gets up, nobody gets the click.
    events_->InjectPointerDown(0, {50, 50});
    events_->InjectPointerUp(0, {550, 50});
    Run();
    EXPECT_EQ(Take(), (Strings{"Panel:Down", "Panel:Up"}));

    // Click-only object: the press is recorded on it, the click fires.
    events_->InjectTap(0, {550, 50});
    Run();
    EXPECT_EQ(Take(), (Strings{"Other:Click"}));

    // Pressed on nothing, released on a handler: no click.
    events_->InjectPointerDown(0, {700, 500});
    events_->InjectPointerUp(0, {550, 50});
    Run();
    EXPECT_TRUE(Take().empty());
}

TEST_F(EventSystemTest, RepeatedClicksWithinTheWindowCount)
{
    Box("Panel", ui.root, {0, 0, 400, 400})->gameObject().AddComponent<ClickOnly>();
    // Rec is added after Panel and so lies over it at (50, 50); Panel's click handler must stay
    // silent.
    Box("Rec", ui.root, {0, 0, 100, 100})->gameObject().AddComponent<Presser>();
    events_->InjectTap(0, {50, 50});
    Run();
    // A click 0.1 s after the first counts as the second. The next comes 0.5 s later, outside the
    // window, so the count starts again and the entry is a plain Click.
    ui.engine.Tick(0.1);
    events_->InjectTap(0, {50, 50});
    Run();
    ui.engine.Tick(0.5);
    events_->InjectTap(0, {50, 50});
    Run();
    EXPECT_EQ(Take(), (Strings{"Rec:Down", "Rec:Up", "Rec:Click", "Rec:Down", "Rec:Up", "Rec:Click2", "Rec:Down", "Rec:Up",
                               "Rec:Click"}));
}

// Drivers take a new pointer id per press: old ids are forgotten, but never a pointer held down,
// and a reused state starts clean.
TEST_F(EventSystemTest, ManyPointerIdsKeepTheHeldPointerAndStartEachPressClean)
{
    Box("Rec", ui.root, {0, 0, 100, 100})->gameObject().AddComponent<Recorder>();
    events_->InjectPointerDown(0, {10, 10});
    Run();
    // Pointer 0 is the oldest id and stays pressed through all forty presses, so dropping ids by
    // age alone would lose it.
    for (int id = 1; id <= 40; ++id) {
        events_->InjectPointerDown(id, {50, 50});
        events_->InjectPointerMove(id, {80, 50}); // a drag of pointer `id`
        events_->InjectPointerUp(id, {80, 50});
        Run();
        ui.engine.Tick(0.5); // out of the repeat window
    }
    ASSERT_TRUE(events_->IsPointerDown(0));
    EXPECT_EQ(events_->pointerData(0)->pressPosition, Vector2(10, 10));
    EXPECT_FALSE(events_->IsPointerDown(40));
    // After the release the press data is gone, but the question whether the pointer is over an
    // object is still answered: it ended at (80, 50), inside Rec.
    EXPECT_EQ(events_->pointerData(40), nullptr);
    EXPECT_TRUE(events_->IsPointerOverGameObject(40));
    // Drops the entries of the loop, which are not compared.
    Take();

    events_->InjectTap(41, {50, 50});
    events_->InjectTap(41, {50, 50});
    Run();
    // No Begin or Drag appears, so nothing is left of the earlier drags. Both taps are handled in
    // one Run with no time between them, hence Click2.
    EXPECT_EQ(Take(), (Strings{"Rec:Down", "Rec:Init", "Rec:Up", "Rec:Click", "Rec:Down", "Rec:Init", "Rec:Up", "Rec:Click2"}));
    events_->InjectPointerDown(42, {50, 50});
    Run();
    ASSERT_NE(events_->pointerData(42), nullptr);
    EXPECT_FALSE(events_->pointerData(42)->dragging);
    // No time has passed since the second click of pointer 41 at this very spot, yet the new
    // pointer starts at 1.
    EXPECT_EQ(events_->pointerData(42)->clickCount, 1);
}

TEST_F(EventSystemTest, DragStartsAtTheThresholdAndGoesToTheDragOwner)
{
    RectTransform* list = Box("List", ui.root, {0, 0, 400, 400});
    list->gameObject().AddComponent<Recorder>();
    RectTransform* item = Box("Item", list, {0, 0, 100, 100});
    // The button takes the press, while the nearest drag handler is the Recorder on List. Press
    // owner and drag owner are therefore different objects here.
    Button* button = item->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });

    // Below the threshold (9.9 px) nothing drags and the button still clicks.
    events_->InjectPointerDown(1, {50, 50});
    // The distance is measured along the line: 7 px on both axes is sqrt(98) = 9.9 px, just short
    // of the 10 px move that starts a drag further down.
    events_->InjectPointerMove(1, {57, 57});
    events_->InjectPointerUp(1, {57, 57});
    Run();
    EXPECT_EQ(Take(), (Strings{"List:Init"}));
    EXPECT_EQ(clicks, 1);

    // At the threshold the list begins to drag; the button's press ends and cannot click.
    events_->InjectPointerDown(1, {50, 50});
    events_->InjectPointerMove(1, {60, 50});
    Run();
    EXPECT_TRUE(events_->pointerData(1)->dragging);
    EXPECT_FALSE(events_->pointerData(1)->eligibleForClick);
    events_->InjectPointerMove(1, {300, 50});
    // The release is back over the button, yet the lost click does not return. It also sends one
    // last drag at its own position, Drag 50, ahead of the drop and the end.
    events_->InjectPointerUp(1, {50, 50});
    Run();
    EXPECT_EQ(Take(), (Strings{"List:Init", "List:Begin", "List:Drag 60", "List:Drag 300", "List:Drag 50", "List:Drop", "List:End"}));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(events_->IsPointerDown(1));

    // A drag owner that is also the press owner keeps its click; drags go to it wherever the pointer is.
    events_->SetPixelDragThreshold(5);
    events_->InjectPointerDown(2, {300, 300});
    events_->InjectPointerMove(2, {305, 300});
    events_->InjectPointerMove(2, {700, 500});
    // Released inside List again, since a click needs the pointer over the pressed object at
    // release. The move to (700, 500) in between does not spoil it.
    events_->InjectPointerUp(2, {300, 300});
    Run();
    // On release the press is finished first, with up and click, and the drag after it, with drop
    // and end.
    EXPECT_EQ(Take(), (Strings{"List:Down", "List:Init", "List:Begin", "List:Drag 305", "List:Drag 700", "List:Drag 300",
                               "List:Up", "List:Click", "List:Drop", "List:End"}));

    // Without the threshold the first move drags.
    ui.engine.Tick(1.0); // past the multi-click window
    // The 1 px move below is under the threshold of 5 set above, so it can only drag because Init
    // now turns the threshold off.
    list->gameObject().GetComponent<Recorder>()->useThreshold = false;
    events_->InjectPointerDown(2, {300, 300});
    events_->InjectPointerMove(2, {301, 300});
    events_->InjectPointerUp(2, {301, 300});
    Run();
    EXPECT_EQ(Take(), (Strings{"List:Down", "List:Init", "List:Begin", "List:Drag 301", "List:Up", "List:Click", "List:Drop",
                               "List:End"}));
}

TEST_F(EventSystemTest, AButtonThatCannotBePressedSwallowsTheClick)
{
    RectTransform* panel = Box("Panel", ui.root, {0, 0, 400, 400});
    panel->gameObject().AddComponent<ClickOnly>();
    RectTransform* item = Box("Retry", panel, {0, 0, 100, 100});
    Button* button = item->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    auto tap = [&] {
        events_->InjectTap(0, {50, 50});
        Run();
    };

    tap();
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    tap();
    // The group sits on the button's parent. The button's own flag is on again, so the third tap
    // is stopped by the group alone, and the count stays at 1 from the first tap.
    auto* group = panel->gameObject().AddComponent<CanvasGroup>();
    button->SetInteractable(true);
    group->SetInteractable(false);
    tap();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(events.empty()); // the button is still the handler: nothing reaches the panel
    group->SetInteractable(true);
    button->SetEnabled(false); // a disabled button is no handler: the panel gets it
    tap();
    EXPECT_EQ(Take(), (Strings{"Panel:Click"}));
}

TEST_F(EventSystemTest, PointersAreIndependentAndPressesSelect)
{
    Button* a = Box("A", ui.root, {0, 0, 100, 100})->gameObject().AddComponent<Button>();
    Button* b = Box("B", ui.root, {200, 0, 100, 100})->gameObject().AddComponent<Button>();
    int clicksA = 0, clicksB = 0;
    a->onClick.Add([&] { ++clicksA; });
    b->onClick.Add([&] { ++clicksB; });

    events_->InjectPointerDown(0, {50, 50});
    events_->InjectPointerDown(1, {250, 50});
    // Pointer 0 is released while pointer 1 is still down; its click must not end or disturb the
    // other press.
    events_->InjectPointerUp(0, {50, 50});
    Run();
    EXPECT_EQ(clicksA, 1);
    EXPECT_TRUE(events_->IsPointerDown(1));
    // B was pressed last, so it holds the selection, although A was clicked after that.
    EXPECT_TRUE(b->IsSelected());
    events_->InjectPointerUp(1, {250, 50});
    Run();
    EXPECT_EQ(clicksB, 1);

    // A press on nothing clears the selection; a non-interactable control is not selected.
    events_->InjectTap(3, {700, 500});
    Run();
    EXPECT_EQ(events_->currentSelectedGameObject(), nullptr);
    a->SetInteractable(false);
    events_->InjectTap(3, {50, 50});
    Run();
    EXPECT_EQ(events_->currentSelectedGameObject(), nullptr);

    LogCapture log;
    // The log is read after both the injections and Run, so the test does not fix at which of the
    // two steps a bad event is reported.
    events_->InjectPointerUp(7, {0, 0});
    events_->InjectPointerDown(8, {std::nanf(""), 0});
    Run();
    EXPECT_TRUE(log.Contains(LogType::Warning, "EventSystem: pointer 7 was released without a press; ignored."));
    EXPECT_TRUE(log.Contains(LogType::Error, "EventSystem: pointer 8 position (nan, 0) is not finite; the event is dropped."));
}

namespace {
// Notes when the frame's Update and LateUpdate run, to place the dispatch between them.
class FramePhases : public Behaviour {
public:
    void Update() override { journal->push_back("Update"); }
    void LateUpdate() override { journal->push_back("LateUpdate"); }
};
} // namespace

TEST_F(EventSystemTest, QueuedEventsAreDispatchedBetweenUpdateAndLateUpdate)
{
    Box("Rec", ui.root, {0, 0, 100, 100})->gameObject().AddComponent<ClickOnly>();
    GameObject::Create("Phases")->AddComponent<FramePhases>();
    // One tick runs with the new components before anything is compared; its entries are dropped
    // so that the next tick stands alone.
    ui.engine.Tick(0.02);
    Take();
    events_->InjectTap(0, {50, 50});
    // A tap is two queued events, a press and a release, and injecting them calls no handler yet.
    EXPECT_EQ(events_->queuedEventCount(), 2);
    EXPECT_TRUE(events.empty());
    ui.engine.Tick(0.02);
    EXPECT_EQ(Take(), (Strings{"Update", "Rec:Click", "LateUpdate"}));
    EXPECT_EQ(events_->queuedEventCount(), 0);
    EXPECT_EQ(EventSystem::Current(), events_);
}

namespace {
// Runs an action from inside one pointer event, to change the UI while a press is being routed.
class Meddler : public Recorder, public ISelectHandler, public IDeselectHandler {
public:
    void OnPointerUp(PointerEventData& d) override
    {
        // Recorded before the action runs, so the Up entry is there whatever the action destroys.
        Recorder::OnPointerUp(d);
        // The exchange empties the member before the action is called, so it runs once and not
        // again on later events.
        if (onUp)
            std::exchange(onUp, nullptr)();
    }
    void OnSelect() override {}
    void OnDeselect() override
    {
        if (onDeselect)
            std::exchange(onDeselect, nullptr)();
    }
    std::function<void()> onUp, onDeselect;
};
} // namespace

TEST_F(EventSystemTest, ObjectsDestroyedWhileAPressIsRoutedGetNothingMore)
{
    // The dragged item goes away mid-drag: no drop of nothing on the target below, no end-drag.
    RectTransform* item = Box("Item", ui.root, {0, 0, 100, 100});
    item->gameObject().AddComponent<Recorder>();
    Box("Slot", ui.root, {500, 0, 100, 100})->gameObject().AddComponent<Recorder>();
    events_->InjectPointerDown(0, {50, 50});
    // A move of 30 px starts the drag, which makes Item both press owner and drag owner before it
    // is destroyed.
    events_->InjectPointerMove(0, {80, 50});
    Run();
    Object::DestroyImmediate(&item->gameObject());
    events_->InjectPointerUp(0, {550, 50});
    Run();
    EXPECT_EQ(Take(), (Strings{"Item:Down", "Item:Init", "Item:Begin", "Item:Drag 80"}));
    // The pointer must still leave its pressed state, although the owner of the press is gone.
    EXPECT_FALSE(events_->IsPointerDown(0));

    // A handler removes the very object the pointer hit, in the middle of the press and of the
    // release; the routing carries on without it (the sanitizer build catches a stale pointer).
    RectTransform* panel = Box("Panel", ui.root, {0, 200, 400, 400});
    auto* meddler = panel->gameObject().AddComponent<Meddler>();
    RectTransform* icon = Box("Icon", panel, {0, 0, 50, 50});
    // Panel starts at y 200, so (10, 210) hits Icon, while the events go to Panel. Icon vanishes
    // during the up, before the click, and no click is expected after it.
    meddler->onUp = [icon] { Object::DestroyImmediate(&icon->gameObject()); };
    events_->InjectTap(0, {10, 210});
    Run();
    EXPECT_EQ(Take(), (Strings{"Panel:Down", "Panel:Init", "Panel:Up"}));

    // Panel is selected first so that the next press, on another object, deselects it. That runs
    // onDeselect, which destroys Mark, the object under the pointer, while its press is still
    // being handled.
    events_->SetSelectedGameObject(&panel->gameObject());
    RectTransform* badge = Box("Badge", ui.root, {300, 0, 50, 50});
    badge->gameObject().AddComponent<Presser>();
    RectTransform* mark = Box("Mark", badge, {0, 0, 50, 50});
    meddler->onDeselect = [mark] { Object::DestroyImmediate(&mark->gameObject()); };
    events_->InjectTap(1, {310, 10});
    Run();
    // The journal is not compared here; the checks are that no selection and no held pointer
    // remain.
    EXPECT_EQ(events_->currentSelectedGameObject(), nullptr);
    EXPECT_FALSE(events_->IsPointerDown(1));
}
