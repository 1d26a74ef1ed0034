/*
 * Tests the static SystemMessage facade together with the component behind it: toasts, the busy
 * panel and storage notices shown as toasts. MessageScreen builds the canvas and runs the
 * pre-initialiser, which finds the component among the children and makes it the facade's
 * instance. Tests then call the facade, advance frames with Seconds and read the widgets. Facade
 * and notices are process-wide, so several tests rely on the screen's destruction to leave the
 * facade empty again.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/io/StorageNotices.h"
#include "platform/math/QuaternionMath.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "startup/LogManager.h"
#include "startup/overlay/SystemMessage.h"
#include "startup/overlay/SystemMessageBehavior.h"
#include "startup/overlay/SystemMessagePreInitializer.h"
#include "support/TweenStepper.h"

using namespace Kestova;
using namespace Platform;

namespace {

using Stepper = Platform::Testing::TweenStepper;

// A start-up object with the system message canvas below it, pre-initialised.
struct MessageScreen {
    // Members are destroyed in reverse order, so the engine outlives the stepper and the tween
    // service registered around it.
    Engine engine;
    TweenService tweens;
    Stepper stepper;
    GameObject* startup = nullptr;
    SystemMessageBehavior* messages = nullptr;
    CanvasScaler* scaler = nullptr;
    GameObject* toast = nullptr;
    Text* text = nullptr;
    GameObject* busy = nullptr;
    Text* status = nullptr;
    RectTransform* spinner = nullptr;

    explicit MessageScreen(int width = 1080, int height = 1920)
    {
        // Set before PreInit, after which the scaler's match is expected to suit this resolution.
        Screen::SetResolution(width, height);
        // The service is assigned before the engine can run the stepper.
        stepper.service = &tweens;
        engine.AddSystem(&stepper);
        startup = GameObject::Create("Initializer");
        RectTransform* canvas = RectTransform::Create("SystemMessages", &startup->transform());
        canvas->gameObject().AddComponent<Canvas>();
        scaler = canvas->gameObject().AddComponent<CanvasScaler>();
        messages = canvas->gameObject().AddComponent<SystemMessageBehavior>();
        RectTransform* panel = RectTransform::Create("Toast", canvas);
        toast = &panel->gameObject();
        text = RectTransform::Create("Text", panel)->gameObject().AddComponent<Text>();
        RectTransform* busyRect = RectTransform::Create("Busy", canvas);
        busy = &busyRect->gameObject();
        status = RectTransform::Create("Status", busyRect)->gameObject().AddComponent<Text>();
        spinner = RectTransform::Create("Spinner", busyRect);
        messages->messagePanelRectTransform = panel;
        messages->messageText = text;
        messages->loadingPanelObject = busy;
        messages->loadingStatusText = status;
        messages->loadingIconRectTransform = spinner;
        // Comes last: the canvas must already be below the start-up object to be found, and the
        // component's references must be wired before it starts.
        startup->AddComponent<SystemMessagePreInitializer>()->PreInit();
    }
    // The engine was given a pointer to the stepper, so it is taken out while both still exist.
    ~MessageScreen() { engine.RemoveSystem(&stepper); }

    // The fixture adds no CanvasGroup; this reads the one the component supplies, so it is usable
    // only after PreInit.
    float Alpha() const { return messages->MessagePanelCanvasGroup()->alpha(); }
    void Seconds(double s) { engine.RunFor(s, 1.0 / 60.0); }
};

} // namespace

TEST(SystemMessage, WithoutAServiceEveryCallWarns)
{
    Engine engine;
    LogManager::Capture log;
    SystemMessage::ShowMessage("hello");
    SystemMessage::ShowLoadingPanel();
    SystemMessage::ChangeLoadingMessage("busy");
    SystemMessage::HideLoadingPanel();
    // Compares the whole list, so a missing, additional or reordered warning fails the test.
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{
                                  "[System Message]: ShowMessage called but module is not initialized.",
                                  "[System Message]: ShowLoadingPanel called but module is not initialized.",
                                  "[System Message]: ChangeLoadingMessage called but module is not initialized.",
                                  "[System Message]: HideLoadingPanel called but module is not initialized.",
                              }));
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);

    // A pre-initialiser with nothing below it says so and leaves the facade empty.
    GameObject::Create("Initializer")->AddComponent<SystemMessagePreInitializer>()->PreInit();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Initializer]: No ISystemMessage found in children — system popups will not work."));
    EXPECT_EQ(SystemMessage::Instance(), nullptr);
}

TEST(SystemMessage, PreInitStartsTheServiceHidden)
{
    struct Case {
        int width, height;
        float match;
    };
    // Each screen dies at the end of its iteration, so the second case registers afresh. The
    // aspect ratios are 0.5625 and 0.75, on either side of the switch from 0 to 1.
    for (const Case c : {Case{1080, 1920, 0.0f}, Case{1536, 2048, 1.0f}}) {
        MessageScreen s(c.width, c.height);
        EXPECT_EQ(SystemMessage::Instance(), s.messages);
        EXPECT_FLOAT_EQ(s.scaler->matchWidthOrHeight(), c.match);
        EXPECT_FALSE(s.toast->activeSelf());
        EXPECT_FALSE(s.busy->activeSelf());
    }
    EXPECT_EQ(SystemMessage::Instance(), nullptr); // forgotten with its canvas
}

TEST(SystemMessage, ToastFadesOutOnUnscaledTime)
{
    MessageScreen s;
    s.engine.timeScale = 0.0; // a frozen game still sees its messages go
    SystemMessage::ShowMessage("Saved", 1.0f);
    EXPECT_TRUE(s.toast->activeSelf());
    EXPECT_EQ(s.text->text(), "Saved");
    EXPECT_FLOAT_EQ(s.Alpha(), 1.0f);
    s.Seconds(0.95);
    EXPECT_FLOAT_EQ(s.Alpha(), 1.0f);
    // 1.25 s after the call: the requested second is over and the fade is partway. At 1.55 s,
    // below, the toast must be gone.
    s.Seconds(0.3);
    EXPECT_GT(s.Alpha(), 0.0f);
    EXPECT_LT(s.Alpha(), 1.0f);
    EXPECT_TRUE(s.toast->activeSelf());
    s.Seconds(0.3);
    EXPECT_FALSE(s.toast->activeSelf());

    // A new message restarts the toast; a tap takes it away within 0.3 s.
    SystemMessage::ShowMessage("First", 1.0f);
    s.Seconds(0.5);
    SystemMessage::ShowMessage("Second"); // 2.5 s by default
    // 1.7 s after "First", when its own fade would already have hidden the toast, but still within
    // the 2.5 s of "Second".
    s.Seconds(1.2);
    EXPECT_FLOAT_EQ(s.Alpha(), 1.0f); // the first one's fade was stopped
    EXPECT_EQ(s.text->text(), "Second");
    // The fixture puts no Button on the text, so the component must have added it.
    ASSERT_NE(s.text->gameObject().GetComponent<Button>(), nullptr);
    EXPECT_TRUE(s.text->gameObject().GetComponent<Button>()->Click());
    s.Seconds(0.2);
    EXPECT_TRUE(s.toast->activeSelf());
    // 0.35 s after the tap and 1.55 s after "Second" appeared, well short of its 2.5 s, so only
    // the tap explains the toast going.
    s.Seconds(0.15);
    EXPECT_FALSE(s.toast->activeSelf());
}

TEST(SystemMessage, BusyPanelHoldsBackToasts)
{
    MessageScreen s;
    SystemMessage::ShowMessage("Before");
    SystemMessage::ShowLoadingPanel();
    EXPECT_TRUE(s.busy->activeSelf());
    EXPECT_FALSE(s.toast->activeSelf()); // the running toast goes
    SystemMessage::ChangeLoadingMessage("Purchasing..");
    EXPECT_EQ(s.status->text(), "Purchasing..");

    // A toast requested while the panel is up is discarded: it neither appears nor replaces the
    // old text.
    SystemMessage::ShowMessage("Dropped");
    EXPECT_FALSE(s.toast->activeSelf());
    EXPECT_EQ(s.text->text(), "Before");

    // The spinner turns -50 degrees a second, frozen game or not.
    s.engine.timeScale = 0.0;
    s.Seconds(1.0);
    const Vector3 euler = QuaternionMath::EulerAngles(s.spinner->transform().localRotation());
    // One second at -50 degrees reads as 360 - 50 = 310. A frame turns about 0.83 degrees, so the
    // 0.5 tolerance would catch a single missing or additional frame.
    EXPECT_NEAR(euler.z, 310.0f, 0.5f);

    SystemMessage::HideLoadingPanel();
    EXPECT_FALSE(s.busy->activeSelf());
    SystemMessage::ShowMessage("After");
    EXPECT_TRUE(s.toast->activeSelf());
    EXPECT_EQ(s.text->text(), "After");
}

TEST(SystemMessage, StorageNoticesAreShownAsToastsWhileTheServiceLives)
{
    // Clears notice state that earlier tests in the process may have left.
    Platform::StorageNotices::Reset();
    {
        MessageScreen s;
        Platform::StorageNotices::Post("Your progress cannot be saved: the storage is full. Play goes on; the game keeps trying.");
        Platform::StorageNotices::Deliver();
        EXPECT_TRUE(s.toast->activeSelf());
        EXPECT_EQ(s.text->text(), "Your progress cannot be saved: the storage is full. Play goes on; the game keeps trying.");
        // Stops half a second before the notice's duration ends, when the toast must still be
        // fully opaque.
        s.Seconds(SystemMessagePreInitializer::StorageNoticeDuration - 0.5);
        EXPECT_FLOAT_EQ(s.Alpha(), 1.0f); // long enough to be read
    }
    // Gone with its start-up object: a later notice finds no listener and waits for one.
    int heard = 0;
    Platform::StorageNotices::Post("later");
    Platform::StorageNotices::Deliver();
    // The comparison is evaluated before the addition, so `heard` grows by one for each "later"
    // and ignores other texts.
    const int id = Platform::StorageNotices::Subscribe([&](const std::string& m) { heard += m == "later"; });
    Platform::StorageNotices::Deliver();
    // The handler refers to the local `heard`, so it must be removed before the test returns.
    Platform::StorageNotices::Unsubscribe(id);
    // Exactly one: the delivery without a listener kept the notice, and the next one handed it
    // over once.
    EXPECT_EQ(heard, 1);
}
