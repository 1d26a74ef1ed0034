#pragma once
// The phases of the run cycle and the inputs the game controller reacts to. Which input each
// phase accepts is GameController's table (docs/game-flow.md shows it).
#include <cstdint>

namespace Kestova {

enum class RunPhase : std::uint8_t {
    Loading,         // before the first preparation: the level scene or the first frame is awaited
    StartScreen,     // the attempt is prepared; the start screen (or the unlock) is up
    Aiming,          // the launch page; the aim input is live
    LaunchAnimation, // the sling draws itself back to the released power before a timed launch
    Running,         // launched; crash and sinking play out here too
    Ending,          // the run ended (0.75 s to the result) or the finish was crossed (2.5 s)
    Result,          // the run result page offers the reward
    LevelComplete,   // the level complete page offers the reward
    Transition,      // an overlay covers the way to the next attempt or the next level
    Count
};

enum class RunInput : std::uint8_t {
    TapToStart,
    BackPressed,
    AimDragChanged,
    AimChanged,
    AimReleased,
    Launch,
    PullCompleted,
    VisualChanged,
    Crashed,
    Splashed,
    RunFinished,
    FinishReached,
    ResultDue,
    RestartPressed,
    DoublePressed,
    ContinuePressed,
    LevelContinuePressed,
    OverlayShown,
    Count
};

const char* RunPhaseName(RunPhase phase);

} // namespace Kestova
