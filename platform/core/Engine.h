#pragma once
// The engine: owns the scenes, the routine scheduler, the phase lists and the clocks, and runs
// one frame per Tick. Order of one frame:
//   1. time: scaled delta = min(realDt, maximum delta) x time scale; unscaled delta = realDt
//   2. pending scene loads; Start of behaviours enabled since the last frame
//   3. fixed steps (counted in whole steps of the fixed delta from scaled time): fixed update of
//      every behaviour, then each system's FixedStep (physics and its notifications)
//   4. update, routines waiting for the next frame / seconds / conditions, systems' FrameUpdate
//   5. late update, systems' LateFrameUpdate (cameras, rendering)
//   6. routines waiting for the end of the frame; deferred destruction
// One engine is current at a time; Time, Application and the scene API read it.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Clock.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneManager.h"
#include "platform/math/MathTypes.h"

namespace Platform {

struct EngineSettings {
    double fixedDeltaTime = 0.02;         // s
    double maximumDeltaTime = 1.0 / 3.0;  // s
    int asyncLoadFrames = 4;
};

class Engine {
public:
    // Without a clock the engine runs on its own simulated clock.
    explicit Engine(EngineSettings settings = {}, std::unique_ptr<IClock> clock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Inline: game code asks for the clock (through Time) thousands of times a frame.
    static Engine* Current() { return current; }

    // Runs one frame; the engine is current for its duration.
    void Tick(double realDeltaTime);
    // Ticks frames of frameDt until `seconds` of unscaled time have passed.
    void RunFor(double seconds, double frameDt = 1.0 / 60.0);

    SceneManager& Scenes() { return scenes; }
    RoutineScheduler& Routines() { return routines; }
    IClock& Clock() { return *clock; }

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    // Systems that live exactly as long as this engine (the physics world), found by a key the
    // owning module keeps; they are destroyed after the scenes, with the engine still current.
    // The last key found is kept: each system's own Current() asks for it per call.
    EngineSystem* FindOwnedSystem(const void* key) const
    {
        return key && key == lastFoundKey ? lastFound : FindOwnedSystemSlow(key);
    }
    EngineSystem& AdoptSystem(const void* key, std::unique_ptr<EngineSystem> system);

    void SetApplicationFocus(bool focused);
    void SetApplicationPause(bool paused);
    void NotifyQuit();

    // Time.
    double time = 0.0, unscaledTime = 0.0;
    double deltaTime = 0.0, unscaledDeltaTime = 0.0;
    double timeScale = 1.0;
    std::uint64_t frameCount = 0;
    std::uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
    double realtimeSinceStartup() const { return clock->Now() - startTime; }
    const EngineSettings& Settings() const { return settings; }

    // Application state.
    int targetFrameRate = -1;
    int sleepTimeout = -2;
    RefreshRate refreshRate{60, 1};
    bool focused = true;
    bool paused = false;
    bool quitRequested = false;
    Event<bool> focusChanged, pauseChanged;

    // Screen state (pixels); headless runs set it.
    int screenWidth = 1080, screenHeight = 1920;
    float screenDpi = 420.0f;
    bool hasSafeArea = false;
    Rect safeAreaRect;
    Event<> screenChanged;

    // Lifecycle bookkeeping used by GameObject and Behaviour.
    // Scene and prefab builds: Awake and OnEnable wait for the end of the outermost build.
    void BeginConstruction();
    void EndConstruction();
    bool Constructing() const { return !constructionStack.empty(); }
    void QueueAwake(Component* component);
    // Awake once, then OnEnable when the component is an enabled behaviour.
    static void AwakeAndEnable(Component& component);
    void OnBehaviourLive(Behaviour& behaviour);
    void OnBehaviourDead(Behaviour& behaviour);
    void RequestDestroy(Object& object);
    void FlushDestroyed();
    // Behaviours currently in a dispatch list (0 fixed, 1 update, 2 late, 3 focus, 4 pause, 5 quit).
    std::size_t PhaseListSize(int list) const;

private:
    struct PhaseList {
        std::vector<Behaviour*> items;
        bool dirty = false;
    };
    void Register(Behaviour& b);
    void RunStarts();
    template <class F> void Dispatch(int list, F&& call);
    template <class F> void ForEachSystem(const char* what, F&& call);
    void Compact(int list);
    EngineSystem* FindOwnedSystemSlow(const void* key) const;

    static inline Engine* current = nullptr;

    EngineSettings settings;
    std::unique_ptr<IClock> clock;
    double startTime = 0.0;
    SceneManager scenes;
    RoutineScheduler routines;
    std::vector<EngineSystem*> systems;
    std::vector<std::pair<const void*, std::unique_ptr<EngineSystem>>> ownedSystems;
    mutable const void* lastFoundKey = nullptr;
    mutable EngineSystem* lastFound = nullptr;
    PhaseList phaseLists[Phase::ListCount];
    std::vector<Ref<Behaviour>> pendingStart;
    std::vector<Ref<Behaviour>> startBatch; // the room RunStarts keeps between frames
    std::vector<std::vector<Ref<Component>>> constructionStack;
    std::vector<std::shared_ptr<Object>> destroyQueue;
    Engine* previous = nullptr;
};

} // namespace Platform
