// Plays the start of a session in a real window (Mesa's software OpenGL under Xvfb in CI) and
// checks the pictures against the game's own model: where the canvas puts the buttons, where the
// camera sees the car, what the HUD says. Pictures are compared with the same frame drawn
// without the thing looked for, never with stored images. The pictures are kept in
// $KESTOVA_SCREENSHOT_DIR (build/screenshots) for people to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/DesktopControls.h"
#include "app/UiDriver.h"
#include "content/GameContent.h"
#include "game/launch/TouchMoveInput.h"
#include "game/player/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/desktop/CanvasRenderer.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/IconAtlas.h"
#include "platform/desktop/SceneRenderer.h"
#include "platform/desktop/Screenshot.h"
#include "platform/io/PersistentData.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/services/Advertising.h"
#include "platform/services/TestAdvertisingProvider.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "startup/GameLoading.h"
#include "startup/network/NetworkCheck.h"
#include "support/TempDir.h"
#include "ui/pages/RunHUD.h"
#include "ui/pages/UIGame.h"
#include "ui/pages/UILaunch.h"
#include "ui/pages/UIRunResult.h"
#include "ui/pages/UIStartScreen.h"

using namespace Platform;
using namespace Kestova;

namespace {

constexpr int Width = 540, Height = 960;

// A screen rectangle (pixels, origin bottom-left) in picture rows (origin top-left).
struct Box {
    int x0, y0, x1, y1;
};

Box PictureBox(Rect r)
{
    return {static_cast<int>(std::ceil(r.x)), static_cast<int>(std::ceil(Height - (r.y + r.height))),
            static_cast<int>(std::floor(r.x + r.width)), static_cast<int>(std::floor(Height - r.y))};
}

bool Differs(const Picture& a, const Picture& b, int x, int y, int threshold = 24)
{
    const std::uint8_t* p = a.At(x, y);
    const std::uint8_t* q = b.At(x, y);
    return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > threshold;
}

// Share of the box's pixels that differ between the two pictures.
double DifferentShare(const Picture& a, const Picture& b, Box box)
{
    int differ = 0, total = 0;
    for (int y = std::max(box.y0, 0); y < std::min(box.y1, Height); ++y)
        for (int x = std::max(box.x0, 0); x < std::min(box.x1, Width); ++x, ++total)
            differ += Differs(a, b, x, y);
    return total > 0 ? static_cast<double>(differ) / total : 0.0;
}

struct Colour {
    double r = 0, g = 0, b = 0;
};

Colour Mean(const Picture& p, Box box)
{
    Colour c;
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x, ++n) {
            const std::uint8_t* q = p.At(x, y);
            c.r += q[0] / 255.0;
            c.g += q[1] / 255.0;
            c.b += q[2] / 255.0;
        }
    if (n > 0) {
        c.r /= n;
        c.g /= n;
        c.b /= n;
    }
    return c;
}

class WindowScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        if (!DesktopWindow::DisplayAvailable(why))
            GTEST_SKIP() << "no display to open a window on (" << why << "); CI runs this under xvfb-run";
        WindowOptions options;
        options.width = Width;
        options.height = Height;
        options.vsync = false;
        std::string error;
        window = DesktopWindow::Open(options, error);
        ASSERT_TRUE(window) << error;
        ASSERT_EQ(window->width(), Width);
        ASSERT_EQ(window->height(), Height);
        ASSERT_TRUE(scene.Init(error)) << error;
        ASSERT_TRUE(canvas.Init(error)) << error;
        PersistentData::SetPath(data.Path());
        NetworkCheck::SetOffline(true);
        content = GameContent::Load(GameContent::DefaultDirectory());
        engine = std::make_unique<Engine>();
        Screen::SetResolution(Width, Height);
        engine->Scenes().SetBuildList(content->BuildList());
        driver = std::make_unique<UiDriver>(*engine, 1.0 / 60.0);
        const char* dir = std::getenv("KESTOVA_SCREENSHOT_DIR");
        shots = dir && *dir ? dir : (std::filesystem::temp_directory_path() / "kestova-screenshots").string();
        std::filesystem::create_directories(shots);
    }

    void TearDown() override
    {
        driver.reset();
        engine.reset();
        Advertising::SetProvider(nullptr);
    }

    Picture Shoot(bool withCanvas = true)
    {
        RenderStats stats;
        scene.Render(Width, Height, stats);
        if (withCanvas)
            canvas.Render(Width, Height, stats);
        lastStats = stats;
        return ReadFramebuffer(Width, Height);
    }

    void Keep(const Picture& picture, const std::string& name)
    {
        std::string error;
        EXPECT_TRUE(WritePng(picture, shots + "/" + name, error)) << error;
    }

    GameObject* Object(const std::string& path)
    {
        GameObject* object = FindByPath(path);
        EXPECT_NE(object, nullptr) << path;
        return object;
    }

    template <class Page>
    bool WaitForPage(double seconds)
    {
        return driver->WaitUntil(seconds, [&] { return driver->IsPageReady(driver->FindPage<Page>()); });
    }

    // The picture with `object` switched off against the one with it: the share of its screen
    // rectangle that it changes.
    double Contribution(GameObject& object, const Picture& with)
    {
        object.SetActive(false);
        const Picture without = Shoot();
        object.SetActive(true);
        return DifferentShare(with, without, PictureBox(object.GetComponent<RectTransform>()->screenRect()));
    }

    Testing::TempDir data;
    std::unique_ptr<DesktopWindow> window;
    SceneRenderer scene;
    CanvasRenderer canvas;
    std::unique_ptr<GameContent> content;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<UiDriver> driver;
    std::string shots;
    RenderStats lastStats;
};

