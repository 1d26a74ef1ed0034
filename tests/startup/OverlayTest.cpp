/*
 * Drives the overlay through its static Show and Hide and checks what the panel behind them puts
 * on the screen. Each test with a panel builds a StartupObject, adds any authored panel below it
 * and then calls PreInit, which picks a direct child's panel or creates the dummy one. The order
 * matters, because the choice is made in PreInit. After that, simulated frames move the fades and
 * wipes, and the tests read alphas, rectangles and callback counts at chosen moments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/log/Log.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Texture2D.h"
#include "startup/overlay/DummyOverlayPanel.h"
#include "startup/overlay/FadeOverlayPanel.h"
#include "startup/overlay/IOverlayPanel.h"
#include "startup/overlay/Overlay.h"
#include "startup/overlay/OverlayPreInitializer.h"
#include "startup/overlay/SwapOverlayPanel.h"
#include "support/TweenStepper.h"

using namespace Kestova;
using namespace Platform;

namespace {

using Stepper = Platform::Testing::TweenStepper;

// The engine is the first member, so it outlives the tween service and the stepper. The destructor
// body runs before any member is destroyed, so the stepper is unregistered while both it and the
// engine still exist.
struct StartupObject {
    Engine engine;
    TweenService tweens;
    Stepper stepper;
    GameObject* startup = nullptr;
    OverlayPreInitializer* preInit = nullptr;

    explicit StartupObject(int width = 1080, int height = 1920)
    {
        Screen::SetResolution(width, height);
        stepper.service = &tweens;
        engine.AddSystem(&stepper);
        startup = GameObject::Create("Initializer");
        preInit = startup->AddComponent<OverlayPreInitializer>();
    }
    ~StartupObject() { engine.RemoveSystem(&stepper); }

    // Makes a direct child of the startup object, stretched over its parent, with a canvas at the
    // order the dummy uses too. It adds no panel component; the caller does that before PreInit.
    RectTransform* PanelObject(const std::string& name)
    {
        RectTransform* rt = RectTransform::Create(name, &startup->transform());
        rt->Stretch();
        rt->gameObject().AddComponent<Canvas>()->SetSortingOrder(999);
        return rt;
    }
    // Runs whole frames of 1/60 s, so the tests wait a little longer than an animation lasts, such
    // as 0.35 s for one of 0.3 s.
    void Seconds(double s) { engine.RunFor(s, 1.0 / 60.0); }
};

} // namespace

TEST(Overlay, WithoutAnInstanceShowAndHideReport)
{
    Engine engine;
    LogCapture log;
    int calls = 0;
    // Without an instance the callback is dropped, not run at once, so code that continues from it
    // would not go on.
    Overlay::Show(0.0f, [&] { ++calls; });
    Overlay::Hide(0.0f, [&] { ++calls; });
    EXPECT_EQ(log.Count(LogType::Error, Overlay::NOT_INITIALIZED_ERROR), 2);
    EXPECT_EQ(calls, 0);
}

TEST(Overlay, DummyPanelIsABlackCoverAtOrder999)
{
    StartupObject s;
    s.preInit->PreInit();
    Transform* dummy = s.startup->transform().Find(DummyOverlayPanel::ObjectName);
    ASSERT_NE(dummy, nullptr);
    GameObject& object = dummy->gameObject();
    EXPECT_EQ(object.layer(), 5);
    auto* canvas = object.GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting());
    EXPECT_EQ(canvas->renderSortingOrder(), 999);
    EXPECT_FALSE(canvas->enabled()); // hidden after construction
    EXPECT_NE(object.GetComponent<GraphicRaycaster>(), nullptr);
    auto* panel = object.GetComponent<DummyOverlayPanel>();
    ASSERT_EQ(Overlay::Panel(), panel);

    Image* image = panel->OverlayImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->gameObject().GetName(), "Overlay Image");
    EXPECT_TRUE(image->raycastTarget());
    EXPECT_EQ(image->color(), (Color{0.0f, 0.0f, 0.0f, 0.0f}));
    const Rect covered = image->rectTransform().screenRect();
    EXPECT_FLOAT_EQ(covered.width, 1080.0f);
    EXPECT_FLOAT_EQ(covered.height, 1920.0f);

    // Fades from transparent to opaque on unscaled time, then runs the callback.
    s.engine.timeScale = 0.0;
    // A fade of 0.3 s takes 18 frames of 1/60 s, so 20 ticks leave two to spare. Index 8 is the
    // ninth tick, at 0.15 s, halfway through the fade, where alpha should lie near 0.5.
    int shown = 0;
    Overlay::Show(0.3f, [&] { ++shown; });
    EXPECT_TRUE(canvas->enabled());
    std::vector<float> alphas;
    for (int i = 0; i < 20; ++i) {
        s.engine.Tick(1.0 / 60.0);
        alphas.push_back(image->color().a);
    }
    EXPECT_TRUE(std::is_sorted(alphas.begin(), alphas.end()));
    EXPECT_GT(alphas[8], 0.4f);
    EXPECT_LT(alphas[8], 0.6f);
    EXPECT_FLOAT_EQ(alphas.back(), 1.0f);
    EXPECT_EQ(shown, 1);

    int hidden = 0;
    Overlay::Hide(0.3f, [&] { ++hidden; });
    // The first check falls at 0.2 s of 0.3 s, with the canvas still on. The next 0.15 s bring the
    // total to 0.35 s, past the end.
    s.Seconds(0.2);
    EXPECT_TRUE(canvas->enabled()); // on until the hide animation completes
    EXPECT_EQ(hidden, 0);
    s.Seconds(0.15);
    EXPECT_FALSE(canvas->enabled());
    EXPECT_FLOAT_EQ(image->color().a, 0.0f);
    EXPECT_EQ(hidden, 1);
}

TEST(Overlay, ZeroDurationCompletesAtOnceAndRedundantCallsDoNothing)
{
    StartupObject s;
    s.preInit->PreInit();
    IOverlayPanel* panel = Overlay::Panel();
    ASSERT_NE(panel, nullptr);

    int hideCalls = 0;
    // A call that changes nothing also drops its callback, so a caller can't use it to wait for a
    // state that already holds.
    Overlay::Hide(0.0f, [&] { ++hideCalls; }); // hidden already
    EXPECT_EQ(hideCalls, 0);

    std::vector<std::string> order;
    Overlay::Show(0.0f, [&] { order.push_back("shown"); });
    order.push_back("after Show");
    EXPECT_EQ(order, (std::vector<std::string>{"shown", "after Show"})); // synchronously
    EXPECT_TRUE(panel->IsActive());

    int showAgain = 0;
    Overlay::Show(0.0f, [&] { ++showAgain; }); // shown already
    EXPECT_EQ(showAgain, 0);

    // The usual chain: cover, work, uncover from inside the callback.
    Overlay::Hide(0.0f, [&] {
        // The count goes to 1 here and to 2 in the innermost Hide. Since redundant calls are
        // ignored, this works only if the panel changes its state before it runs the callback;
        // otherwise the nested Show would find the panel still shown and the chain would stop at
        // 1.
        ++hideCalls;
        Overlay::Show(0.0f, [&] { Overlay::Hide(0.0f, [&] { ++hideCalls; }); });
    });
    EXPECT_EQ(hideCalls, 2);
    EXPECT_FALSE(panel->IsActive());
}

TEST(Overlay, AuthoredFadePanelWithItsBusyIndicator)
{
    StartupObject s;
    // A panel deeper down does not count; the first direct child with one does.
    RectTransform* holder = RectTransform::Create("Holder", &s.startup->transform());
    // Holder comes first among the children but has no panel itself, so a search through all
    // descendants would find this one before Fade.
    RectTransform* deep = RectTransform::Create("Deep", holder);
    deep->gameObject().AddComponent<Canvas>();
    deep->gameObject().AddComponent<FadeOverlayPanel>();
    RectTransform* panelRect = s.PanelObject("Fade");
    auto* fade = panelRect->gameObject().AddComponent<FadeOverlayPanel>();
    GameObject* spinner = &RectTransform::Create("Spinner", panelRect)->gameObject();
    fade->loadingObject = spinner;
    s.preInit->PreInit();

    ASSERT_EQ(Overlay::Panel(), fade);
    EXPECT_EQ(s.startup->transform().Find(DummyOverlayPanel::ObjectName), nullptr);
    ASSERT_NE(fade->Group(), nullptr);
    EXPECT_FLOAT_EQ(fade->Group()->alpha(), 0.0f);
    EXPECT_FALSE(spinner->activeSelf());

    int shown = 0;
    // The last argument asks for the busy indicator, which PreInit left switched off.
    Overlay::Show(0.3f, [&] { ++shown; }, true);
    EXPECT_TRUE(spinner->activeSelf());
    s.Seconds(0.15);
    EXPECT_GT(fade->Group()->alpha(), 0.0f);
    EXPECT_LT(fade->Group()->alpha(), 1.0f);
    s.Seconds(0.2);
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(fade->Group()->alpha(), 1.0f);

    Overlay::Hide(0.3f);
    s.Seconds(0.4);
    EXPECT_FALSE(fade->IsActive());
    EXPECT_FALSE(spinner->activeSelf());
    EXPECT_FLOAT_EQ(fade->Group()->alpha(), 0.0f);
}

TEST(Overlay, UnloadClearsTheDummyAndTheInstance)
{
    StartupObject s;
    s.preInit->PreInit();
    // The Ref turns false once its object is destroyed, so it can be tested after the object is
    // gone, where a plain pointer could not.
    Ref<GameObject> dummy(&s.startup->transform().Find(DummyOverlayPanel::ObjectName)->gameObject());
    Object::Destroy(s.preInit);
    // The checks on the instance and the dummy come after a frame, which gives the destruction
    // time to take effect.
    s.engine.Tick(1.0 / 60.0);
    EXPECT_EQ(Overlay::Instance(), nullptr);
    EXPECT_FALSE(dummy);
    LogCapture log;
    Overlay::Show(0.0f, {});
    EXPECT_TRUE(log.Contains(LogType::Error, Overlay::NOT_INITIALIZED_ERROR));
}

namespace {

// One gradient and screen size. Alpha keys are written as alpha, then position, and begin and end
// are the positions between which alpha stays at 1: keys {1, 0.25} and {1, 0.75} give a band from
// 0.25 to 0.75.
struct WipeCase {
    const char* name;
    std::vector<GradientAlphaKey> alphas;
    float begin, end; // the opaque band
    int width, height;
};

// Where the band of the image lies on the screen, in canvas units from the screen's bottom.
void BandOnScreen(RawImage& image, float b, float c, float& low, float& high)
{
    // For the symmetric case shown on a screen 1920 units high, the image is 3840 high and starts
    // at -960. The band then runs from -960 + 0.25 * 3840 = 0 to -960 + 0.75 * 3840 = 1920.
    const Rect r = image.rectTransform().canvasRect();
    low = r.y + b * r.height;
    high = r.y + c * r.height;
}

} // namespace

TEST(SwapOverlayPanel, WipeGeometryFollowsTheGradient)
{
    const std::vector<WipeCase> cases = {
        {"symmetric", {{0.0f, 0.0f}, {1.0f, 0.25f}, {1.0f, 0.75f}, {0.0f, 1.0f}}, 0.25f, 0.75f, 1080, 1920},
        {"band in the upper half", {{0.0f, 0.0f}, {1.0f, 0.5f}, {1.0f, 1.0f}}, 0.5f, 1.0f, 1080, 1920},
        {"band low, tablet", {{1.0f, 0.0f}, {1.0f, 0.4f}, {0.0f, 1.0f}}, 0.0f, 0.4f, 1536, 2048},
        {"fully opaque, tall phone", {{1.0f, 0.0f}, {1.0f, 1.0f}}, 0.0f, 1.0f, 1080, 2400},
    };
    for (const WipeCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartupObject s(c.width, c.height);
        RectTransform* panelRect = s.PanelObject("Swap");
        auto* scaler = panelRect->gameObject().AddComponent<CanvasScaler>();
        scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({1080.0f, 1920.0f});
        // 0.5625 is 1080 / 1920, the reference shape. 1536 / 2048 is 0.75, so that screen is
        // scaled by height and is 1440 x 1920 canvas units. 1080 / 2400 is 0.45, so that one is
        // scaled by width and is 1080 x 2400.
        const bool tablet = static_cast<float>(c.width) / static_cast<float>(c.height) > 0.5625f;
        scaler->SetMatchWidthOrHeight(tablet ? 1.0f : 0.0f);
        auto* image = RectTransform::Create("Wipe", panelRect)->gameObject().AddComponent<RawImage>();
        auto* swap = panelRect->gameObject().AddComponent<SwapOverlayPanel>();
        swap->image = image;
        // The single colour key gives one colour throughout, so only alpha varies along the wipe.
        const Gradient gradient({{Color{0.1f, 0.2f, 0.3f, 1.0f}, 0.0f}}, c.alphas);
        ASSERT_TRUE(swap->SetGradient(gradient));
        s.preInit->PreInit();
        ASSERT_EQ(Overlay::Panel(), swap);

        // The screen in canvas units of the panel's canvas.
        const Vector2 screen = panelRect->gameObject().GetComponent<Canvas>()->size();
        EXPECT_NEAR(swap->Size().x, screen.x + 10.0f, 0.01f);
        // The image is enlarged until the opaque band alone is as high as the screen: 1920 / 0.5 =
        // 3840 for the symmetric case and 1920 / 0.4 = 4800 for the tablet.
        EXPECT_NEAR(swap->Size().y, screen.y / (c.end - c.begin), 0.01f);

        // The texture: 1 x 100, clamped, bottom to top along the gradient.
        const Texture2D* texture = swap->Texture();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(image->generatedTexture(), texture);
        EXPECT_EQ(texture->width(), 1);
        EXPECT_EQ(texture->height(), 100);
        EXPECT_EQ(texture->wrapMode(), Texture2D::WrapMode::Clamp);
        // Dividing by 99, not 100, puts the first pixel at position 0 and the last at exactly 1,
        // so both ends of the gradient are in the texture.
        for (int j : {0, 37, 99})
            EXPECT_FLOAT_EQ(texture->GetPixel(0, j).a, gradient.Evaluate(j / 99.0f).a) << "pixel " << j;

        // Before: entirely above the screen. Shown: the band covers the screen exactly.
        // Hidden: entirely below it.
        EXPECT_GE(image->rectTransform().canvasRect().y, screen.y - 0.01f);
        int shown = 0;
        Overlay::Show(0.3f, [&] { ++shown; });
        s.Seconds(0.35);
        ASSERT_EQ(shown, 1);
        float low = 0.0f, high = 0.0f;
        BandOnScreen(*image, c.begin, c.end, low, high);
        EXPECT_NEAR(low, 0.0f, 0.05f);
        EXPECT_NEAR(high, screen.y, 0.05f);
        Overlay::Hide(0.3f);
        s.Seconds(0.35);
        const Rect after = image->rectTransform().canvasRect();
        EXPECT_LE(after.y + after.height, 0.01f);
        EXPECT_FALSE(swap->IsActive());
    }
}

// A band needs alpha 1 over some length. The three inputs have no keys, a peak of 0.99, and a peak
// that reaches 1 only at position 0.5. In the last one end minus begin would be 0, and the image
// height, which is divided by it, would have no finite value.
TEST(SwapOverlayPanel, GradientWithoutAnOpaqueBandIsRefused)
{
    StartupObject s;
    auto* swap = s.PanelObject("Swap")->gameObject().AddComponent<SwapOverlayPanel>();
    // A refused gradient must leave the current one in place; the number of its alpha keys is
    // compared to show that.
    const auto before = swap->gradient().alphaKeys().size();
    for (const std::vector<GradientAlphaKey>& alphas : {std::vector<GradientAlphaKey>{},
                                                         std::vector<GradientAlphaKey>{{0.99f, 0.2f}, {0.99f, 0.8f}},
                                                         std::vector<GradientAlphaKey>{{0.0f, 0.0f}, {1.0f, 0.5f}, {0.0f, 1.0f}}}) {
        LogCapture log;
        EXPECT_FALSE(swap->SetGradient(Gradient({}, alphas)));
        EXPECT_EQ(log.Count(LogType::Error), 1);
        EXPECT_EQ(swap->gradient().alphaKeys().size(), before);
    }
}
