/*
 * Feeds raw input events through the pointer input into the event system and compares what a
 * component on the canvas receives. Each event is handled and processed at once, and the component
 * writes every callback as a line of text into the fixture's log. A test therefore sends a series
 * of events and compares the log with the expected lines, which also shows which events were
 * dropped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/desktop/PointerInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"

using namespace Platform;

namespace {

// AddComponent creates the component without arguments, so it finds the log through this pointer.
// The fixture sets it before building the canvas.
std::vector<std::string>* journal = nullptr;

class Finger : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IBeginDragHandler, public IDragHandler {
public:
    void OnPointerDown(PointerEventData& d) override { Note("down", d); }
    void OnPointerUp(PointerEventData& d) override { Note("up", d); }
    void OnBeginDrag(PointerEventData& d) override { Note("begin", d); }
    void OnDrag(PointerEventData& d) override { Note("drag", d); }

private:
    // Writes the callback, the pointer id and the x position cut to a whole number, as in "down -1
    // 100".
    void Note(const char* what, const PointerEventData& d)
    {
        journal->push_back(std::string(what) + " " + std::to_string(d.pointerId) + " " + std::to_string(static_cast<int>(d.position.x)));
    }
};

class PointerInputTest : public ::testing::Test {
public:
    PointerInputTest()
    {
        journal = &log;
        Screen::SetResolution(400, 400);
        RectTransform* root = RectTransform::Create("Canvas");
        root->gameObject().AddComponent<Canvas>();
        events = root->gameObject().AddComponent<EventSystem>();
        RectTransform* area = RectTransform::Create("Area", root);
        area->Stretch();
        area->gameObject().AddComponent<Image>();
        area->gameObject().AddComponent<Finger>();
    }
    // Runs before the members are destroyed. Of these the log goes first and the engine last, so
    // no callback may be noted from here on.
    ~PointerInputTest() override { journal = nullptr; }

    void Send(InputEvent::Kind kind, float x, std::int64_t pointer = InputEvent::MousePointer)
    {
        InputEvent e;
        e.kind = kind;
        e.position = {x, 200.0f};
        e.pointer = pointer;
        // True means only that the event was a pointer event. Moves without a button, repeated
        // presses and lifts of unknown fingers also return true, yet leave no line in the log.
        EXPECT_TRUE(input.Handle(e, *events));
        events->ProcessInput();
    }

    Engine engine;
    EventSystem* events = nullptr;
    PointerInput input;
    std::vector<std::string> log;
};

// The mouse is one finger: a drag starts past the event system's threshold, not before.
TEST_F(PointerInputTest, MouseIsOneFingerWithTheDragThreshold)
{
    Send(InputEvent::Kind::PointerMove, 50.0f); // no button held: no finger
    EXPECT_TRUE(log.empty());
    Send(InputEvent::Kind::PointerDown, 100.0f);
    Send(InputEvent::Kind::PointerMove, 105.0f); // under the 10 px threshold
    Send(InputEvent::Kind::PointerMove, 105.0f); // no movement: nothing sent
    Send(InputEvent::Kind::PointerMove, 130.0f);
    Send(InputEvent::Kind::PointerUp, 130.0f);
    // The threshold is measured from the press: 105 is 5 px away and gives nothing, 130 is 30 px
    // away and gives the begin and the first drag together.
    const std::vector<std::string> expected{"down -1 100", "begin -1 130", "drag -1 130", "up -1 130"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(input.AnyDown());
}

// Touches are fingers of their own, apart from the mouse and from each other.
TEST_F(PointerInputTest, TouchesAreSeparateFingers)
{
    Send(InputEvent::Kind::PointerDown, 100.0f, 3);
    Send(InputEvent::Kind::PointerDown, 300.0f, 4);
    Send(InputEvent::Kind::PointerDown, 300.0f, 4); // a repeated press of a held finger is dropped
    Send(InputEvent::Kind::PointerUp, 300.0f, 4);
    Send(InputEvent::Kind::PointerUp, 300.0f, 9);   // a finger never pressed here
    // The expected lines are built from the mapped ids, so the test relies on their being distinct
    // and not on their values.
    const int a = PointerInput::IdFor(3), b = PointerInput::IdFor(4);
    EXPECT_NE(a, b);
    EXPECT_NE(a, PointerInput::MouseId);
    const std::vector<std::string> expected{"down " + std::to_string(a) + " 100", "down " + std::to_string(b) + " 300",
                                            "up " + std::to_string(b) + " 300"};
    EXPECT_EQ(log, expected);
    // Focus lost with a finger still down: it is lifted where it was.
    input.ReleaseAll(*events);
    // The lift reaches the component when the event system processes its input, so the log is read
    // only after this call.
    events->ProcessInput();
    EXPECT_EQ(log.back(), "up " + std::to_string(a) + " 100");
    EXPECT_FALSE(input.AnyDown());
}

TEST_F(PointerInputTest, OtherEventsAreNotPointers)
{
    InputEvent key;
    key.kind = InputEvent::Kind::KeyDown;
    // False tells the caller that the event was not consumed here.
    EXPECT_FALSE(input.Handle(key, *events));
}

} // namespace
