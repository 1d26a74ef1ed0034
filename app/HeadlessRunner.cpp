#include "app/HeadlessRunner.h"
#include "app/SessionPlayer.h"
#include "game/flow/GameController.h"

#include <cstdio>
#include <memory>

#include <fmt/format.h>

#include "content/GameContent.h"
#include "economy/CurrencyController.h"
#include "platform/assets/ContentFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/io/PersistentData.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"
#include "startup/GameLoading.h"
#include "startup/LoadingGraphicsBehavior.h"
#include "startup/LogManager.h"
#include "startup/ProjectInitSettings.h"
#include "startup/network/NetworkCheck.h"
#include "startup/overlay/IOverlayPanel.h"
#include "startup/overlay/ISystemMessage.h"
#include "startup/overlay/Overlay.h"
#include "startup/overlay/SystemMessage.h"
#include "persistence/SaveController.h"

namespace Kestova {

using namespace Platform;

namespace {

// "on \"<object>\"" for a service that is a component, "missing" without one.
std::string ServicePlace(const void* service, const Component* component)
{
    if (!service)
        return "missing";
    return component ? fmt::format("on \"{}\"", component->gameObject().GetName()) : "present";
}

void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Reports what the loading screen shows whenever its message or its tens of percent change.
class LoadingScreenWatcher {
public:
    void Poll(double now)
    {
        auto* screen = FindObjectOfType<LoadingGraphicsBehavior>();
        if (!screen)
            return;
        const Text* percentage = screen->loadingPercentageText.Get();
        const Text* message = screen->loadingMessageText.Get();
        const std::string pct = percentage ? percentage->text() : "";
        const std::string msg = message ? message->text() : "";
        const int tens = std::atoi(pct.c_str()) / 10;
        if (msg == lastMessage && tens == lastTens)
            return;
        lastMessage = msg;
        lastTens = tens;
        Say(fmt::format("[{:7.3f} s] loading screen: {:>4} {}", now, pct, msg));
    }

private:
    std::string lastMessage;
    int lastTens = -1;
};

} // namespace

int RunHeadless(const RunOptions& options)
{
    LogManager::SetEnabled(options.verbose);
    Debug::SetInfoEnabled(options.verbose);
    if (!options.dataDir.empty())
        PersistentData::SetPath(options.dataDir);
    if (options.offline)
        NetworkCheck::SetOffline(true); // it says so on standard error itself

    std::unique_ptr<GameContent> content;
    try {
        content = GameContent::Load(options.contentDir.empty() ? GameContent::DefaultDirectory() : options.contentDir);
    } catch (const ContentError& e) {
        std::fprintf(stderr, "kestova: cannot start: %s\n", e.what());
        return 1;
    }

    Engine engine;
    options.screen.Apply();
    SceneManager& scenes = engine.Scenes();
    scenes.SetBuildList(content->BuildList());
    scenes.sceneLoaded.Add([&](Scene& scene, LoadSceneMode) {
        Say(fmt::format("[{:7.3f} s] scene \"{}\" (build index {}) loaded", engine.unscaledTime, scene.GetName(), scene.GetBuildIndex()));
    });

    Say(fmt::format("kestova: headless session, frame time {:.4f} s, data in {}", options.frameDt, PersistentData::Path()));
    scenes.LoadScene(0);

    bool ready = false;
    LoadingScreenWatcher watcher;
    const double limit = options.seconds > 0.0 ? options.seconds : options.startupLimit;
    while (engine.unscaledTime < limit - 1e-9 && !engine.quitRequested) {
        engine.Tick(options.frameDt);
        if (!ready)
            watcher.Poll(engine.unscaledTime);
        Scene* active = scenes.GetActiveScene();
        const bool gameReady = active && active->GetName() == GameContent::SCENE_GAME && !GameLoading::IsActive() && !GameLoading::Live();
        if (gameReady && !ready) {
            ready = true;
            std::string names;
            for (const auto& m : content->initSettings->Modules())
                names += (names.empty() ? "" : ", ") + (m ? m->ModuleName() : std::string("(empty slot)"));
            Say(fmt::format("[{:7.3f} s] start-up complete: modules {}", engine.unscaledTime, names));
            // The screen services the pre-initialisers of the start-up object created.
            ISystemMessage* messages = SystemMessage::Instance();
            IOverlayPanel* panel = Overlay::Panel();
            Say(fmt::format("[{:7.3f} s] screen services: system messages {}, overlay panel {}", engine.unscaledTime,
                            ServicePlace(messages, dynamic_cast<const Component*>(messages)),
                            ServicePlace(panel, dynamic_cast<const Component*>(panel))));
            Say(fmt::format("[{:7.3f} s] target frame rate {}, sleep timeout {}", engine.unscaledTime, Application::targetFrameRate(),
                            Display::sleepTimeout()));
            if (CurrencyController::IsInitialized())
                Say(fmt::format("[{:7.3f} s] wallet: {} coins, {} gems", engine.unscaledTime,
                                CurrencyController::Get(CurrencyType::Coins), CurrencyController::Get(CurrencyType::Gems)));
            Say(fmt::format("[{:7.3f} s] game scene ready after {} frames", engine.unscaledTime, engine.frameCount));
            if (options.seconds <= 0.0)
                break;
        }
    }
    if (!ready && options.seconds <= 0.0) {
        std::fprintf(stderr, "kestova: the start did not reach the \"%s\" scene within %.1f s of game time\n", GameContent::SCENE_GAME, limit);
        return 1;
    }
    if (!ready)
        Say(fmt::format("[{:7.3f} s] the game scene is not ready yet", engine.unscaledTime));
    const int runs = options.runs >= 0 ? options.runs : (options.seconds > 0.0 ? 0 : 3);
    if (ready && runs > 0 && !GameController::Instance())
        Say(fmt::format("[{:7.3f} s] the game scene has no game controller: nothing to play", engine.unscaledTime));
    if (ready && runs > 0 && GameController::Instance()) {
        SessionPlayer player(engine, options.seed, options.frameDt);
        int played = 0, earned = 0;
        float best = 0.0f;
        std::string error;
        const bool ok = player.Play(runs, [&](const PlayedRun& run) {
            ++played;
            earned += run.reward;
            best = run.bestDistance;
            Say(fmt::format("[{:7.3f} s] run {}: {:.1f} m, reward {} coins, best {:.1f} m{}, wallet {} coins, {} gems", engine.unscaledTime,
                            run.number, run.distance, run.reward, run.bestDistance, run.levelCompleted ? ", level complete" : "",
                            CurrencyController::Get(CurrencyType::Coins), CurrencyController::Get(CurrencyType::Gems)));
        }, error);
        Say(fmt::format("[{:7.3f} s] session: {} run{}, {} coins earned, best {:.1f} m", engine.unscaledTime, played, played == 1 ? "" : "s",
                        earned, best));
        if (!ok) {
            std::fprintf(stderr, "kestova: %s\n", error.c_str());
            engine.SetApplicationPause(true);
            engine.NotifyQuit();
            return 1;
        }
        SaveController::Save(true, false);
    }
    // The session ends as a phone app is closed: it goes to the background (which writes what is
    // unsaved), then quits; the engine's teardown finishes the queued writes.
    engine.SetApplicationPause(true);
    engine.NotifyQuit();
    Say(fmt::format("kestova: session ended after {:.3f} s of game time", engine.unscaledTime));
    return 0;
}

} // namespace Kestova
