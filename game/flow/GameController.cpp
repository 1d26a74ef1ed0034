/*
 * Drives one level from loading to reward as a state machine: inputs from pages, aim input, player
 * and timers are checked against a phase table, and Enter moves the phase on. Awake picks the
 * level and spawns its parts; PrepareRun sets up each attempt once both Start and the level scene
 * are through. An attempt then goes through aiming, launch, running and ending to a result page,
 * and an overlay covers the way to the next attempt or level. The reward is decided at the end of
 * the run, topped up with late coins and credited before the run's coin count is reset.
 */
#include "game/flow/GameController.h"

// Sections: creation and level set-up | level scene | the phase table | run preparation | aiming and launch |
// player events | result, restart, level complete | helpers.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <vector>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "economy/CurrencyController.h"
#include "game/boosters/BoosterController.h"
#include "game/core/ProgressionMultipliers.h"
#include "game/flow/CameraController.h"
#include "game/flow/Character.h"
#include "game/flow/GameData.h"
#include "game/flow/IRunCycleObserver.h"
#include "game/flow/LevelMusicController.h"
#include "game/flow/LevelSceneController.h"
#include "game/flow/LevelSelectionController.h"
#include "game/flow/LevelSetup.h"
#include "game/flow/LevelsDatabase.h"
#include "game/flow/ProgressionController.h"
#include "game/flow/RunCoinsController.h"
#include "game/flow/RunStateController.h"
#include "game/flow/SceneLinkUtils.h"
#include "game/flow/SpeedFeedbackController.h"
#include "game/flow/StartPoint.h"
#include "game/flow/FinishPoint.h"
#include "game/launch/AimInput.h"
#include "game/launch/LaunchRampBehavior.h"
#include "game/launch/Launcher.h"
#include "game/launch/TouchMoveInput.h"
#include "game/player/PlayerController.h"
#include "game/world/Flag.h"
#include "game/world/RecordWall.h"
#include "persistence/SaveController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/math/QuaternionMath.h"
#include "platform/services/ParticleService.h"
#include "platform/services/SoundService.h"
#include "platform/tween/TweenService.h"
#include "startup/overlay/IOverlayPanel.h"
#include "startup/overlay/Overlay.h"
#include "ui/UIController.h"
#include "ui/UIPage.h"

