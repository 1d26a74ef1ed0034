/*
 * Drives a hold button and a sprite-swapping button through whole engine frames and checks what
 * ends up on screen. Presses go in as injected pointer events, frames advance by 1/60 s, and the
 * three hold callbacks write to one journal, so a single comparison proves both the order and the
 * number of events. The sprite test builds its own small scene and needs no pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunPagesFixture.h"
#include "platform/core/Time.h"
#include "platform/ui/EventSystem.h"
#include "ui/pages/UIButtonDisabledSpriteBehavior.h"
#include "ui/pages/UIHoldButton.h"

using namespace Kestova;
using namespace Platform;
using namespace RunPagesTest;

namespace {

// A full-screen hold button pressed through the event system, as a finger would.
struct Hold {
    Engine engine;
    RectTransform* ui = RectTransform::Create("UI");
    Button* button = nullptr;
    UIHoldButton* hold = nullptr;
    Image* fill = nullptr;
    EventSystem* events = nullptr;
    std::vector<std::string> journal;
    const Vector2 centre{540.0f, 960.0f};

    Hold()
    {
        ui->gameObject().AddComponent<Canvas>();
        button = AddButton("Hold", ui);
        RectOf(button)->Stretch();
        fill = AddImage("Fill", RectOf(button));
        // Keeps the fill out of hit testing, so the press lands on the button's own graphic.
        fill->SetRaycastTarget(false);
        // A fill that is neither empty nor full, so the later check for 0 proves that the hold
        // button reset it when it woke.
        fill->SetFillAmount(0.6f);
        GameObject& object = button->gameObject();
        object.SetActive(false); // wire the fill before it wakes
        hold = object.AddComponent<UIHoldButton>();
        hold->fillImage = fill;
        object.SetActive(true);
        // The callbacks capture this, so a Hold has to stay where it was constructed and must not
        // be copied or moved.
        hold->OnHoldStarted.Add([this] { journal.push_back("start"); });
        hold->OnHoldCompleted.Add([this] { journal.push_back("complete"); });
        hold->OnHoldCanceled.Add([this] { journal.push_back("cancel"); });
        events = EventSystem::EnsureCurrent();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.Tick(1.0 / 60.0);
    }
    void Down()
    {
        events->InjectPointerDown(0, centre);
        events->ProcessInput();
    }
    void Up()
    {
        events->InjectPointerUp(0, centre);
        events->ProcessInput();
    }
};

using Journal = std::vector<std::string>;

} // namespace

// Thirty frames are 0.5 s and fill half the gauge, so the default hold lasts 1 s. The 60 frames
// after the release would be enough to complete a hold that was still running.
TEST(UIHoldButton, ReleasingHalfwayCancels)
{
    Hold h;
    EXPECT_EQ(h.hold->Button(), h.button);
    EXPECT_FLOAT_EQ(h.fill->fillAmount(), 0.0f) << "the fill starts empty";
    h.Down();
    h.Frames(30);
    EXPECT_NEAR(h.fill->fillAmount(), 0.5f, 1e-3f);
    h.Up();
    h.Frames(60);
    EXPECT_EQ(h.journal, (Journal{"start", "cancel"}));
    EXPECT_FLOAT_EQ(h.fill->fillAmount(), 0.0f);
}

TEST(UIHoldButton, HoldingTheDurationCompletesOnceEvenWithTimeFrozen)
{
    Hold h;
    // The scale is global state and is set back at the end. The checks in between are EXPECTs,
    // which carry on after a failure, so the reset is still reached.
    Time::SetTimeScale(0.0f);
    h.Down();
    // One frame short of the 60 that make up the full second, which pins the completion to the
    // last frame.
    h.Frames(59);
    EXPECT_EQ(h.journal, (Journal{"start"}));
    h.Frames(1);
    EXPECT_EQ(h.journal, (Journal{"start", "complete"}));
    EXPECT_FALSE(h.hold->IsHeld());
    EXPECT_FLOAT_EQ(h.fill->fillAmount(), 0.0f);
    h.Frames(60);
    h.Up(); // the hold is over: letting go afterwards cancels nothing
    EXPECT_EQ(h.journal, (Journal{"start", "complete"}));
    Time::SetTimeScale(1.0f);
}

TEST(UIHoldButton, NotInteractableIgnoresPressesAndDropsARunningHold)
{
    Hold h;
    h.Down();
    h.Frames(20);
    h.hold->SetInteractable(false);
    EXPECT_FALSE(h.button->interactable());
    EXPECT_FALSE(h.hold->IsHeld());
    EXPECT_FLOAT_EQ(h.fill->fillAmount(), 0.0f);
    h.Up();
    h.Down();
    // Longer than a complete hold, so a press that was wrongly accepted would show up in the
    // journal.
    h.Frames(90);
    h.Up();
    EXPECT_EQ(h.journal, (Journal{"start"})) << "no event for the dropped hold, none for ignored presses";
}

TEST(UIHoldButton, HiddenMidHoldDoesNotCompleteLater)
{
    Hold h;
    h.Down();
    h.Frames(30);
    // No pointer-up is sent. Switching the object off has to end the hold by itself, and silently:
    // the journal gets neither "cancel" nor, 90 frames later, "complete".
    h.button->gameObject().SetActive(false);
    h.button->gameObject().SetActive(true);
    h.Frames(90);
    EXPECT_EQ(h.journal, (Journal{"start"}));
}

TEST(UIButtonDisabledSpriteBehavior, SwapsAfterTheFrameOnlyOnChange)
{
    Engine engine;
    RectTransform* ui = RectTransform::Create("UI");
    ui->gameObject().AddComponent<Canvas>();
    Button* button = AddButton("Buy", ui);
    auto* image = static_cast<Image*>(button->targetGraphic());
    image->SetSprite(Sprite{"buy", {}});
    auto* swap = button->gameObject().AddComponent<UIButtonDisabledSpriteBehavior>();
    swap->disabledSprite = Sprite{"buy_disabled", {}};
    // Only the disabled sprite was assigned; the active one was picked up from the image.
    EXPECT_EQ(swap->ActiveSprite().name, "buy");

    button->SetInteractable(false);
    EXPECT_EQ(image->sprite(), "buy") << "compared after the frame's updates";
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(image->sprite(), "buy_disabled");
    EXPECT_TRUE(swap->IsShowingDisabled());

    image->SetSprite(Sprite{"other", {}});
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(image->sprite(), "other") << "no change of state, no write";

    // "buy" comes back although the image shows "other", so the active sprite is the one
    // remembered earlier, not the one found at the moment of the switch.
    button->SetInteractable(true);
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(image->sprite(), "buy");
}
