#pragma once
// The orchestrator of the game scene: picks the level, builds its launch set-up, loads the
// level's own scene beside the game scene, spawns the player and drives every attempt through
// start screen, aiming, launch, run, run ending and result, or finish and level complete. It is
// the only place where a run's reward is computed; its RunRewardController holds and credits it.
//
// The run cycle is an explicit state machine: `phase` is set only by Enter, and every handler
// first asks the table of accepted inputs (Accepts) whether the current phase takes it. Leaving a
// phase cancels the timed step that belongs to it (the pull animation, the delayed result page).
//
// A controller that found no level list, no game data, no level set-up, no aim input of the
// set-up's type or no player/launcher in the set-up logs why once at creation and is "not
// runnable" (IsRunnable() false): PrepareRun and every run step after it do nothing, so a broken
// build sits on its loading state instead of running half-wired attempts.
#include <memory>
#include <string>
#include <vector>

#include "game/flow/CameraState.h"
#include "game/flow/GamePageLookup.h"
#include "game/flow/GamePages.h"
#include "game/core/ISceneSavingReceiver.h"
#include "game/flow/RunPhase.h"
#include "game/flow/RunRewardController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/math/MathTypes.h"
#include "platform/tween/TweenCase.h"

namespace Platform {
class Transform;
}

namespace Kestova {

class AimInput;
class Flag;
class IRunCycleObserver;
class Launcher;
class LaunchRampBehavior;
class LevelSceneController;
class LevelsDatabase;
class PlayerController;
class RecordWall;
class TouchMoveInput;
class UIController;
struct Level;
struct LevelSetup;

class GameController : public Platform::Behaviour, public ISceneSavingReceiver {
public:
    static constexpr float RunResultDelay = 0.75f;           // s, end of run to the run result page
    static constexpr float ResetOverlayFadeDuration = 0.3f;  // s
    static constexpr int MusicStartFrameDelay = 2;           // frames, run preparation to the level music
    static constexpr float LevelCompleteDelay = 2.5f;        // s, finish to the level complete page
    static constexpr const char* WaterSplashParticle = "Water Splash";
    static constexpr const char* WaterRipplesParticle = "Water Ripples";
    static constexpr const char* ConfettiParticle = "Confetti";
    static constexpr float ConfettiHeight = 2.5f; // m above the player's focus point

    // Scene settings.
    std::shared_ptr<LevelsDatabase> levelsDatabase;
    int levelIndex = 0; // used when no level id is saved or the saved id is unknown
    UIController* uiController = nullptr;
    std::vector<Kestova::AimInput*> aimInputs; // every aim input of the game scene, in scene order
    Platform::Transform* characterContainer = nullptr;
    TouchMoveInput* moveInput = nullptr;
    IRunHud* runHud = nullptr;

    // Observers of every live controller (one list for the process, IRunCycleObserver.h). An
    // observer removes itself before it goes.
    static void AddObserver(IRunCycleObserver& observer);
    static void RemoveObserver(IRunCycleObserver& observer);

    // Whether `phase` takes `input`: the run cycle's table.
    static bool Accepts(RunPhase phase, RunInput input);

    GameController();
    ~GameController() override;

    static GameController* Instance();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // Run cycle.
    void PrepareRun();
    void BeginAimPhase();
    void CancelAim();
    void OnAimDragStateChanged(bool isDragging);
    void OnAimChanged(float tension, float angle, float side);
    void OnAimReleased(float tension, float angle, float side);
    bool IsLaunchAnimated() const;
    void Launch(float tension, float angle, float side);
    void OnLaunchPullStep(float tension);
    void OnLaunchPullCompleted();

    // Player events.
    void OnCharacterVisualChanged();
    void OnCharacterCrashed();
    void OnCharacterSplashed(Platform::Vector3 position);
    void OnRunFinished();
    void OnFinishReached(Platform::Vector3 crossPoint);

    void ShowRunResult();
    void OnRunResultContinuePressed();
    void OnResetOverlayShown();
    void RestartRun();
    void ShowLevelComplete();
    void OnLevelCompleteContinuePressed();
    void OnNextLevelOverlayShown();
    // A result page asks to double the reward: the controller shows the rewarded video.
    void OnDoublePressed();

