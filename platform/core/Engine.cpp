#include "platform/core/Engine.h"

#include <algorithm>
#include <exception>

#include "platform/core/GameObject.h"
#include "platform/core/Guarded.h"
#include "platform/log/Log.h"

namespace Platform {

namespace {

constexpr int FixedList = 0, UpdateList = 1, LateList = 2, FocusList = 3, PauseList = 4, QuitList = 5;
// Indexed by the list constants above, so both must keep the same order: entry 2 is LateUpdate, as
// LateList is 2.
constexpr std::uint32_t ListBits[Phase::ListCount] = {Phase::FixedUpdate, Phase::Update, Phase::LateUpdate,
                                                      Phase::Focus, Phase::Pause, Phase::Quit};
constexpr std::uint32_t FramePhases = Phase::Start | Phase::FixedUpdate | Phase::Update | Phase::LateUpdate;

} // namespace

Engine::Engine(EngineSettings engineSettings, std::unique_ptr<IClock> engineClock)
    : settings(engineSettings), clock(engineClock ? std::move(engineClock) : std::make_unique<SimulatedClock>())
{
    previous = current;
    current = this;
    startTime = clock->Now();
    scenes.SetAsyncLoadFrames(settings.asyncLoadFrames);
}

Engine::~Engine()
{
    // Tear down as the current engine, so callbacks reach this engine's scenes and clocks, then
    // leave the chain of engines wherever this one sits in it (engines need not end in order).
    Engine* outer = current;
    current = this;
    scenes.UnloadEverything();
    destroyQueue.clear();
    routines.Clear();
    while (!ownedSystems.empty()) {
        // A system torn down may look for the others: none found so far may be kept past its end.
        lastFoundKey = nullptr;
        lastFound = nullptr;
        ownedSystems.pop_back(); // newest first: a later system may lean on an earlier one
    }
    lastFoundKey = nullptr;
    lastFound = nullptr;
    current = outer == this ? previous : outer;
    for (Engine* e = current; e; e = e->previous)
        if (e->previous == this) {
            e->previous = previous;
            break;
        }
}


void Engine::AddSystem(EngineSystem* system)
{
    if (!system || std::find(systems.begin(), systems.end(), system) != systems.end())
        return;
    systems.push_back(system);
    // The stable sort keeps systems of equal priority in the order they were added.
    std::stable_sort(systems.begin(), systems.end(), [](auto* a, auto* b) { return a->Priority() < b->Priority(); });
}

EngineSystem* Engine::FindOwnedSystemSlow(const void* key) const
{
    for (const auto& [k, system] : ownedSystems)
        if (k == key) {
            lastFoundKey = key;
            lastFound = system.get();
            return lastFound;
        }
    return nullptr;
}

EngineSystem& Engine::AdoptSystem(const void* key, std::unique_ptr<EngineSystem> system)
{
    EngineSystem& adopted = *system;
    ownedSystems.emplace_back(key, std::move(system));
    AddSystem(&adopted);
    return adopted;
}

// A pass walks a copy, so a system added or removed by another one during the pass neither
// shifts the rest (one would miss its turn) nor runs after its removal.
template <class F> void Engine::ForEachSystem(const char* what, F&& call)
{
    // The copy lives on the stack for the usual handful of systems, so a frame allocates nothing.
    constexpr std::size_t InlineCount = 16;
    EngineSystem* inlineCopy[InlineCount];
    std::vector<EngineSystem*> heapCopy;
    const std::size_t count = systems.size();
    EngineSystem** pass = inlineCopy;
    if (count > InlineCount) {
        heapCopy = systems;
        pass = heapCopy.data();
    } else {
        std::copy(systems.begin(), systems.end(), inlineCopy);
    }
    for (std::size_t i = 0; i < count; ++i) {
        EngineSystem* system = pass[i];
        if (std::find(systems.begin(), systems.end(), system) != systems.end())
            Guarded(what, [&] { call(*system); });
    }
}

void Engine::RemoveSystem(EngineSystem* system)
{
    systems.erase(std::remove(systems.begin(), systems.end(), system), systems.end());
}

template <class F>
void Engine::Dispatch(int list, F&& call)
{
    auto& items = phaseLists[list].items;
    const std::size_t n = items.size(); // behaviours that join during the pass wait for the next one
    // A long list (a course's coins) is scattered over the heap: the call to one behaviour would
    // wait for its object to reach the cache, so a few ahead are asked for while it runs.
    constexpr std::size_t Ahead = 4;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + Ahead < n)
            if (const Behaviour* next = items[i + Ahead])
                __builtin_prefetch(next);
        if (Behaviour* b = items[i])
            Guarded("a behaviour callback", [&] { call(*b); });
    }
    Compact(list);
}

