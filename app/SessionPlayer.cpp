/*
 * Plays whole attempts by ticking the engine with a fixed frame time and feeding it pointer
 * events. Play runs PlayOne for each attempt and reports it once it has closed; the first failure
 * ends the session. PlayOne waits for an idle character, aims, drags, releases, waits for the end,
 * reads the results and then tells the game to move on, so that the next attempt finds it idle
 * again. The waits all go through Wait, which counts the engine's unscaled time.
 */
#include "app/SessionPlayer.h"

#include <fmt/format.h>

#include "game/flow/GameController.h"
#include "game/player/PlayerController.h"
#include "game/world/RecordWall.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/math/Random.h"
#include "platform/ui/EventSystem.h"

namespace Kestova {

using namespace Platform;

namespace {
constexpr int Finger = 1;
constexpr double RunLimit = 600.0;   // s of game time one attempt may take
constexpr double ReadyLimit = 60.0;  // s to reach the start screen
} // namespace

SessionPlayer::SessionPlayer(Engine& engine, std::uint32_t seed, double frameDt) : engine(engine), frameDt(frameDt)
{
    // The pulls in PlayOne come from this generator, which is reached through static calls;
    // seeding must come before the first draw for a seed to repeat them.
    Random::InitState(seed);
}

bool SessionPlayer::Wait(double seconds, const std::function<bool()>& until)
{
    const double end = engine.unscaledTime + seconds;
    while (engine.unscaledTime < end && !engine.quitRequested) {
        if (until && until())
            return true;
        engine.Tick(frameDt);
    }
    // Asked once more after the loop, so a condition that the last frame made true still counts.
    return until ? until() : true;
}

bool SessionPlayer::Play(int runs, const Report& report, std::string& error)
{
    for (int i = 1; i <= runs; ++i) {
        PlayedRun run;
        if (!PlayOne(i, run, error))
            return false;
        report(run);
    }
    return true;
}

bool SessionPlayer::PlayOne(int number, PlayedRun& run, std::string& error)
{
    // Evaluated before each frame while the game may still be loading, hence the null checks on
    // the game and its character.
    auto idle = [] {
        auto* game = GameController::Instance();
        auto* player = game ? game->Character() : nullptr;
        return game && game->IsRunnable() && game->IsLevelReady() && player && player->State() == CharacterState::Idle;
    };
    if (!Wait(ReadyLimit, idle)) {
        error = "the game did not reach the start of an attempt";
        return false;
    }
    // Looked up only after the wait succeeded, so both pointers are known to be set.
    GameController* game = GameController::Instance();
    PlayerController* player = game->Character();
    game->BeginAimPhase();
    Wait(0.5, {});

    // A pull of 60 to 100 % of the full drag, a little to one side.
    EventSystem* events = EventSystem::EnsureCurrent();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The drag scales with screen height: at 1920 pixels full is 300, so the pull is 180 to 300
    // and the side shift -45 to 45.
    const float full = 300.0f * h / 1920.0f;
    const float pull = full * Random::Range(0.6f, 1.0f);
    const float side = full * Random::Range(-0.15f, 0.15f);
    const Vector2 anchor{w * 0.5f, h * 0.55f};
    events->InjectPointerDown(Finger, anchor);
    // Gives the press a frame of its own before the first move arrives.
    engine.Tick(frameDt);
    constexpr int steps = 20;
    for (int s = 1; s <= steps; ++s) {
        const float k = static_cast<float>(s) / steps;
        events->InjectPointerMove(Finger, anchor + Vector2{side * k, -pull * k});
        engine.Tick(frameDt);
    }
    events->InjectPointerUp(Finger, anchor + Vector2{side, -pull});
    // The release is handled in the frames run here, so the state may still be Aiming at the first
    // test.
    const bool launched = Wait(2.0, [&] { return player->State() != CharacterState::Aiming && player->State() != CharacterState::Idle; });
    if (!launched) {
        error = "the release did not launch the vehicle";
        return false;
    }
    const bool ended = Wait(RunLimit, [&] { return player->State() == CharacterState::Finished || game->IsLevelCompleted(); });
    if (!ended) {
        error = fmt::format("attempt {} did not end within {:.0f} s of game time", number, RunLimit);
        return false;
    }
    run.number = number;
    if (game->IsLevelCompleted()) {
        Wait(GameController::LevelCompleteDelay + 0.5, {});
        run.distance = game->RunDistance();
        run.reward = game->RunReward();
        run.levelCompleted = true;
        run.bestDistance = game->RecordWall() ? game->RecordWall()->RecordDistance() : run.distance;
        // The results are read before this call, because it moves the game on from the finished
        // run.
        game->OnLevelCompleteContinuePressed(run.reward);
        return true;
    }
    Wait(GameController::RunResultDelay + 0.25, {});
    run.distance = game->RunDistance();
    run.reward = game->RunReward();
    run.bestDistance = game->RecordWall() ? game->RecordWall()->RecordDistance() : run.distance;
    game->RestartRun();
    return true;
}

} // namespace Kestova
