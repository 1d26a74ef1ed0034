// The window's cost on the first level, mid-run with the car: the CPU time to build and submit
// one frame (scene and canvas), the draw calls it takes, and the whole frame under the OpenGL
// the machine has (Mesa's software renderer under Xvfb on CI machines). Needs a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/RenderBench
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/UiDriver.h"
#include "content/GameContent.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/desktop/CanvasRenderer.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/SceneRenderer.h"
#include "platform/io/PersistentData.h"
#include "platform/services/Advertising.h"
#include "platform/services/TestAdvertisingProvider.h"
#include "startup/GameLoading.h"
#include "startup/network/NetworkCheck.h"
#include "ui/pages/UIGame.h"
#include "ui/pages/UILaunch.h"
#include "ui/pages/UIStartScreen.h"

using namespace Platform;
using namespace Kestova;

namespace {

constexpr int Width = 540, Height = 960;

// One session, booted once and driven into a run.
struct Session {
    std::unique_ptr<DesktopWindow> window;
    std::unique_ptr<SceneRenderer> scene;
    std::unique_ptr<CanvasRenderer> canvas;
    std::unique_ptr<GameContent> content;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<UiDriver> driver;
    std::string error;

    // Before the process's statics go: the GL objects need the context, the engine its services.
    void Stop()
    {
        driver.reset();
        engine.reset();
        Advertising::SetProvider(nullptr);
        content.reset();
        canvas.reset();
        scene.reset();
        window.reset();
    }

    bool Start()
    {
        if (!DesktopWindow::DisplayAvailable(error))
            return false;
        WindowOptions options;
        options.width = Width;
        options.height = Height;
        options.vsync = false;
        window = DesktopWindow::Open(options, error);
        if (!window)
            return false;
        scene = std::make_unique<SceneRenderer>();
        canvas = std::make_unique<CanvasRenderer>();
        if (!scene->Init(error) || !canvas->Init(error))
            return false;
        const auto dir = std::filesystem::temp_directory_path() / "kestova-render-bench";
        std::filesystem::remove_all(dir);
        PersistentData::SetPath(dir.string());
        NetworkCheck::SetOffline(true);
        content = GameContent::Load(GameContent::DefaultDirectory());
        engine = std::make_unique<Engine>();
        Screen::SetResolution(Width, Height);
        engine->Scenes().SetBuildList(content->BuildList());
        driver = std::make_unique<UiDriver>(*engine, 1.0 / 60.0);
        engine->Scenes().LoadScene(0);
        driver->WaitUntil(60.0, [&] { return driver->IsPageReady(driver->FindPage<UIStartScreen>()); });
        Advertising::SetProvider(std::make_shared<TestAdvertisingProvider>());
        if (!driver->Press("UI/Start Screen/Safe Area/Tap To Start", error))
            return false;
        driver->WaitUntil(10.0, [&] { return driver->IsPageReady(driver->FindPage<UILaunch>()); });
        driver->Drag({Width * 0.5f, Height * 0.5f}, {Width * 0.5f, Height * 0.5f - 150.0f}, 0.3);
        if (!driver->WaitUntil(10.0, [&] { return driver->IsPageReady(driver->FindPage<UIGame>()); })) {
            error = "the run did not start";
            return false;
        }
        driver->Wait(1.5);
        return true;
    }
};

Session& Shared()
{
    static Session session;
    static const bool started = session.Start();
    if (!started && session.error.empty())
        session.error = "the session did not start";
    return session;
}

void Report(benchmark::State& state, const RenderStats& stats, double frames)
{
    state.counters["draw_calls"] = stats.drawCalls / frames;
    state.counters["shadow_calls"] = stats.shadowDrawCalls / frames;
    state.counters["canvas_calls"] = stats.canvasDrawCalls / frames;
    state.counters["batches"] = stats.batches / frames;
    state.counters["instances"] = stats.instances / frames;
    state.counters["triangles"] = stats.triangles / frames;
    state.counters["prepare_ms"] = stats.prepareMs / frames;
}

// CPU time to build and submit a frame; the GPU's share is finished outside the timing. Under a
// software renderer the driver shades vertices inside the draw calls, so `prepare_ms`, our own
// work before any draw (gathering, batching, strips, canvas quads), is reported apart.
void BM_SubmitFrame(benchmark::State& state)
{
    Session& s = Shared();
    if (!s.window) {
        state.SkipWithError(("no window: " + s.error).c_str());
        return;
    }
    RenderStats total;
    double frames = 0;
    for (auto _ : state) {
        RenderStats stats;
        const auto t0 = std::chrono::steady_clock::now();
        s.scene->Render(Width, Height, stats);
        s.canvas->Render(Width, Height, stats);
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        glFinish();
        total.drawCalls += stats.drawCalls;
        total.shadowDrawCalls += stats.shadowDrawCalls;
        total.canvasDrawCalls += stats.canvasDrawCalls;
        total.batches += stats.batches;
        total.instances += stats.instances;
        total.triangles += stats.triangles;
        total.prepareMs += stats.prepareMs;
        ++frames;
    }
    Report(state, total, frames);
}
BENCHMARK(BM_SubmitFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A whole frame: submit, the renderer's work, and the swap.
void BM_WholeFrame(benchmark::State& state)
{
    Session& s = Shared();
    if (!s.window) {
        state.SkipWithError(("no window: " + s.error).c_str());
        return;
    }
    for (auto _ : state) {
        RenderStats stats;
        s.scene->Render(Width, Height, stats);
        s.canvas->Render(Width, Height, stats);
        s.window->Swap();
        glFinish();
    }
    state.SetLabel(s.window->Describe());
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The engine stepping a frame of the run with the drawing on top, as the window plays it.
void BM_PlayedFrame(benchmark::State& state)
{
    Session& s = Shared();
    if (!s.window) {
        state.SkipWithError(("no window: " + s.error).c_str());
        return;
    }
    for (auto _ : state) {
        s.driver->Step();
        RenderStats stats;
        s.scene->Render(Width, Height, stats);
        s.canvas->Render(Width, Height, stats);
        s.window->Swap();
        glFinish();
    }
}
BENCHMARK(BM_PlayedFrame)->Unit(benchmark::kMillisecond)->Iterations(120);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Shared().Stop();
    return 0;
}