std::size_t Engine::PhaseListSize(int list) const
{
    const auto& items = phaseLists[list].items;
    return static_cast<std::size_t>(std::count_if(items.begin(), items.end(), [](const Behaviour* b) { return b != nullptr; }));
}

// Shifts the remaining entries down in order and rewrites their stored indices: [A, null, C]
// becomes [A, C], and C's index drops from 2 to 1. OnBehaviourDead needs those indices to find the
// right slot.
void Engine::Compact(int list)
{
    PhaseList& pl = phaseLists[list];
    if (!pl.dirty)
        return;
    pl.dirty = false;
    std::size_t out = 0;
    for (std::size_t i = 0; i < pl.items.size(); ++i)
        if (Behaviour* b = pl.items[i]) {
            b->listIndex[list] = static_cast<int>(out);
            pl.items[out++] = b;
        }
    pl.items.resize(out);
}

void Engine::Tick(double realDt)
{
    struct MakeCurrent {
        Engine* saved;
        explicit MakeCurrent(Engine* e) : saved(current) { current = e; }
        ~MakeCurrent() { current = saved; }
    } makeCurrent(this);
    if (realDt < 0.0)
        realDt = 0.0;
    clock->OnFrame(realDt);
    ++frameCount;
    unscaledDeltaTime = realDt;
    deltaTime = std::min(realDt, settings.maximumDeltaTime) * timeScale;
    time += deltaTime;
    unscaledTime += realDt;

    scenes.ProcessPending();
    RunStarts();

    const double frameDelta = deltaTime;
    const double fdt = settings.fixedDeltaTime;
    // Whole steps counted against scaled time, so no float drift accumulates.
    bool firstStep = true;
    while (static_cast<double>(fixedStepCount + 1) * fdt <= time + 1e-9) {
        ++fixedStepCount;
        inFixedStep = true;
        if (firstStep) {
            firstStep = false;
            ForEachSystem("the start of the fixed steps", [](EngineSystem& s) { s.BeginFixedSteps(); });
        }
        deltaTime = fdt;
        Dispatch(FixedList, [](Behaviour& b) { b.FixedUpdate(); });
        ForEachSystem("a fixed step", [&](EngineSystem& s) { s.FixedStep(static_cast<float>(fdt)); });
    }
    inFixedStep = false;
    deltaTime = frameDelta;
    RunStarts();

    const float dt = static_cast<float>(deltaTime), udt = static_cast<float>(unscaledDeltaTime);
    Dispatch(UpdateList, [](Behaviour& b) { b.Update(); });
    routines.ResumeUpdateSlot();
    ForEachSystem("a frame update", [&](EngineSystem& s) { s.FrameUpdate(dt, udt); });
    Dispatch(LateList, [](Behaviour& b) { b.LateUpdate(); });
    ForEachSystem("a late frame update", [&](EngineSystem& s) { s.LateFrameUpdate(dt, udt); });
    routines.ResumeEndOfFrameSlot();
    FlushDestroyed();
    routines.Collect();
}

void Engine::RunFor(double seconds, double frameDt)
{
    // A zero or negative step would never move unscaledTime, and the loop below would not end.
    if (frameDt <= 0.0)
        return;
    // The margin keeps rounding from adding a frame: ten steps of 0.1 sum to slightly less than
    // 1.0, so without it a run of 1 s from zero would tick an eleventh time.
    const double end = unscaledTime + seconds - 1e-9;
    while (unscaledTime < end && !quitRequested)
        Tick(frameDt);
}

void Engine::RunStarts()
{
    // Both lists keep their room, so a chunk waking behaviours allocates nothing (a Start that
    // starts this pass again gets lists of its own).
    std::vector<Ref<Behaviour>> batch;
    batch.swap(startBatch);
    while (!pendingStart.empty()) {
        batch.clear();
        batch.swap(pendingStart);
        for (auto& ref : batch) {
            Behaviour* b = ref.Get();
            if (!b)
                continue;
            b->startQueued = false;
            if (!b->live || b->started)
                continue;
            b->started = true;
            if (b->phaseMask & Phase::Start)
                Guarded("Start", [&] { b->Start(); });
            if (b->live)
                Register(*b);
        }
    }
    batch.clear();
    startBatch.swap(batch);
}