namespace Kestova {

using namespace Platform;

namespace {

constexpr const char* MissingDatabaseError = "[GameController]: levelsDatabase not assigned.";
constexpr const char* EmptyDatabaseError = "[GameController]: levelsDatabase has no levels.";
constexpr const char* MissingGameDataError =
    "GameData is null. Please add the Game Settings component to the Project Init Settings and link Game Data "
    "scriptable object.";
constexpr const char* LaunchSound = "whoosh_swing";
constexpr const char* SplashSound = "water_splash";
constexpr const char* LevelCompleteSound = "level_complete_01";
constexpr const char* LevelSceneControllerLabel = "LevelSceneController";

// The latest controller to wake. A controller going away clears it only if it still points to
// itself, so a newer one is not unregistered by an older one's teardown.
GameController* instance = nullptr;

void ShowPageOf(UIPage* page)
{
    if (page && UIController::Instance())
        UIController::ShowPage(page);
}

void HidePageOf(UIPage* page)
{
    if (page && UIController::Instance())
        UIController::HidePage(page);
}

// Passes null through, so an Instantiate that gave no object ends as a missing component, and
// callers need a single check for both cases.
template <class T>
T* ComponentOf(GameObject* object)
{
    return object ? object->GetComponent<T>() : nullptr;
}

std::vector<IRunCycleObserver*>& Observers()
{
    // Built on first use, so an observer may register before any controller exists, and the list
    // carries over from one controller to the next.
    static std::vector<IRunCycleObserver*> observers;
    return observers;
}

// Observers may remove themselves (or others) while being told: walk a copy.
template <class F>
void Notify(F&& tell)
{
    // The copy keeps the loop valid while the list changes, and the search in the live list skips
    // an observer removed earlier in the same round, whose pointer may be dangling by then. One
    // added during the round is first told in the next.
    const std::vector<IRunCycleObserver*> snapshot = Observers();
    for (IRunCycleObserver* observer : snapshot)
        if (std::find(Observers().begin(), Observers().end(), observer) != Observers().end())
            tell(*observer);
}

} // namespace

GameController::GameController() = default;

// Repeats most of OnDestroy's teardown, for an object that goes without it. The tween callbacks
// capture a bare `this`, so none may outlive the controller.
GameController::~GameController()
{
    reward.SetCreditListener({});
    resultTweenCase.Kill();
    launchTweenCase.Kill();
    musicTweenCase.Kill();
    UnsubscribeAll();
    if (instance == this)
        instance = nullptr;
}

GameController* GameController::Instance()
{
    return instance;
}

// ---- creation and level set-up ----

void GameController::Awake()
{
    instance = this;
    // The launchers and vehicles sit below the flow and read its multipliers through game/core.
    // The source is static and reads process-wide state, so it stays registered.
    ProgressionMultipliers::SetSource(&ProgressionController::Multipliers());
    heldDatabase = levelsDatabase;
    if (!levelsDatabase)
        Debug::LogError(MissingDatabaseError);
    else if (levelsDatabase->Count() == 0)
        Debug::LogError(EmptyDatabaseError);

    if (levelsDatabase && levelsDatabase->Count() > 0) {
        // The saved level id beats levelIndex, and an index outside the database falls back to the
        // first level. With levelIndex 3, a saved id found at 5 gives 5; an unknown id gives -1
        // and leaves 3; in a database of two levels that 3 becomes 0.
        int index = levelIndex;
        const std::string savedId = LevelSelectionController::GetSelectedLevelId();
        if (!savedId.empty()) {
            const int byId = levelsDatabase->GetLevelIndexById(savedId);
            if (byId != -1)
                index = byId;
        }
        if (!levelsDatabase->IsLevelExists(index))
            index = 0;
        progressionLevelIndex = index;
        // An empty entry leaves progressionLevel null; the steps below test for that, and
        // isRunnable then stays false.
        progressionLevel = levelsDatabase->levels[static_cast<std::size_t>(index)].get();
    }

    if (progressionLevel) {
        // Has to come before the level scene is resolved: an already loaded scene is resolved
        // right here, and that reads the launch ramp prefab from the set-up.
        SpawnLevelSetup();
        if (Engine* engine = Engine::Current()) {
            SceneManager& scenes = engine->Scenes();
            const std::string& sceneName = progressionLevel->scene.Name();
            Scene* loaded = scenes.GetSceneByName(sceneName);
            if (loaded && loaded->IsLoaded()) {
                ResolveLevelSceneController(*loaded);
            } else {
                // Subscribed before the load is requested, so its completion can't be missed. The
                // flag lets OnDestroy drop the subscription if the scene goes while the load is
                // still under way.
                scenes.sceneLoaded.Add(this, &GameController::OnLevelSceneLoaded);
                sceneLoadSubscribed = true;
                scenes.LoadSceneAsync(sceneName, LoadSceneMode::Additive);
            }
        }
    }

    if (!GameData::Data)
        Debug::LogError(MissingGameDataError);

    if (progressionLevel) {
        ProgressionController::LoadLevel(*progressionLevel);
        const Kestova::Character* asset = progressionLevel->character.get();
        if (asset && asset->prefab)
            character = ComponentOf<PlayerController>(Instantiate(asset->prefab, characterContainer));
        if (!character)
            Debug::LogError(fmt::format("[GameController]: the character of level '{0}' has no PlayerController template.",
                                        progressionLevel->id));
    }

    if (uiController) {
        uiController->Init();
        uiController->InitPages();
    }

    if (PlayerController* player = character.Get())
        player->SetMoveInput(moveInput);
    // Runs after the character and the aim input have been chosen; a null one is passed over and
    // not subscribed later.
    SubscribeCharacter();

    // Looked up only after InitPages. Each page is optional: without it the flow goes on and its
    // buttons are simply not connected.
    FetchPages();
    if (IProgressionPage* page = uiProgression.Get())
        page->SetCurrentLevel(progressionLevelIndex);
    if (IStartScreenPage* page = uiStartScreen.Get())
        page->OnTapToStart.Add(this, &GameController::BeginAimPhase);
    if (ILaunchPage* page = uiLaunch.Get())
        page->OnBackPressed.Add(this, &GameController::CancelAim);
    if (IGamePage* page = uiGame.Get())
        page->OnRestartPressed.Add(this, &GameController::RestartRun);
    if (IRunResultPage* page = uiRunResult.Get()) {
        page->OnContinuePressed.Add(this, &GameController::OnRunResultContinuePressed);
        page->OnDoublePressed.Add(this, &GameController::OnDoublePressed);
    }
    if (ILevelCompletePage* page = uiLevelComplete.Get()) {
        page->OnContinuePressed.Add(this, &GameController::OnLevelCompleteContinuePressed);
        page->OnDoublePressed.Add(this, &GameController::OnDoublePressed);
    }

    // Taken once, when everything has been spawned. PrepareRun relies on it to use setup and
    // launcher without null checks, so a part it uses unchecked must be listed here too. If one is
    // missing, no attempt is ever prepared.
    isRunnable = progressionLevel && GameData::Data && setup && aimInput && launcher && character;

    // Set before the carried-over reward is credited, so observers hear of that credit as well.
    // The callback captures nothing and so doesn't depend on this controller's lifetime.
    reward.SetCreditListener([](const RunRewardCredit& credit) {
        Notify([&credit](IRunCycleObserver& o) { o.OnRewardCredited(credit); });
    });
    // A reward decided by a session that was killed before paying it out.
    reward.CreditCarriedOver();
}

void GameController::SpawnLevelSetup()
{
    if (!progressionLevel)
        return;
    setup = progressionLevel->Setup();
    if (!setup) {
        // Without game data the missing-data error says why; with it, the level lacks a set-up.
        if (GameData::Data)
            Debug::LogError(fmt::format("[GameController]: no LevelSetup for level '{0}'.", progressionLevel->id));
        return;
    }

    launcher = ComponentOf<Kestova::Launcher>(Instantiate(setup->launcherPrefab, characterContainer));
    if (!launcher)
        Debug::LogError(fmt::format("[GameController]: LevelSetup '{0}' has no Launcher template.", setup->name));

    flag = ComponentOf<Kestova::Flag>(Instantiate(setup->flagPrefab, characterContainer));
    if (Kestova::Flag* f = flag.Get())
        f->Hide();

    recordWall = ComponentOf<Kestova::RecordWall>(Instantiate(setup->recordWallPrefab, characterContainer));
    if (Kestova::RecordWall* wall = recordWall.Get()) {
        // Kept inactive until PrepareRun shows it at the start point of the loaded level.
        wall->gameObject().SetActive(false);
        wall->InitSave(progressionLevel->id);
    }

    for (Kestova::AimInput* input : aimInputs) {
        if (!input)
            continue;
        // Inputs of other types are switched off, so one shared scene can serve levels with
        // different aiming. If several match, the last in the list becomes aimInput.
        const bool matches = input->Type() == setup->aimInputType;
        input->gameObject().SetActive(matches);
        if (matches)
            aimInput = input;
    }
    if (!aimInput)
        Debug::LogError(fmt::format("[GameController]: no AimInput of type {0} in the scene for LevelSetup '{1}'.",
                                    AimInputTypeName(setup->aimInputType), setup->name));
}

// Each Add here needs its RemoveAll in UnsubscribeAll, or the event would keep calling a
// controller that is gone.
void GameController::SubscribeCharacter()
{
    if (PlayerController* player = character.Get()) {
        player->OnRunFinished.Add(this, &GameController::OnRunFinished);
        player->OnCrashed.Add(this, &GameController::OnCharacterCrashed);
        player->OnSplashed.Add(this, &GameController::OnCharacterSplashed);
        player->OnFinishReached.Add(this, &GameController::OnFinishReached);
        player->OnVisualChanged.Add(this, &GameController::OnCharacterVisualChanged);
    }
    if (Kestova::AimInput* input = aimInput.Get()) {
        input->OnAimReleased.Add(this, &GameController::OnAimReleased);
        input->OnAimChanged.Add(this, &GameController::OnAimChanged);
        input->OnDragStateChanged.Add(this, &GameController::OnAimDragStateChanged);
    }
}

void GameController::FetchPages()
{
    uiStartScreen = FindPage<IStartScreenPage>(uiController);
    uiLaunch = FindPage<ILaunchPage>(uiController);
    uiGame = FindPage<IGamePage>(uiController);
    uiRunResult = FindPage<IRunResultPage>(uiController);
    uiLevelComplete = FindPage<ILevelCompletePage>(uiController);
    uiProgression = FindPage<IProgressionPage>(uiController);
}

// Undoes SubscribeCharacter and the page subscriptions of Awake. Each target is fetched anew,
// because in a scene teardown the player or a page may go before the controller.
void GameController::UnsubscribeAll()
{
    if (PlayerController* player = character.Get()) {
        player->OnRunFinished.RemoveAll(this);
        player->OnCrashed.RemoveAll(this);
        player->OnSplashed.RemoveAll(this);
        player->OnFinishReached.RemoveAll(this);
        player->OnVisualChanged.RemoveAll(this);
    }
    if (Kestova::AimInput* input = aimInput.Get()) {
        input->OnAimReleased.RemoveAll(this);
        input->OnAimChanged.RemoveAll(this);
        input->OnDragStateChanged.RemoveAll(this);
    }
    if (IStartScreenPage* page = uiStartScreen.Get())
        page->OnTapToStart.RemoveAll(this);
    if (ILaunchPage* page = uiLaunch.Get())
        page->OnBackPressed.RemoveAll(this);
    if (IGamePage* page = uiGame.Get())
        page->OnRestartPressed.RemoveAll(this);
    if (IRunResultPage* page = uiRunResult.Get()) {
        page->OnContinuePressed.RemoveAll(this);
        page->OnDoublePressed.RemoveAll(this);
    }
    if (ILevelCompletePage* page = uiLevelComplete.Get()) {
        page->OnContinuePressed.RemoveAll(this);
        page->OnDoublePressed.RemoveAll(this);
    }
}

void GameController::OnDestroy()
{
    resultTweenCase.Kill();
    launchTweenCase.Kill();
    musicTweenCase.Kill();
    // The player goes with this scene: its boosters' timers stop without taking effects back.
    // UpgradeVisualSequence.Unload joins here with the start screen's upgrade cinematic.
    BoosterController::CancelAll();
    // Still set only if the level scene never reported in; otherwise OnLevelSceneLoaded has
    // already unsubscribed.
    if (sceneLoadSubscribed) {
        if (Engine* engine = Engine::Current())
            engine->Scenes().sceneLoaded.RemoveAll(this);
        sceneLoadSubscribed = false;
    }
    UnsubscribeAll();
    if (instance == this)
        instance = nullptr;
}

void GameController::OnApplicationQuit()
{
    // Quitting pays out what the run earned; a kill leaves it to the saved record.
    if (reward.HasPending()) {
        CreditReward();
        SaveController::Save(false, true);
    }
}

void GameController::Start()
{
    // The wait for open popups of the page framework has no effect of its own here: its
    // completion only released its handle.
    hasStarted = true;
    // Without the start-up (a game scene run on its own) there is no overlay to lift.
    if (Overlay::Instance())
        Overlay::Hide(ResetOverlayFadeDuration);
    // Start and the level scene may finish in either order, and the later one prepares the first
    // attempt: here if the scene was ready, otherwise OnLevelSceneLoaded, which checks hasStarted.
    if (isLevelReady)
        PrepareRun();
}

void GameController::Update()
{
    PlayerController* player = character.Get();
    // Both conditions count: a crash or a splash leaves the phase at Running until OnRunFinished,
    // so the player's own state decides whether the readouts still follow.
    if (phase != RunPhase::Running || !player || player->State() != CharacterState::Launched)
        return;
    // Tracked even without a HUD, since the level-complete page reports it.
    topSpeed = std::max(topSpeed, player->Speed());
    if (!runHud)
        return;
    runHud->SetSpeed(player->Speed());
    runHud->SetDistance(player->DistanceTraveled());
    runHud->SetProgress(ShareOfLevel(player->DistanceTraveled()));
    runHud->SetFuel(player->ActiveBehavior());
    runHud->SetCoins(RunCoinsController::DisplayAmount());
}

void GameController::OnSceneSaving()
{
    // Rebuilds the list SpawnLevelSetup chooses from. Starting empty keeps repeated saves from
    // doubling entries or keeping inputs that were deleted.
    aimInputs.clear();
    Scene* scene = gameObject().scene();
    if (!scene)
        return;
    for (GameObject* root : scene->GetRootGameObjects())
        for (Kestova::AimInput* input : root->GetComponentsInChildren<Kestova::AimInput>(true))
            aimInputs.push_back(input);
}

void GameController::Unload(const SimpleCallback& onUnloaded)
{
    // Saved before the callback, which may go on to tear the scene down.
    SaveController::Save(false, true);
    if (onUnloaded)
        onUnloaded();
}

// ---- level scene ----

void GameController::OnLevelSceneLoaded(Scene& scene, LoadSceneMode)
{
    // The event reports every scene that loads; only the one named by the current level counts.
    if (!progressionLevel || scene.GetName() != progressionLevel->scene.Name())
        return;
    if (sceneLoadSubscribed) {
        if (Engine* engine = Engine::Current())
            engine->Scenes().sceneLoaded.Remove(this, &GameController::OnLevelSceneLoaded);
        sceneLoadSubscribed = false;
    }
    ResolveLevelSceneController(scene);
    if (hasStarted)
        PrepareRun();
}

void GameController::ResolveLevelSceneController(Scene& scene)
{
    // Makes a second call harmless: the controller is initialised and the ramp spawned once per
    // level.
    if (isLevelReady)
        return;
    LevelSceneController* controller = SceneLinkUtils::FindSingleActive<LevelSceneController>(scene, LevelSceneControllerLabel);
    levelSceneController = controller;
    if (!controller)
        return; // the lookup said why; no attempt can be prepared on this level
    controller->Init(progressionLevel ? progressionLevel->id : std::string());
    // Set before the points are read, because they are optional: without a start or finish the
    // length stays 0 and ShareOfLevel reports 0.
    isLevelReady = true;

    StartPoint* start = controller->startPoint;
    FinishPoint* finish = controller->finishPoint;
    levelLength = 0.0f;
    // The length along the start's forward direction, not the straight line between the points.
    // With the start at (0, 0, 10) facing +z and the finish at (40, 0, 310) it is 300; the
    // sideways 40 adds nothing.
    if (start && finish)
        levelLength = glm::dot(finish->transform().position() - start->transform().position(), start->transform().forward());

    if (setup && setup->launchRampPrefab && start) {
        GameObject* ramp = Instantiate(setup->launchRampPrefab, start->transform().position(), start->transform().rotation(),
                                       characterContainer);
        launchRamp = ComponentOf<LaunchRampBehavior>(ramp);
    }
}

// ---- the phase table ----

namespace {

using PhaseSet = std::uint16_t;

// Packs phases into a bit mask at compile time, the phase of value n setting bit n: values 2 and 3
// give 4 | 8 = 12. PhaseSet has 16 bits, so a phase valued 16 or more would be lost in the cast.
constexpr PhaseSet Of(std::initializer_list<RunPhase> phases)
{
    PhaseSet set = 0;
    for (RunPhase p : phases)
        set = static_cast<PhaseSet>(set | (1u << static_cast<unsigned>(p)));
    return set;
}

// One bit for each value below Count, so a phase added before Count is included without a change
// here.
constexpr PhaseSet AnyPhase = static_cast<PhaseSet>((1u << static_cast<unsigned>(RunPhase::Count)) - 1u);

// Which phases take each input; an input outside its phases is ignored (the player's run events
// still take the steering away, whatever the phase).
constexpr PhaseSet AcceptedIn[static_cast<std::size_t>(RunInput::Count)] = {
    /* TapToStart */ Of({RunPhase::StartScreen}),
    /* BackPressed */ Of({RunPhase::Aiming, RunPhase::LaunchAnimation}),
    /* AimDragChanged */ AnyPhase,
    /* AimChanged */ Of({RunPhase::Aiming, RunPhase::LaunchAnimation}),
    /* AimReleased */ Of({RunPhase::Aiming}),
    /* Launch */ Of({RunPhase::Aiming, RunPhase::LaunchAnimation}),
    /* PullCompleted */ Of({RunPhase::LaunchAnimation}),
    /* VisualChanged */ Of({RunPhase::Loading, RunPhase::StartScreen}),
    /* Crashed */ Of({RunPhase::Running}),
    /* Splashed */ Of({RunPhase::Running}),
    /* RunFinished */ Of({RunPhase::Running}),
    /* FinishReached */ Of({RunPhase::Running}),
    /* ResultDue */ Of({RunPhase::Ending}),
    /* RestartPressed */ Of({RunPhase::Running, RunPhase::Ending, RunPhase::Result, RunPhase::LevelComplete}),
    /* DoublePressed */ Of({RunPhase::Result, RunPhase::LevelComplete}),
    /* ContinuePressed */ Of({RunPhase::Result}),
    /* LevelContinuePressed */ Of({RunPhase::LevelComplete}),
    /* OverlayShown */ Of({RunPhase::Transition}),
};

} // namespace

// Count and values outside the enum fall through to "?". There is no default case, so a compiler
// can warn about a phase that has no name yet.
const char* RunPhaseName(RunPhase phase)
{
    switch (phase) {
    case RunPhase::Loading: return "Loading";
    case RunPhase::StartScreen: return "StartScreen";
    case RunPhase::Aiming: return "Aiming";
    case RunPhase::LaunchAnimation: return "LaunchAnimation";
    case RunPhase::Running: return "Running";
    case RunPhase::Ending: return "Ending";
    case RunPhase::Result: return "Result";
    case RunPhase::LevelComplete: return "LevelComplete";
    case RunPhase::Transition: return "Transition";
    case RunPhase::Count: break;
    }
    return "?";
}

bool GameController::Accepts(RunPhase phase, RunInput input)
{
    // Guards the array index and the shift below; Count itself is no real phase or input and is
    // refused.
    if (phase >= RunPhase::Count || input >= RunInput::Count)
        return false;
    // Back pressed while Running, for instance, tests a bit that its entry doesn't set, so the
    // press is refused.
    return (AcceptedIn[static_cast<std::size_t>(input)] & (1u << static_cast<unsigned>(phase))) != 0;
}

// Adding the same observer twice has no effect, so it is told once per event. The list holds bare
// pointers and owns nothing: an observer has to remove itself before it is destroyed.
void GameController::AddObserver(IRunCycleObserver& observer)
{
    std::vector<IRunCycleObserver*>& list = Observers();
    if (std::find(list.begin(), list.end(), &observer) == list.end())
        list.push_back(&observer);
}

void GameController::RemoveObserver(IRunCycleObserver& observer)
{
    std::vector<IRunCycleObserver*>& list = Observers();
    list.erase(std::remove(list.begin(), list.end(), &observer), list.end());
}

// Changes the phase without judging whether the step is allowed; callers check their input first.
// Launch and the two result methods can be running inside the very tween that is killed here, as
// its completion callback.
void GameController::Enter(RunPhase next)
{
    // A timed step belongs to the phase that started it: it never fires into another one.
    if (phase == RunPhase::LaunchAnimation && next != RunPhase::LaunchAnimation)
        launchTweenCase.Kill();
    if (phase == RunPhase::Ending && next != RunPhase::Ending)
        resultTweenCase.Kill();
    phase = next;
}

// ---- run preparation ----

void GameController::PrepareRun()
{
    // Reached from Start, the scene load, a restart and the reset overlay. If it returns here, the
    // phase stays as the caller left it.
    if (!isRunnable || !isLevelReady)
        return;
    PlayerController* player = character.Get();
    if (!player)
        return;
    // A new attempt never starts with the last one's reward still unpaid.
    CreditReward();
    Enter(RunPhase::StartScreen);

    // Must follow CreditReward, which compares the run's coin count with the coins already in the
    // reward; after a reset, late coins could no longer be found.
    RunStateController::ResetRun();
    RunCoinsController::ResetRun();
    BoosterController::DeactivateAll();
    isLevelCompleted = false;
    SetMoveInputEnabled(false);

    Transform* start = nullptr;
    if (LevelSceneController* scene = levelSceneController.Get(); scene && scene->startPoint)
        start = &scene->startPoint->transform();
    // Player and launcher stand at the ramp's launch point if there is one, otherwise at the start
    // point, and without either at the origin facing +z. The record wall below uses the start
    // point even when there is a ramp.
    Transform* anchor = start;
    if (LaunchRampBehavior* ramp = launchRamp.Get(); ramp && ramp->launchPoint)
        anchor = ramp->launchPoint;
    const Vector3 anchorPosition = anchor ? anchor->position() : Vector3(0.0f);
    const Quaternion anchorRotation = anchor ? anchor->rotation() : QuaternionMath::Identity();
    const Vector3 anchorForward = anchor ? anchor->forward() : Vector3(0.0f, 0.0f, 1.0f);

    // Places the player behind the anchor: with the anchor at z = 5 facing +z and a distance of 2,
    // the player stands at z = 3.
    player->ResetToStart(anchorPosition - anchorForward * setup->characterBehindLauncher, anchorRotation);

    if (Kestova::Flag* f = flag.Get())
        f->Hide();
    if (Kestova::RecordWall* wall = recordWall.Get())
        wall->Show(start ? start->position() : Vector3(0.0f), start ? start->forward() : Vector3(0.0f, 0.0f, 1.0f));

    if (runHud) {
        runHud->SetSpeed(0.0f);
        runHud->SetDistance(0.0f);
        runHud->SetProgress(0.0f);
        runHud->SetFuel(player->ActiveBehavior());
        runHud->SetRecord(recordWall ? ShareOfLevel(recordWall->RecordDistance()) : 0.0f);
        runHud->SetCoins(0);
    }

    Kestova::Launcher* l = launcher.Get();
    // Launcher and player are both in place before Load receives the rope point, so the sling is
    // attached at the new positions and not those of the last attempt.
    l->transform().SetPositionAndRotation(anchorPosition, anchorRotation);
    l->Load(player->RopePoint());

    if (IStartScreenPage* page = uiStartScreen.Get())
        page->ResetUpgradeGemOffers();
    // The unlock opens the progression page; without that page the start screen stands in.
    if (LevelSelectionController::MarkLevelReached(progressionLevelIndex) && uiProgression)
        uiProgression->ShowUnlock();
    else
        ShowPageOf(uiStartScreen.Page());

    CameraController::SetState(CameraState::Start);
    CameraController::SetRunTarget(player->CameraTarget());
    if (progressionLevel->character)
        CameraController::SetRunCamera(progressionLevel->character->runCamera);
    SpeedFeedbackController::ResetFeedback();

    // A quick restart may come within the two-frame wait; without the kill, both preparations
    // would start the music.
    musicTweenCase.Kill();
    static_assert(MusicStartFrameDelay == 2, "the music waits two chained next-frame calls");
    // The inner call stores its handle in the same variable, so a Kill works during either of the
    // two frames.
    musicTweenCase = TweenService::NextFrame([this] {
        musicTweenCase = TweenService::NextFrame([this] { PlayLevelMusic(); });
    });
    // Told last, when player, launcher, pages and camera are ready for the new attempt.
    Notify([](IRunCycleObserver& o) { o.OnRunPrepared(); });
}

void GameController::PlayLevelMusic()
{
    if (progressionLevel)
        LevelMusicController::Play(progressionLevel->music);
}

// ---- aiming and launch ----

void GameController::BeginAimPhase()
{
    PlayerController* player = character.Get();
    Kestova::AimInput* input = aimInput.Get();
    if (!Takes(RunInput::TapToStart) || !player || !input)
        return;
    Enter(RunPhase::Aiming);
    // Numbered at the tap, not at the launch, so a cancelled aim uses up a number: cancel attempt
    // 5 and the next tap starts 6. Rewards and observer events are matched by this number.
    attempt = ++attemptCount;
    player->BeginAim();
    HidePageOf(uiStartScreen.Page());
    ShowPageOf(uiLaunch.Page());
    if (ILaunchPage* page = uiLaunch.Get())
        page->SetPullIndicatorActive(input->Type() == AimInputType::Drag);
    CameraController::SetState(CameraState::Aim);
    // Enabled once the phase is Aiming; aim changes sent earlier would be refused by the phase
    // table.
    input->SetEnabled(true);
    Notify([this](IRunCycleObserver& o) { o.OnAimStarted(attempt); });
}

void GameController::CancelAim()
{
    PlayerController* player = character.Get();
    if (!Takes(RunInput::BackPressed) || !player)
        return;
    // Backing out during the launch animation also kills the pull tween here, so no launch follows
    // on the start screen.
    Enter(RunPhase::StartScreen);
    player->CancelAim();
    HidePageOf(uiLaunch.Page());
    ShowPageOf(uiStartScreen.Page());
    CameraController::SetState(CameraState::Start);
}

void GameController::OnAimDragStateChanged(bool isDragging)
{
    // Accepted in any phase, so a drag that ends only after the launch still brings the page's
    // chrome back.
    if (!Accepts(phase, RunInput::AimDragChanged))
        return;
    if (ILaunchPage* page = uiLaunch.Get())
        page->SetChromeVisible(!isDragging);
}

void GameController::OnAimChanged(float tension, float angle, float side)
{
    PlayerController* player = character.Get();
    Kestova::Launcher* l = launcher.Get();
    // Also accepted during the launch animation, because OnLaunchPullStep feeds its tween values
    // through this method.
    if (!Takes(RunInput::AimChanged) || !player || !l)
        return;
    if (ILaunchPage* page = uiLaunch.Get())
        page->SetPull(tension);
    // The launcher takes the aim first; the pull offset and rotation handed to the player below
    // are read back from it.
    l->SetAim(tension, angle, side);
    if (l->HoldsPlayer())
        player->SetAimPull(l->PullOffset(), l->AimRotation());
}

bool GameController::IsLaunchAnimated() const
{
    const Kestova::AimInput* input = aimInput.Get();
    const Kestova::Launcher* l = launcher.Get();
    // Only Timing input with a launcher that holds the player gets the animated pull. In all other
    // cases OnAimReleased launches at once.
    return setup && setup->playLaunchAnimation && input && input->Type() == AimInputType::Timing && l && l->HoldsPlayer();
}

void GameController::OnAimReleased(float tension, float angle, float side)
{
    if (!Takes(RunInput::AimReleased) || !character)
        return;
    if (!IsLaunchAnimated()) {
        Launch(tension, angle, side);
        return;
    }
    Enter(RunPhase::LaunchAnimation);
    // Only the tension is kept for the animated launch; it later serves as the angle too, with
    // side 0.
    launchPower = tension;
    if (ILaunchPage* page = uiLaunch.Get())
        page->SetChromeVisible(false);
    // Pulls the sling from 0 to the chosen power, fast at first. Ease-out quadratic has covered 1
    // - 0.5² = 0.75 of the way at half time, so a power of 0.8 then shows as 0.6.
    launchTweenCase = TweenService::DoFloat(0.0f, launchPower, setup->launchAnimationDuration,
                                            [this](float value) { OnLaunchPullStep(value); })
                          .SetEase(Ease::OutQuad)
                          .OnComplete([this] { OnLaunchPullCompleted(); });
}

void GameController::OnLaunchPullStep(float tension)
{
    // Passes the tension as the angle as well, as the final Launch does, so the sling doesn't jump
    // when the pull completes.
    OnAimChanged(tension, tension, 0.0f);
}

void GameController::OnLaunchPullCompleted()
{
    if (Takes(RunInput::PullCompleted))
        Launch(launchPower, launchPower, 0.0f);
}

void GameController::Launch(float tension, float angle, float side)
{
    PlayerController* player = character.Get();
    Kestova::Launcher* l = launcher.Get();
    // Comes straight from Aiming or, after the pull, from LaunchAnimation. Once the phase is
    // Running, a second launch is refused.
    if (!Takes(RunInput::Launch) || !player || !l)
        return;
    Enter(RunPhase::Running);
    // Set again with the released values, since the last aim change may have differed from them;
    // the launch velocity is read only after this.
    l->SetAim(tension, angle, side);
    l->Release();
    const Vector3 velocity = l->GetLaunchVelocity();
    player->Launch(velocity);
    // The one place where steering is switched on. PrepareRun and the events that end a run switch
    // it off.
    SetMoveInputEnabled(true);
    SoundService::PlaySound(LaunchSound, 1.0f);
    // Run time and top speed count from the launch, so time spent aiming is left out.
    launchTime = Time::time();
    topSpeed = 0.0f;
    HidePageOf(uiLaunch.Page());
    ShowPageOf(uiGame.Page());
    CameraController::SetState(CameraState::Run);
    Notify([this, velocity](IRunCycleObserver& o) { o.OnLaunched(attempt, velocity); });
}

// ---- player events ----

void GameController::OnCharacterVisualChanged()
{
    PlayerController* player = character.Get();
    Kestova::Launcher* l = launcher.Get();
    // A new vehicle look may move the rope point; during the aim or the run the sling stays.
    if (!Accepts(phase, RunInput::VisualChanged) || !player || !l || player->State() != CharacterState::Idle)
        return;
    l->Load(player->RopePoint());
}

void GameController::OnCharacterCrashed()
{
    SetMoveInputEnabled(false);
    PlayerController* player = character.Get();
    if (!Takes(RunInput::Crashed) || !player)
        return;
    // The phase stays Running after a crash: the result waits for OnRunFinished, and meanwhile the
    // camera follows the crash target.
    CameraController::SetRunTarget(player->CrashCameraTarget());
}

void GameController::OnCharacterSplashed(Vector3 position)
{
    SetMoveInputEnabled(false);
    if (!Takes(RunInput::Splashed))
        return;
    // As with a crash, the phase isn't changed here; the camera stops where it is, and
    // OnRunFinished still decides the reward.
    CameraController::FreezeRun();
    ParticleService::Play(WaterSplashParticle, position);
    ParticleService::Play(WaterRipplesParticle, position);
    SoundService::PlaySound(SplashSound, 1.0f);
}

void GameController::OnRunFinished()
{
    SetMoveInputEnabled(false);
    PlayerController* player = character.Get();
    if (!Takes(RunInput::RunFinished) || !player)
        return;
    Enter(RunPhase::Ending);
    runDistance = player->DistanceTraveled();
    const int decided = ComputeRunReward(runDistance);
    // Read right after the reward was computed, so it equals the coins already in it. AddLateCoins
    // pays only what comes on top: 12 here and 15 later makes 3 late coins.
    coinsInReward = RunCoinsController::Amount();
    // The record first: the reward's write then carries it too.
    if (Kestova::RecordWall* wall = recordWall.Get())
        wall->ReportDistance(runDistance);
    reward.Decide(attempt, decided);
    if (Kestova::Flag* f = flag.Get())
        f->Show(player->RunEndPosition(), player->CourseForward());
    // Started after entering Ending, the phase that owns it: a restart during the delay leaves the
    // phase and so cancels the result page.
    resultTweenCase = TweenService::DelayedCall(RunResultDelay, [this] { ShowRunResult(); }, false);
    // An attempt that didn't reach the finish reports a run time of 0.
    const RunOutcome outcome{attempt, runDistance, 0.0f, decided, false};
    Notify([&outcome](IRunCycleObserver& o) { o.OnRunEnded(outcome); });
}

void GameController::OnFinishReached(Vector3)
{
    PlayerController* player = character.Get();
    if (!Takes(RunInput::FinishReached) || !player)
        return;
    // Leaving Running makes the end final: a RunFinished event after the finish line is refused,
    // so the attempt isn't rewarded twice.
    Enter(RunPhase::Ending);
    isLevelCompleted = true;
    SetMoveInputEnabled(false);
    runDistance = player->DistanceTraveled();
    runTime = Time::time() - launchTime;
    const int decided = ComputeRunReward(runDistance);
    coinsInReward = RunCoinsController::Amount();
    if (Kestova::RecordWall* wall = recordWall.Get())
        wall->ReportDistance(runDistance);
    reward.Decide(attempt, decided);
    CameraController::FreezeRun();
    SpeedFeedbackController::Stop();
    HidePageOf(uiGame.Page());
    Transform* focus = player->FocusPoint();
    // Centred above the focus point, or above the player's own position if it has none.
    const Vector3 at = (focus ? focus->position() : player->transform().position()) + Vector3(0.0f, ConfettiHeight, 0.0f);
    ParticleService::Play(ConfettiParticle, at);
    SoundService::PlaySound(LevelCompleteSound, 1.0f);
    resultTweenCase = TweenService::DelayedCall(LevelCompleteDelay, [this] { ShowLevelComplete(); }, false);
    const RunOutcome outcome{attempt, runDistance, runTime, decided, true};
    Notify([&outcome](IRunCycleObserver& o) { o.OnRunEnded(outcome); });
}

// ---- result, restart, level complete ----

void GameController::ShowRunResult()
{
    // Both result timers send ResultDue; isLevelCompleted decides which of the two pages may
    // answer it.
    if (!Takes(RunInput::ResultDue) || isLevelCompleted)
        return;
    Enter(RunPhase::Result);
    HidePageOf(uiGame.Page());
    if (IRunResultPage* page = uiRunResult.Get())
        page->SetResult(runDistance, reward.PendingAmount());
    ShowPageOf(uiRunResult.Page());
}

void GameController::OnDoublePressed()
{
    if (!Takes(RunInput::DoublePressed))
        return;
    // The answer may come after this scene is gone; the weak reference then drops it instead of
    // calling a dead controller.
    Ref<GameController> self(this);
    reward.RequestDouble([self](int amount) {
        if (GameController* controller = self.Get())
            controller->OnRewardDoubled(amount);
    });
}

// The player may have moved on before the answer came, so the amount goes to the page of the
// current phase, and to none outside the two result phases.
void GameController::OnRewardDoubled(int amount)
{
    // The doubled amount is saved already; the page only counts up to it.
    if (phase == RunPhase::Result) {
        if (IRunResultPage* page = uiRunResult.Get())
            page->ShowDoubledReward(amount);
    } else if (phase == RunPhase::LevelComplete) {
        if (ILevelCompletePage* page = uiLevelComplete.Get())
            page->ShowDoubledReward(amount);
    }
}

void GameController::OnRunResultContinuePressed()
{
    if (!Takes(RunInput::ContinuePressed))
        return;
    // Entered before crediting, so a second press is refused, and before the overlay, whose
    // callback may run at once and is accepted only in Transition.
    Enter(RunPhase::Transition);
    CreditReward();
    ShowOverlayThen(&GameController::OnResetOverlayShown);
}

void GameController::OnResetOverlayShown()
{
    if (!Takes(RunInput::OverlayShown))
        return;
    // Copied before PrepareRun, which calls CreditReward itself and may overwrite runCredited.
    const int flown = runCredited;
    runCredited = 0;
    HidePageOf(uiRunResult.Page());
    PrepareRun();
    if (Overlay::Instance())
        Overlay::Hide(ResetOverlayFadeDuration);
    // The coins are in the wallet already: the cloud only shows them landing on the counter.
    if (IStartScreenPage* page = uiStartScreen.Get())
        page->PlayCoinsCloud(flown);
}

void GameController::RestartRun()
{
    if (!Takes(RunInput::RestartPressed))
        return;
    // From Running no reward has been decided yet, so nothing is paid for the broken-off attempt;
    // in the later phases the pending reward is paid.
    CreditReward();
    Enter(RunPhase::StartScreen);
    HidePageOf(uiGame.Page());
    // A restart called once a result page is up takes its reward: the page goes with it.
    HidePageOf(uiRunResult.Page());
    HidePageOf(uiLevelComplete.Page());
    PrepareRun();
    // Still carries the number of the attempt that was given up, as a new one is assigned only at
    // the next tap. Observers hear OnRunPrepared before this.
    Notify([this](IRunCycleObserver& o) { o.OnRunRestarted(attempt); });
}

void GameController::ShowLevelComplete()
{
    if (!Takes(RunInput::ResultDue) || !isLevelCompleted)
        return;
    Enter(RunPhase::LevelComplete);
    // Before the page reads the amounts, so coins picked up since the finish are shown: a reward
    // of 102 with 3 late coins appears as 105.
    AddLateCoins();
    if (ILevelCompletePage* page = uiLevelComplete.Get())
        page->SetResult(runDistance, runTime, topSpeed, RunCoinsController::DisplayAmount(), reward.PendingAmount());
    ShowPageOf(uiLevelComplete.Page());
}

void GameController::OnLevelCompleteContinuePressed()
{
    if (!Takes(RunInput::LevelContinuePressed) || !levelsDatabase || levelsDatabase->Count() == 0)
        return;
    Enter(RunPhase::Transition);
    CreditReward();
    runCredited = 0;
    // Wraps round after the last level: with five levels, index 4 leads to 5, which doesn't exist,
    // and so back to 0.
    const int next = levelsDatabase->IsLevelExists(progressionLevelIndex + 1) ? progressionLevelIndex + 1 : 0;
    // The stored id is how the choice survives the scene reload: the next controller's Awake reads
    // it. An empty entry leaves the selection as it was.
    if (const Level* level = levelsDatabase->levels[static_cast<std::size_t>(next)].get())
        LevelSelectionController::SetSelectedLevelId(level->id);
    ShowOverlayThen(&GameController::OnNextLevelOverlayShown);
}

void GameController::OnNextLevelOverlayShown()
{
    if (!Takes(RunInput::OverlayShown))
        return;
    // The car rolls on under the overlay: what it took since the continue is paid before the
    // scene goes, in the same write.
    if (const int late = RunCoinsController::Amount() - coinsInReward; late > 0) {
        // The reward has already been credited, so these coins go straight to the wallet and
        // observers get 0 as the pending amount. Raising coinsInReward marks them as counted.
        coinsInReward += late;
        Notify([this, late](IRunCycleObserver& o) { o.OnLateCoins(attempt, late, 0); });
        CurrencyController::Add(CurrencyType::Coins, late, "");
    }
    SaveController::Save(false, true);
    Engine* engine = Engine::Current();
    Scene* scene = gameObject().scene();
    // Reloads the controller's own scene in Single mode, which also unloads the additive level
    // scene; a new controller then starts with the chosen level.
    if (engine && scene)
        engine->Scenes().LoadScene(scene->GetBuildIndex(), LoadSceneMode::Single);
}

void GameController::CreditReward()
{
    // Late coins join the reward while it is still pending; after Credit they would have nothing
    // to join.
    AddLateCoins();
    // With nothing pending, runCredited keeps its value, so a repeated call doesn't erase the
    // amount meant for the coin cloud.
    if (std::optional<RunRewardCredit> credit = reward.Credit())
        runCredited = credit->amount;
}

void GameController::AddLateCoins()
{
    const int late = RunCoinsController::Amount() - coinsInReward;
    // A reward decided for another attempt must not receive this one's coins, hence the comparison
    // of attempt numbers.
    if (late <= 0 || !reward.HasPending() || reward.PendingAttempt() != attempt)
        return;
    coinsInReward = RunCoinsController::Amount();
    reward.AddCoins(attempt, late);
    const int amount = reward.PendingAmount();
    Notify([this, late, amount](IRunCycleObserver& o) { o.OnLateCoins(attempt, late, amount); });
}

// ---- helpers ----

int GameController::ComputeRunReward(float distance)
{
    // Without game data the distance earns nothing and only the collected coins count. At 120.4 m,
    // a rate of 0.5 and a multiplier of 1.5 the product is 90.3, rounded to 90; 12 coins make the
    // reward 102.
    const float moneyPerDistance = GameData::Data ? GameData::Data->moneyPerDistance : 0.0f;
    // The product in single precision, as the reward has always been computed.
    const float product = distance * moneyPerDistance * ProgressionController::IncomeMultiplier();
    // Added in 64 bits so the sum can't overflow before the clamp: 2147483600 plus 100 is cut to
    // 2147483647.
    const std::int64_t total = static_cast<std::int64_t>(Mathf::RoundToInt(product)) + RunCoinsController::Amount();
    // A run never takes coins away, and a sum past the int32 range saturates.
    return static_cast<int>(std::clamp<std::int64_t>(total, 0, std::numeric_limits<std::int32_t>::max()));
}

void GameController::SetMoveInputEnabled(bool value)
{
    if (moveInput)
        moveInput->SetEnabled(value);
}

void GameController::ShowOverlayThen(void (GameController::*next)())
{
    // Overlay::Show drops its callback when there is no panel or the panel is already up; the
    // step then follows at once so a transition can never hang.
    IOverlayPanel* panel = Overlay::Panel();
    if (!panel || panel->IsActive()) {
        (this->*next)();
        return;
    }
    // The controller may be destroyed while the overlay fades in; the callback then does nothing.
    Ref<GameController> self(this);
    Overlay::Show(ResetOverlayFadeDuration, [self, next] {
        if (GameController* controller = self.Get())
            (controller->*next)();
    });
}

PlayerController* GameController::Character() const
{
    return character.Get();
}

// The return type needs its namespace because the method of the same name hides the class inside
// GameController. Like the other getters, it gives null if the part was never spawned or is gone.
Kestova::Launcher* GameController::Launcher() const
{
    return launcher.Get();
}

Kestova::AimInput* GameController::AimInput() const
{
    return aimInput.Get();
}

Kestova::Flag* GameController::Flag() const
{
    return flag.Get();
}

Kestova::RecordWall* GameController::RecordWall() const
{
    return recordWall.Get();
}

LaunchRampBehavior* GameController::LaunchRamp() const
{
    return launchRamp.Get();
}

LevelSceneController* GameController::LevelScene() const
{
    return levelSceneController.Get();
}

float GameController::ShareOfLevel(float distance) const
{
    // 150 m of a 600 m level gives 0.25. The result isn't clamped, so a distance beyond the finish
    // gives more than 1; an unknown or negative length gives 0.
    return levelLength > 0.0f ? distance / levelLength : 0.0f;
}

} // namespace Kestova
