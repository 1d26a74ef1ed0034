/*
 * Feeds pointer events to the two aim inputs and the movement stick, and checks what they report.
 * UIWorld sets up an engine, a canvas and an event system in which one screen pixel is one canvas
 * unit, so the numbers in the cases can be read as pixels. Down, Move and Up process each event at
 * once, so the callbacks have run by the time they return. AimLog turns the callbacks of an aim
 * input into lines of text, and Take hands over and clears them, so each comparison covers what
 * happened since the last one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/launch/AimDragInput.h"
#include "game/launch/TimingAimInput.h"
#include "game/launch/TouchMoveInput.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Screen.h"
#include "platform/math/QuaternionMath.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace Platform;
using Kestova::AimDragInput;
using Kestova::AimInput;
using Kestova::TimingAimInput;
using Kestova::TouchMoveInput;

namespace {

// What an aim input reported, in order: "changed 0.5 0.5 0", "released ...", "drag on/off".
struct AimLog {
    // Subscribes with `this` as the owner, the key by which the destructor removes the callbacks
    // again. The input has to outlive the log, since both use the reference.
    explicit AimLog(AimInput& input) : input(input)
    {
        input.OnAimChanged.Add([this](float a, float b, float c) { lines.push_back("changed " + Triple(a, b, c)); }, this);
        input.OnAimReleased.Add([this](float a, float b, float c) { lines.push_back("released " + Triple(a, b, c)); }, this);
        input.OnDragStateChanged.Add([this](bool on) { lines.push_back(on ? "drag on" : "drag off"); }, this);
    }
    ~AimLog()
    {
        input.OnAimChanged.RemoveAll(this);
        input.OnAimReleased.RemoveAll(this);
        input.OnDragStateChanged.RemoveAll(this);
    }
    static std::string Triple(float a, float b, float c)
    {
        // Rounds to three decimals and trims the text, so cases can be written by hand: 0.0966667
        // becomes "0.097", 0.5 loses its trailing zeros, and 1 loses its dot too. A tiny negative
        // value would print as "-0" and is turned into "0".
        auto f = [](float v) {
            std::string s = std::to_string(std::round(v * 1000.0f) / 1000.0f);
            s.erase(s.find_last_not_of('0') + 1);
            if (s.back() == '.')
                s.pop_back();
            return s == "-0" ? std::string("0") : s;
        };
        return f(a) + " " + f(b) + " " + f(c);
    }
    std::vector<std::string> Take()
    {
        auto out = lines;
        lines.clear();
        return out;
    }
    AimInput& input;
    std::vector<std::string> lines;
};

// An 800x600 screen over a root canvas at scale 1 (screen pixels are canvas units), with an
// event system that the tests feed with pointer events.
struct UIWorld : ::testing::Test {
    UIWorld()
    {
        Screen::SetResolution(800, 600);
        root = RectTransform::Create("Canvas");
        root->gameObject().AddComponent<Canvas>();
        events = root->gameObject().AddComponent<EventSystem>();
    }
    // A full-screen raycast target.
    RectTransform* Area(const std::string& name)
    {
        RectTransform* rt = RectTransform::Create(name, root);
        rt->Stretch();
        rt->gameObject().AddComponent<Image>();
        return rt;
    }
    // Each event is processed before the next is injected, so a test sees the effect of every
    // single step.
    void Down(int id, Vector2 p) { events->InjectPointerDown(id, p), events->ProcessInput(); }
    void Move(int id, Vector2 p) { events->InjectPointerMove(id, p), events->ProcessInput(); }
    void Up(int id, Vector2 p) { events->InjectPointerUp(id, p), events->ProcessInput(); }

    Engine engine;
    RectTransform* root = nullptr;
    EventSystem* events = nullptr;
};

using Lines = std::vector<std::string>;

// ---------------------------------------------------------------------------------------------

struct DragInputTest : UIWorld {
    // `log` subscribes to `*input`, so `input` has to be declared first: members are initialised
    // in declaration order, whatever the list says. The engine sits in the base class and so
    // outlives the log.
    DragInputTest() : input(Area("Drag")->gameObject().AddComponent<AimDragInput>()), log(*input) {}
    AimDragInput* input;
    AimLog log;
};

// A pull of 300 px is full strength: 150 px down gives 0.5, 30 px gives 0.1 and still launches, 29
// px gives 0.097 and falls back to zero without a release. Sideways uses the same scale with left
// positive, so -450 would be 1.5 and is clamped to 1. Pulling up is clamped to 0.
TEST_F(DragInputTest, APullReportsTensionAngleAndSideAndTheReleaseDecidesTheLaunch)
{
    const Vector2 press{400.0f, 400.0f};
    struct Case {
        const char* name;
        Vector2 pull; // px from the press
        const char* changed;
        const char* onRelease;
    };
    const Case cases[] = {
        {"half pull", {0.0f, -150.0f}, "changed 0.5 0.5 0", "released 0.5 0.5 0"},
        {"far left is full side", {-450.0f, -150.0f}, "changed 0.5 0.5 1", "released 0.5 0.5 1"},
        {"right aims the other way", {150.0f, -300.0f}, "changed 1 1 -0.5", "released 1 1 -0.5"},
        {"upwards is no tension", {0.0f, 200.0f}, "changed 0 0 0", "changed 0 0 0"},
        {"exactly the minimum launches", {0.0f, -30.0f}, "changed 0.1 0.1 0", "released 0.1 0.1 0"},
        {"just under the minimum rests", {0.0f, -29.0f}, "changed 0.097 0.097 0", "changed 0 0 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Down(0, press);
        Move(0, press + c.pull);
        EXPECT_EQ(log.Take(), (Lines{"drag on", c.changed}));
        // Releasing where the last move ended adds no further "changed" line before the release.
        Up(0, press + c.pull);
        EXPECT_EQ(log.Take(), (Lines{c.onRelease, "drag off"}));
        EXPECT_EQ(input->CurrentPull(), Vector2(0.0f));
    }
}

TEST_F(DragInputTest, ASmallFirstMoveCountsAndASecondFingerIsIgnored)
{
    Down(0, {400, 400});
    // 6 px of 300 give 0.02.
    Move(0, {400, 394}); // under the event system's drag threshold
    EXPECT_EQ(log.Take(), (Lines{"drag on", "changed 0.02 0.02 0"}));

    Down(1, {100, 100});
    Move(1, {100, 0});
    Up(1, {100, 0});
    EXPECT_EQ(log.Take(), Lines{});
    EXPECT_EQ(input->AnchorScreenPosition(), Vector2(400.0f, 400.0f));

    // The finger is lifted 150 px below the anchor without a move event, so the release itself has
    // to update the aim first, hence the extra "changed" line.
    Up(0, {400, 250});
    EXPECT_EQ(log.Take(), (Lines{"changed 0.5 0.5 0", "released 0.5 0.5 0", "drag off"}));
}

TEST_F(DragInputTest, ADisabledInputGetsNoPointerEventsAndForgetsAHeldFinger)
{
    Down(0, {400, 400});
    // Disabling in mid-drag is silent: the expected lines contain no "drag off", so a listener
    // must not count on one here.
    input->SetEnabled(false);
    Move(0, {400, 100});
    Up(0, {400, 100});
    Down(1, {400, 400});
    EXPECT_EQ(log.Take(), Lines{"drag on"});

    input->SetEnabled(true);
    // Finger 1 was pressed while the input was off, so lifting it reports nothing. Finger 2 then
    // starts a normal drag, which shows that finger 0 is no longer held.
    Up(1, {400, 400});
    Down(2, {300, 300});
    Up(2, {300, 0});
    EXPECT_EQ(log.Take(), (Lines{"drag on", "changed 1 1 0", "released 1 1 0", "drag off"}));
}

// ---------------------------------------------------------------------------------------------

struct TimingInputTest : UIWorld {
    TimingInputTest()
    {
        RectTransform* area = Area("Timing");
        needle = RectTransform::Create("Needle", area);
        text = RectTransform::Create("Power", area)->gameObject().AddComponent<Text>();
        // The label lies on top of the tap area and would otherwise catch the taps meant for it.
        text->SetRaycastTarget(false);
        input = area->gameObject().AddComponent<TimingAimInput>();
        input->needle = needle;
        input->powerText = text;
        input->SetEnabled(false);
        input->SetEnabled(true); // wired now: the sweep starts here
    }
    float NeedleDegrees() const
    {
        // Euler angles come back as 0..360, so the right half of the swing has to be folded: 330
        // becomes -30.
        const Vector3 e = QuaternionMath::EulerAngles(needle->transform().localRotation());
        return e.z > 180.0f ? e.z - 360.0f : e.z;
    }
    RectTransform* needle = nullptr;
    Text* text = nullptr;
    TimingAimInput* input = nullptr;
};

// The needle swings from 60 to -60 degrees in one second and then back. Power is full in the
// middle and falls to zero at both ends, 1 - |angle| / 60, so 30 and -30 degrees both give 0.5.
TEST_F(TimingInputTest, ATapTakesThePowerUnderTheNeedle)
{
    struct Case {
        float seconds;
        const char* released;
        const char* shown;
        float needle; // degrees
    };
    const Case cases[] = {
        {0.0f, "released 0 0 0", "0%", 60.0f},
        {0.25f, "released 0.5 0.5 0", "50%", 30.0f},
        {0.5f, "released 1 1 0", "100%", 0.0f},
        {1.0f, "released 0 0 0", "0%", -60.0f},
        {1.25f, "released 0.5 0.5 0", "50%", -30.0f}, // on the way back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        AimLog log(*input);
        // A quarter second is exact in binary, so 1.25 s takes exactly five ticks with no
        // remainder.
        for (float left = c.seconds; left > 0.0f; left -= 0.25f)
            engine.Tick(std::min(left, 0.25f));
        EXPECT_EQ(text->text(), c.shown);
        EXPECT_NEAR(NeedleDegrees(), c.needle, 1e-3f);
        events->InjectTap(0, {400, 300});
        events->ProcessInput();
        EXPECT_EQ(log.Take(), Lines{c.released});
        EXPECT_FALSE(input->enabled());

        // Stopped: time stands and a second tap reports nothing.
        engine.Tick(0.1f);
        events->InjectTap(0, {400, 300});
        events->ProcessInput();
        EXPECT_EQ(log.Take(), Lines{});
        // Switching the input on again starts the sweep from zero, and each following case depends
        // on that.
        input->SetEnabled(true);
        EXPECT_EQ(input->SweepPosition(), 0.0f);
        EXPECT_EQ(text->text(), "0%");
    }
}

TEST_F(TimingInputTest, ThePowerTextRoundsHalvesToEven)
{
    // t = 0.0125 gives power 0.025: 2.5 % shows as 2, not 3.
    input->cycleDuration = 1.0f;
    engine.Tick(0.0125f);
    EXPECT_EQ(text->text(), "2%");
}

// ---------------------------------------------------------------------------------------------

// A stick whose base has a radius of 100 px.
struct StickTest : UIWorld {
    StickTest()
    {
        // Built as a template so the references are wired before it wakes.
        const Prefab prefab{"Stick", [this](GameObject& root) {
            // In here `root` is the new stick object and hides the fixture's `root`, the canvas,
            // which is used again as the parent in Instantiate below.
            RectTransform& area = RectTransform::GetOrAdd(root);
            area.Stretch();
            root.AddComponent<Image>();
            background = RectTransform::Create("Background", &area);
            background->SetSizeDelta({200.0f, 200.0f});
            // The base appears under the finger, so it must not take the pointer events away from
            // the full-screen area.
            background->gameObject().AddComponent<Image>()->SetRaycastTarget(false);
            handle = RectTransform::Create("Handle", background);
            handle->SetSizeDelta({60.0f, 60.0f});
            stick = root.AddComponent<TouchMoveInput>();
            stick->background = background;
            stick->handle = handle;
        }};
        Instantiate(prefab, &root->transform());
    }
    RectTransform* background = nullptr;
    RectTransform* handle = nullptr;
    TouchMoveInput* stick = nullptr;
};

::testing::AssertionResult Near(Vector2 actual, Vector2 expected)
{
    if (std::abs(actual.x - expected.x) <= 1e-4f && std::abs(actual.y - expected.y) <= 1e-4f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                         << expected.y << ")";
}

// Output starts at 5 px and reaches 1 at the 100 px rim: at 52.5 px it is (52.5 - 5) / (100 - 5) =
// 0.5. The knob follows the finger even inside the dead zone, so 3 px moves it without any output.
// Beyond the rim both stop: 200 px still gives a knob offset of 100 and an output of 1.
TEST_F(StickTest, TheBaseAppearsUnderTheFingerAndTheOutputGrowsFromTheDeadZoneToTheRim)
{
    EXPECT_FALSE(background->gameObject().activeSelf());
    const Vector2 press{300.0f, 250.0f};
    Down(0, press);
    EXPECT_TRUE(background->gameObject().activeSelf());
    EXPECT_TRUE(Near(background->screenPosition(), press));

    struct Case {
        const char* name;
        Vector2 offset;
        Vector2 output;
        Vector2 knob;
    };
    const Case cases[] = {
        {"inside the dead zone", {3.0f, 0.0f}, {0.0f, 0.0f}, {3.0f, 0.0f}},
        {"half way past the dead zone", {52.5f, 0.0f}, {0.5f, 0.0f}, {52.5f, 0.0f}},
        {"at the rim", {-60.0f, -80.0f}, {-0.6f, -0.8f}, {-60.0f, -80.0f}},
        {"beyond the rim", {0.0f, 200.0f}, {0.0f, 1.0f}, {0.0f, 100.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Move(0, press + c.offset);
        EXPECT_TRUE(Near(stick->GetMoveValue(), c.output));
        EXPECT_TRUE(Near(handle->anchoredPosition(), c.knob));
    }

    Up(0, press);
    EXPECT_TRUE(Near(stick->GetMoveValue(), {0.0f, 0.0f}));
    EXPECT_FALSE(background->gameObject().activeSelf());
}

TEST_F(StickTest, ASecondFingerIsIgnored)
{
    Down(0, {300, 250});
    Move(0, {400, 250});
    Down(1, {600, 400});
    Move(1, {600, 300});
    EXPECT_TRUE(Near(stick->GetMoveValue(), {1.0f, 0.0f}));
    EXPECT_TRUE(Near(background->screenPosition(), {300.0f, 250.0f}));
    Up(1, {600, 300});
    EXPECT_EQ(stick->PointerId(), 0);
    // 100 px straight up from the original press. The result (0, 1) holds only if the base stayed
    // where finger 0 put it.
    Move(0, {300, 350});
    EXPECT_TRUE(Near(stick->GetMoveValue(), {0.0f, 1.0f}));
}

TEST_F(StickTest, DisablingDuringADragZeroesTheOutputAtOnce)
{
    Down(0, {300, 250});
    Move(0, {400, 250});
    stick->SetEnabled(false);
    EXPECT_TRUE(Near(stick->GetMoveValue(), {0.0f, 0.0f}));
    EXPECT_EQ(stick->PointerId(), TouchMoveInput::NoPointer);
    EXPECT_FALSE(background->gameObject().activeSelf());
    Move(0, {300, 350}); // the held finger no longer reaches it
    EXPECT_TRUE(Near(stick->GetMoveValue(), {0.0f, 0.0f}));
    // Lifts the finger while the stick is off, so the event system has let go of it before the
    // stick returns. The new finger 2 must then be accepted as a fresh press.
    Up(0, {300, 350});

    stick->SetEnabled(true);
    Down(2, {500, 300});
    Move(2, {500, 200});
    EXPECT_TRUE(Near(stick->GetMoveValue(), {0.0f, -1.0f}));
}

} // namespace