void Engine::Register(Behaviour& b)
{
    for (int l = 0; l < Phase::ListCount; ++l) {
        if (!(b.phaseMask & ListBits[l]) || b.listIndex[l] >= 0)
            continue;
        // Focus, pause and quit lists take a behaviour as soon as it is enabled, so those
        // callbacks can arrive before its Start; the frame lists wait for RunStarts.
        if ((ListBits[l] & FramePhases) && !b.started)
            continue;
        b.listIndex[l] = static_cast<int>(phaseLists[l].items.size());
        phaseLists[l].items.push_back(&b);
    }
}

void Engine::OnBehaviourLive(Behaviour& b)
{
    if (!b.started) {
        if (!(b.phaseMask & FramePhases))
            b.started = true; // nothing to start: idle behaviours never enter a frame list
        else if (!b.startQueued) {
            b.startQueued = true;
            pendingStart.emplace_back(&b);
        }
    }
    Register(b);
}

void Engine::OnBehaviourDead(Behaviour& b)
{
    for (int l = 0; l < Phase::ListCount; ++l) {
        const int index = b.listIndex[l];
        if (index < 0)
            continue;
        // Blanked rather than erased, so a pass under way keeps its place and the other stored
        // indices stay right until Compact.
        phaseLists[l].items[static_cast<std::size_t>(index)] = nullptr;
        phaseLists[l].dirty = true;
        b.listIndex[l] = -1;
    }
}

void Engine::AwakeAndEnable(Component& c)
{
    if (c.IsDestroyed() || c.tearingDown || !c.gameObject().activeInHierarchy())
        return;
    if (!c.awake) {
        c.awake = true;
        Guarded("Awake", [&] { c.Awake(); });
    }
    auto* b = dynamic_cast<Behaviour*>(&c);
    // Checked again because Awake itself may have disabled, deactivated or destroyed the
    // component.
    if (!b || b->live || !b->enabledFlag || b->IsDestroyed() || b->tearingDown || !c.gameObject().activeInHierarchy())
        return;
    b->live = true;
    Guarded("OnEnable", [&] { b->OnEnable(); });
    // OnEnable may have switched the behaviour off again; registering it then would keep calling a
    // disabled behaviour.
    if (b->live)
        if (Engine* engine = Current())
            engine->OnBehaviourLive(*b);
}

void Engine::BeginConstruction() { constructionStack.emplace_back(); }

void Engine::EndConstruction()
{
    if (constructionStack.empty())
        return;
    auto batch = std::move(constructionStack.back());
    constructionStack.pop_back();
    // A build inside a build (a prefab instantiated by a scene builder) wakes with the outer one,
    // in creation order.
    if (!constructionStack.empty()) {
        auto& outer = constructionStack.back();
        outer.insert(outer.end(), batch.begin(), batch.end());
        return;
    }
    for (auto& ref : batch)
        if (Component* c = ref.Get())
            AwakeAndEnable(*c);
}

void Engine::QueueAwake(Component* component)
{
    if (!constructionStack.empty())
        constructionStack.back().emplace_back(component);
}

void Engine::RequestDestroy(Object& object)
{
    if (object.destroyRequested || object.destroyed)
        return;
    object.destroyRequested = true;
    destroyQueue.push_back(object.shared_from_this());
}

void Engine::FlushDestroyed()
{
    std::vector<std::shared_ptr<Object>> keep;
    // An OnDestroy callback may request more destruction, so this repeats until no batch is left.
    while (!destroyQueue.empty()) {
        auto batch = std::move(destroyQueue);
        destroyQueue.clear();
        for (auto& object : batch)
            if (!object->destroyed)
                object->DestroyNow(); // guards each callback itself
        keep.insert(keep.end(), batch.begin(), batch.end());
    }
    // Stopped routines' frames go before the objects they refer to.
    routines.Collect();
}

void Engine::SetApplicationFocus(bool value)
{
    focused = value;
    Dispatch(FocusList, [value](Behaviour& b) { b.OnApplicationFocus(value); });
    focusChanged.Invoke(value);
}

void Engine::SetApplicationPause(bool value)
{
    paused = value;
    Dispatch(PauseList, [value](Behaviour& b) { b.OnApplicationPause(value); });
    pauseChanged.Invoke(value);
}

void Engine::NotifyQuit()
{
    Dispatch(QuitList, [](Behaviour& b) { b.OnApplicationQuit(); });
}

} // namespace Platform
