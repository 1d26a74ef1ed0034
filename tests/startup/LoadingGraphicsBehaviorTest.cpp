/*
 * Checks the loading screen's graphics component against a small UI tree built by hand: the state
 * Init leaves, the progress and error displays, and the closing fade. Each test creates an Engine,
 * then a Screenful that builds and wires the tree, and calls Init before using the component
 * further. Results are read back from the same widgets the component writes to. Only the fade test
 * ticks the engine; the others expect each call to take effect at once.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "startup/GameLoading.h"
#include "startup/LoadingGraphicsBehavior.h"
#include "startup/TweenInitModule.h"

using namespace Kestova;
using namespace Platform;

namespace {

// Gives the fade test an active component on which to start the tween module's routine.
struct Runner : Behaviour {};

// A minimal loading screen and a loading object kept inactive, so its sequence does not start.
struct Screenful {
    // These pointers do not own anything. Finishing the loading destroys the loading object, so
    // `loading` must not be used after that.
    GameLoading* loading = nullptr;
    LoadingGraphicsBehavior* graphics = nullptr;
    Image* background = nullptr;
    Image* bar = nullptr;
    Text* percentage = nullptr;
    Text* message = nullptr;
    Button* retry = nullptr;
    GameObject* barObject = nullptr;

    Screenful()
    {
        auto* loadingObject = GameObject::Create("loading");
        // Deactivated before GameLoading is added, so the component is never on an active object,
        // even briefly.
        loadingObject->SetActive(false);
        loading = loadingObject->AddComponent<GameLoading>();
        auto* host = GameObject::Create("host");
        RectTransform* canvasRect = RectTransform::Create("canvas", &host->transform());
        canvasRect->gameObject().AddComponent<Canvas>();
        auto* scaler = canvasRect->gameObject().AddComponent<CanvasScaler>();
        auto* group = canvasRect->gameObject().AddComponent<CanvasGroup>();
        graphics = canvasRect->gameObject().AddComponent<LoadingGraphicsBehavior>();
        background = RectTransform::Create("bg", canvasRect)->gameObject().AddComponent<Image>();
        // 1000 x 500 gives the aspect ratio of 2.0 that the fitter is expected to take over.
        background->SetSprite("bg", 1000.0f, 500.0f);
        // Switched on so that Init turning it off can be observed.
        background->SetPreserveAspect(true);
        RectTransform* barRect = RectTransform::Create("bar", canvasRect);
        barObject = &barRect->gameObject();
        bar = barObject->AddComponent<Image>();
        // The percentage hangs below the bar and disappears with it; the message and the retry
        // button are siblings of the bar and stay usable while it is hidden.
        percentage = RectTransform::Create("pct", barRect)->gameObject().AddComponent<Text>();
        message = RectTransform::Create("msg", canvasRect)->gameObject().AddComponent<Text>();
        retry = RectTransform::Create("retry", canvasRect)->gameObject().AddComponent<Button>();
        graphics->canvasScaler = scaler;
        graphics->canvasGroup = group;
        graphics->backgroundImage = background;
        graphics->loadingImage = bar;
        graphics->loadingPercentageText = percentage;
        graphics->loadingMessageText = message;
        graphics->loadingbarObject = barObject;
        graphics->retryButton = retry;
    }
};

} // namespace

TEST(LoadingGraphicsBehavior, InitFitsTheScreenAndShowsTheStart)
{
    struct Case {
        int width, height;
        float match;
    };
    // Width over height decides the match: 1080/1920 = 0.5625 and 720/1600 = 0.45 give 0, while
    // 1536/2048 = 0.75 and 1920/1080 = 1.78 give 1. The switch therefore lies somewhere between
    // 0.5625 and 0.75.
    for (const Case c : {Case{1080, 1920, 0.0f}, Case{1536, 2048, 1.0f}, Case{1920, 1080, 1.0f}, Case{720, 1600, 0.0f}}) {
        Engine engine;
        Screen::SetResolution(c.width, c.height);
        Screenful s;
        s.graphics->Init(*s.loading);
        EXPECT_FLOAT_EQ(s.graphics->canvasScaler->matchWidthOrHeight(), c.match) << c.width << "x" << c.height;
        EXPECT_FALSE(s.background->preserveAspect());
        // Screenful adds no fitter, so finding one shows that Init created it.
        auto* fitter = s.background->gameObject().GetComponent<AspectRatioFitter>();
        ASSERT_NE(fitter, nullptr);
        EXPECT_EQ(fitter->aspectMode(), AspectRatioFitter::AspectMode::EnvelopeParent);
        EXPECT_FLOAT_EQ(fitter->aspectRatio(), 2.0f);
        EXPECT_FALSE(s.retry->gameObject().activeSelf());
        EXPECT_TRUE(s.barObject->activeSelf());
        EXPECT_EQ(s.percentage->text(), "0%");
        EXPECT_EQ(s.message->text(), "Loading..");
    }
}

TEST(LoadingGraphicsBehavior, ProgressErrorAndRetry)
{
    Engine engine;
    Screenful s;
    s.graphics->Init(*s.loading);
    s.graphics->SetLoadingState(0.456f, "Loading..");
    EXPECT_EQ(s.percentage->text(), "46%");
    // Only the text is rounded; the bar keeps the exact fraction.
    EXPECT_FLOAT_EQ(s.bar->fillAmount(), 0.456f);
    s.graphics->SetLoadingState(0.125f, "x"); // 12.5 rounds to even
    EXPECT_EQ(s.percentage->text(), "12%");

    s.graphics->ShowErrorMessage("No connection");
    EXPECT_FALSE(s.barObject->activeSelf());
    EXPECT_TRUE(s.retry->gameObject().activeSelf());
    EXPECT_EQ(s.message->text(), "No connection");
    EXPECT_TRUE(s.retry->Click()); // wired to GameLoading::RetryConnection
    s.graphics->HideErrorMessage();
    EXPECT_TRUE(s.barObject->activeSelf());
    EXPECT_FALSE(s.retry->gameObject().activeSelf());
    // The default text returns, not the "x" given with the last progress.
    EXPECT_EQ(s.message->text(), "Loading..");
}

// The fade runs on unscaled time, so a frozen game (time scale 0) still finishes loading.
TEST(LoadingGraphicsBehavior, FadesOutOnUnscaledTimeThenFinishes)
{
    Engine engine;
    TweenInitModule tweens;
    auto* runner = GameObject::Create("runner")->AddComponent<Runner>();
    runner->StartRoutine(tweens.InitAsync(runner->gameObject()));
    Screenful s;
    s.graphics->Init(*s.loading);
    int completions = 0;
    // The list is process-wide: the handler must not outlive this test's frame.
    const auto token = GameLoading::OnLoadingCompleted().Add([&] { ++completions; });
    // Taken while the object still exists, so its destruction can be checked without touching the
    // raw pointer.
    Ref<GameObject> host(&s.loading->gameObject());

    engine.timeScale = 0.0;
    s.graphics->OnLoadingFinished();
    for (int i = 0; i < 18; ++i) // 0.3 s
        engine.Tick(1.0 / 60.0);
    const float halfway = s.graphics->canvasGroup->alpha();
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 1.0f);
    // 38 frames in all, about 0.63 s, by which time the fade must have ended and reported exactly
    // once.
    for (int i = 0; i < 20; ++i)
        engine.Tick(1.0 / 60.0);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(host);
    GameLoading::OnLoadingCompleted().Remove(token);
    tweens.Unload();
}