TEST_F(WindowScreenshotTest, PagesAndRunAreDrawnWhereTheModelSays)
{
    engine->Scenes().LoadScene(0);
    driver->Wait(1.5);
    Keep(Shoot(), "loading.png");
    ASSERT_TRUE(driver->WaitUntil(60.0, [&] {
        Scene* active = engine->Scenes().GetActiveScene();
        return active && active->GetName() == GameContent::SCENE_GAME && !GameLoading::IsActive() && !GameLoading::Live();
    }));
    Advertising::SetProvider(std::make_shared<TestAdvertisingProvider>());
    ASSERT_TRUE(WaitForPage<UIStartScreen>(10.0));
    driver->Wait(0.5);

    {
        SCOPED_TRACE("start screen");
        const Picture start = Shoot();
        Keep(start, "start.png");
        EXPECT_LT(lastStats.drawCalls, 150);
        // The buttons are drawn over their canvas rectangles: switched off, most of it changes.
        for (const char* path : {"UI/Start Screen/Safe Area/Settings Button", "UI/Start Screen/Safe Area/Progression Button",
                                 "UI/Start Screen/Safe Area/Modifiers Button", "UI/Start Screen/Safe Area/Shop/Launch Power/Buy Button"}) {
            GameObject* button = Object(path);
            ASSERT_NE(button, nullptr);
            EXPECT_GT(Contribution(*button, start), 0.6) << path;
        }
        // Labels put their own pixels on the buttons.
        for (const char* path : {"UI/Start Screen/Safe Area/Modifiers Button/Label", "UI/Start Screen/Safe Area/Shop/Launch Power/Buy Button/Cost"}) {
            GameObject* label = Object(path);
            ASSERT_NE(label, nullptr);
            ASSERT_FALSE(label->GetComponent<Text>()->text().empty()) << path;
            EXPECT_GT(Contribution(*label, start), 0.03) << path;
        }
    }

    {
        SCOPED_TRACE("every sprite the pages name is drawn");
        // A name the atlas does not know draws as a blank white tile.
        static const IconAtlas atlas = IconAtlas::Generate();
        int named = 0;
        for (const Image* image : FindObjectsOfType<Image>(true)) {
            if (image->sprite().empty())
                continue;
            ++named;
            EXPECT_NE(atlas.Find(image->sprite()), nullptr) << image->gameObject().GetName() << ": " << image->sprite();
        }
        EXPECT_GT(named, 30);
    }

    // The keyboard plays through the UI: Space taps to start, then holds and releases the pull.
    DesktopControls controls({});
    auto key = [&](InputKey k, bool down) {
        InputEvent e;
        e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        e.key = k;
        controls.Handle(e);
    };
    auto hold = [&](double seconds) {
        for (double t = 0.0; t < seconds; t += driver->FrameDt()) {
            controls.Update(driver->FrameDt());
            driver->Step();
        }
    };
    key(InputKey::Space, true);
    key(InputKey::Space, false);
    ASSERT_TRUE(WaitForPage<UILaunch>(10.0));
    driver->Wait(0.5);
    key(InputKey::Space, true);
    hold(0.5);
    Keep(Shoot(), "launch.png");
    key(InputKey::Space, false);
    ASSERT_TRUE(WaitForPage<UIGame>(10.0));
    driver->Wait(1.0);

    {
        SCOPED_TRACE("steering with the arrow keys");
        auto* stick = FindObjectOfType<TouchMoveInput>();
        ASSERT_NE(stick, nullptr);
        key(InputKey::Right, true);
        hold(0.2);
        EXPECT_GT(stick->GetMoveValue().x, 0.9f);
        key(InputKey::Right, false);
        key(InputKey::A, true);
        hold(0.2);
        EXPECT_LT(stick->GetMoveValue().x, -0.9f);
        key(InputKey::A, false);
        hold(0.1);
        EXPECT_EQ(stick->GetMoveValue().x, 0.0f); // the finger is lifted

        // The pad's left stick holds the same finger, as far as the stick is pushed.
        auto axis = [&](float value) {
            InputEvent e;
            e.kind = InputEvent::Kind::PadAxisMoved;
            e.axis = PadAxis::LeftX;
            e.value = value;
            controls.Handle(e);
        };
        axis(-0.6f);
        hold(0.2);
        EXPECT_LT(stick->GetMoveValue().x, -0.3f);
        EXPECT_GT(stick->GetMoveValue().x, -0.9f);
        axis(1.0f);
        hold(0.2);
        EXPECT_GT(stick->GetMoveValue().x, 0.9f);
        axis(0.0f);
        hold(0.1);
        EXPECT_EQ(stick->GetMoveValue().x, 0.0f);
    }

    {
        SCOPED_TRACE("run");
        const Picture run = Shoot();
        Keep(run, "run-1.png");
        EXPECT_LT(lastStats.drawCalls, 150);
        const Picture sceneOnly = Shoot(false);
        // The sky along the top: bright and blue.
        const Colour top = Mean(sceneOnly, {0, 0, Width, Height / 12});
        EXPECT_GT(top.b - top.r, 0.08);
        EXPECT_GT(top.b, 0.6);
        // The terrain below it: without it the lower half is sky, the top the same.
        scene.look.drawTerrain = false;
        const Picture noTerrain = Shoot(false);
        scene.look.drawTerrain = true;
        EXPECT_GT(DifferentShare(sceneOnly, noTerrain, {0, Height / 2, Width, Height}), 0.5);
        EXPECT_LT(DifferentShare(sceneOnly, noTerrain, {0, 0, Width, Height / 12}), 0.05);

        // The car: the pixels that change without its renderers, around where the camera sees it.
        auto* player = FindObjectOfType<PlayerController>();
        ASSERT_NE(player, nullptr);
        std::vector<Renderer*> parts = player->gameObject().GetComponentsInChildren<Renderer>();
        ASSERT_FALSE(parts.empty());
        for (Renderer* r : parts)
            r->SetEnabled(false);
        const Picture noCar = Shoot(false);
        for (Renderer* r : parts)
            r->SetEnabled(true);
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                if (Differs(sceneOnly, noCar, x, y)) {
                    sx += x;
                    sy += y;
                    ++n;
                }
        ASSERT_GT(n, 500) << "the car is not in the picture";
        const double cx = sx / n / Width, cy = sy / n / Height; // 0..1, from the top
        EXPECT_GT(cx, 0.35);
        EXPECT_LT(cx, 0.65);
        // The run camera looks along the car from above it, so the car sits low in the view.
        EXPECT_GT(cy, 0.2);
        EXPECT_LT(cy, 0.97);
        const Vector3 seen = Camera::main()->WorldToViewportPoint(player->transform().position());
        EXPECT_NEAR(cx, seen.x, 0.15);
        EXPECT_NEAR(cy, 1.0 - seen.y, 0.2);

        // The HUD's distance grows, and so do its pixels.
        auto* hud = FindObjectOfType<RunHUD>();
        ASSERT_NE(hud, nullptr);
        Text* distance = hud->distanceText.Get();
        ASSERT_NE(distance, nullptr);
        const std::string before = distance->text();
        const Box box = PictureBox(distance->rectTransform().screenRect());
        driver->Wait(0.75);
        const Picture later = Shoot();
        Keep(later, "run-2.png");
        EXPECT_NE(distance->text(), before);
        EXPECT_GT(DifferentShare(run, later, box), 0.01) << before << " -> " << distance->text();
    }

    ASSERT_TRUE(WaitForPage<UIRunResult>(60.0));
    driver->Wait(2.0);
    Keep(Shoot(), "result.png");

    // The pad's A continues from the result page to the start screen.
    for (bool down : {true, false}) {
        InputEvent e;
        e.kind = down ? InputEvent::Kind::PadButtonDown : InputEvent::Kind::PadButtonUp;
        e.button = PadButton::A;
        controls.Handle(e);
        hold(0.1);
    }
    EXPECT_TRUE(WaitForPage<UIStartScreen>(10.0)) << "pad A did not continue";
}

} // namespace

namespace {

// The same shader bodies build as GLSL ES 3.00, for a phone port.
TEST(WindowShaderTest, ProgramsBuildForOpenGlEs3)
{
    std::string why;
    if (!DesktopWindow::DisplayAvailable(why))
        GTEST_SKIP() << "no display (" << why << ")";
    WindowOptions options;
    options.width = 64;
    options.height = 64;
    options.hidden = true;
    options.gles = true;
    std::string error;
    std::unique_ptr<DesktopWindow> window = DesktopWindow::Open(options, error);
    if (!window)
        GTEST_SKIP() << "no OpenGL ES 3.0 context here: " << error;
    SceneRenderer scene;
    CanvasRenderer canvas;
    EXPECT_TRUE(scene.Init(error, GlslTarget::Es300)) << error;
    EXPECT_TRUE(canvas.Init(error, GlslTarget::Es300)) << error;
    EXPECT_NE(window->Describe().find("OpenGL ES"), std::string::npos) << window->Describe();
}

} // namespace