    void PlayLevelMusic();
    void SpawnLevelSetup();
    void ResolveLevelSceneController(Platform::Scene& scene);
    void OnLevelSceneLoaded(Platform::Scene& scene, Platform::LoadSceneMode mode);

    // Collects the aim inputs of the controller's scene (authoring time).
    void OnSceneSaving() override;

    // Requests a save (not forced, threaded), then calls onUnloaded when given.
    static void Unload(const Platform::SimpleCallback& onUnloaded = {});

    // Queries.
    PlayerController* Character() const;
    Kestova::Launcher* Launcher() const;
    Kestova::AimInput* AimInput() const;
    Kestova::Flag* Flag() const;
    Kestova::RecordWall* RecordWall() const;
    LaunchRampBehavior* LaunchRamp() const;
    LevelSceneController* LevelScene() const;
    const Level* ProgressionLevel() const { return progressionLevel; }
    int ProgressionLevelIndex() const { return progressionLevelIndex; }
    const LevelSetup* Setup() const { return setup; }
    RunPhase Phase() const { return phase; }
    // The current attempt's number; every aim from the start screen counts one, across the level
    // reloads of the process (the event log's "run").
    int Attempt() const { return attempt; }
    // The reward decided for the attempt and not yet credited (doubled once the video was watched).
    int RunReward() const { return reward.PendingAmount(); }
    const RunRewardController& Reward() const { return reward; }
    float RunDistance() const { return runDistance; }
    float RunTime() const { return runTime; }
    float TopSpeed() const { return topSpeed; }
    bool IsLevelCompleted() const { return isLevelCompleted; }
    bool IsLevelReady() const { return isLevelReady; }
    float LevelLength() const { return levelLength; }
    bool IsRunnable() const { return isRunnable; }
    // The reward of a run of `distance` metres now: distance x money per distance x income
    // multiplier in single precision, rounded halves to even, plus the run's uncredited coins.
    static int ComputeRunReward(float distance);

private:
    void Enter(RunPhase next);
    bool Takes(RunInput input) const { return isRunnable && Accepts(phase, input); }
    void CreditReward();
    // Coins picked up after the reward was decided (the car rolls on past the finish) join it.
    void AddLateCoins();
    void OnRewardDoubled(int amount);
    void SubscribeCharacter();
    void UnsubscribeAll();
    void FetchPages();
    void SetMoveInputEnabled(bool value);
    void ShowOverlayThen(void (GameController::*next)());
    float ShareOfLevel(float distance) const;

    // Run-time state.
    const Level* progressionLevel = nullptr;
    int progressionLevelIndex = 0;
    const LevelSetup* setup = nullptr;
    std::shared_ptr<LevelsDatabase> heldDatabase; // keeps the level alive while the scene runs
    Platform::Ref<PlayerController> character;
    Platform::Ref<Kestova::Launcher> launcher;
    Platform::Ref<Kestova::AimInput> aimInput;
    Platform::Ref<Kestova::Flag> flag;
    Platform::Ref<Kestova::RecordWall> recordWall;
    Platform::Ref<LaunchRampBehavior> launchRamp;
    Platform::Ref<LevelSceneController> levelSceneController;
    bool isLevelReady = false;
    bool hasStarted = false;
    bool isRunnable = false;
    bool sceneLoadSubscribed = false;
    RunPhase phase = RunPhase::Loading;
    int attempt = 0; // the current attempt's number
    static inline int attemptCount = 0; // attempts aimed in this process, across level reloads
    RunRewardController reward;

    PageLink<IStartScreenPage> uiStartScreen;
    PageLink<ILaunchPage> uiLaunch;
    PageLink<IGamePage> uiGame;
    PageLink<IRunResultPage> uiRunResult;
    PageLink<ILevelCompletePage> uiLevelComplete;
    PageLink<IProgressionPage> uiProgression;

    float runDistance = 0.0f;  // m
    int runCredited = 0;       // coins of the last credit, flown to the counter after a continue
    int coinsInReward = 0;     // run coins the decided reward holds
    bool isLevelCompleted = false;
    float launchTime = 0.0f;   // s, engine time
    float runTime = 0.0f;      // s
    float topSpeed = 0.0f;     // m/s
    float levelLength = 0.0f;  // m
    float launchPower = 0.0f;  // 0..1

    Platform::TweenCase resultTweenCase, launchTweenCase, musicTweenCase;
};

} // namespace Kestova
