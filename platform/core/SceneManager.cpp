/*
 * Keeps the loaded scenes, the active one among them, and a persistent scene whose objects survive
 * scene loads. Load and unload calls only check their arguments and queue a request;
 * ProcessPending counts down the delayed ones and passes those that are due to Perform, which
 * unloads, builds and raises the events. Game callbacks can create objects or queue requests
 * during these steps, so the lists and the active scene are updated before callbacks run.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Guarded.h"
#include "platform/log/Log.h"

namespace Platform {

SceneManager::SceneManager() : persistent(std::make_unique<Scene>("DontDestroyOnLoad", -1))
{
    persistent->loaded = true;
    // There is always an active scene, as in the engine before the first load.
    loaded.push_back(std::make_unique<Scene>("Untitled", -1));
    loaded.back()->loaded = true;
    activeScene = loaded.back().get();
}

SceneManager::~SceneManager() = default;

void SceneManager::SetBuildList(std::vector<SceneDefinition> scenes) { buildList = std::move(scenes); }

// Names are compared exactly; with duplicates the first entry wins, and -1 means not found.
int SceneManager::BuildIndexOf(const std::string& name) const
{
    for (std::size_t i = 0; i < buildList.size(); ++i)
        if (buildList[i].name == name)
            return static_cast<int>(i);
    return -1;
}

std::string SceneManager::BuildSceneName(int index) const
{
    return index >= 0 && index < sceneCountInBuildSettings() ? buildList[static_cast<std::size_t>(index)].name : std::string();
}

bool SceneManager::Validate(int buildIndex) const
{
    // An entry without a builder is refused just like an index out of range.
    if (buildIndex >= 0 && buildIndex < sceneCountInBuildSettings() && buildList[static_cast<std::size_t>(buildIndex)].build)
        return true;
    Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded because it has not been added to the build list.");
    return false;
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode)
{
    // With no frames to wait, the load happens in the next ProcessPending, not inside this call.
    // The operation is created although the caller does not get it, because ProcessPending writes
    // to it for each request.
    if (Validate(buildIndex))
        pending.push_back({buildIndex, mode, std::make_shared<AsyncOperation>(), 0, 0, 0});
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode)
{
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been added to the build list.");
        return;
    }
    LoadScene(index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode)
{
    if (!Validate(buildIndex))
        return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    // The two equal counts are the frames left and the total; only the first is counted down, and
    // progress is worked out from both.
    pending.push_back({buildIndex, mode, op, asyncLoadFrames, asyncLoadFrames, 0});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode)
{
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been added to the build list.");
        return nullptr;
    }
    return LoadSceneAsync(index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene)
{
    auto it = std::find_if(loaded.begin(), loaded.end(), [&](const auto& s) { return s.get() == scene; });
    // One loaded scene must remain, and the persistent scene does not count because it is not in
    // this list.
    if (!scene || it == loaded.end() || loaded.size() < 2) {
        Debug::LogError("Unloading the last loaded scene or a scene that is not loaded is not supported.");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // The handle is stored instead of the pointer, since the scene may be gone when the request is
    // performed. Handles start at 1, so a nonzero value marks the request as an unload.
    pending.push_back({-1, LoadSceneMode::Additive, op, 1, 1, scene->GetHandle()});
    return op;
}

bool SceneManager::SetActiveScene(Scene* scene)
{
    // Null and the persistent scene are not in the list, so neither can become active.
    auto it = std::find_if(loaded.begin(), loaded.end(), [&](const auto& s) { return s.get() == scene; });
    if (it == loaded.end())
        return false;
    activeScene = scene;
    return true;
}

Scene* SceneManager::GetSceneAt(int index) const
{
    return index >= 0 && index < sceneCount() ? loaded[static_cast<std::size_t>(index)].get() : nullptr;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const
{
    for (const auto& s : loaded)
        if (s->GetName() == name)
            return s.get();
    return nullptr;
}

// Index -1 matches the first loaded scene from outside the build list. The persistent scene is not
// searched.
Scene* SceneManager::GetSceneByBuildIndex(int index) const
{
    for (const auto& s : loaded)
        if (s->GetBuildIndex() == index)
            return s.get();
    return nullptr;
}

Scene& SceneManager::SceneForNewObjects()
{
    // The scene being built comes before the active one, so that objects created by an additive
    // load land in the new scene.
    if (building)
        return *building;
    // Only during teardown is there no active scene.
    return activeScene ? *activeScene : *persistent;
}

void SceneManager::DontDestroyOnLoad(GameObject* object)
{
    if (!object || object->IsDestroyed())
        return;
    if (object->ParentObject()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects.");
        return;
    }
    Scene* from = object->scene();
    if (from == persistent.get())
        return;
    // Keeps the object alive between the two lists. If it was not listed as a root, nothing is
    // moved.
    auto keep = from ? from->RemoveRoot(object) : nullptr;
    if (keep)
        persistent->AddRoot(std::move(keep));
}

void SceneManager::ProcessPending()
{
    if (pending.empty())
        return;
    // Takes the whole batch first. Requests that callbacks queue, and those still counting down,
    // go into the emptied list and wait for the next call, so the loop ends.
    auto requests = std::move(pending);
    pending.clear();
    for (auto& request : requests) {
        if (request.framesLeft > 0) {
            --request.framesLeft;
            // With a total of 3, successive calls report 0.3, 0.6 and 0.9; the fourth performs the
            // request and reports 1.0. A total of zero never gets here, so the division is
            // defined.
            const int elapsed = request.framesTotal - request.framesLeft;
            request.operation->progressValue = 0.9f * static_cast<float>(elapsed) / static_cast<float>(request.framesTotal);
            pending.push_back(std::move(request));
            continue;
        }
        Perform(request);
        // Progress and done are set before the event, so listeners see a finished operation. A
        // builder that threw also counts as finished.
        request.operation->progressValue = 1.0f;
        request.operation->done = true;
        request.operation->completed.Invoke(*request.operation);
    }
}

Scene* SceneManager::FindLoaded(std::uint64_t handle) const
{
    for (const auto& s : loaded)
        if (s->GetHandle() == handle)
            return s.get();
    return nullptr;
}

void SceneManager::Unload(Scene* scene)
{
    auto it = std::find_if(loaded.begin(), loaded.end(), [&](const auto& s) { return s.get() == scene; });
    if (it == loaded.end())
        return;
    // Taken out of the list first, so lookups made by callbacks no longer find the scene. The
    // local owner keeps it alive until sceneUnloaded has been raised.
    std::unique_ptr<Scene> owned = std::move(*it);
    loaded.erase(it);
    // Before any callback runs: objects made by OnDestroy must land in a scene that stays.
    if (activeScene == owned.get())
        activeScene = loaded.empty() ? nullptr : loaded.front().get();
    // Listeners of sceneUnloaded get a scene that has already been emptied.
    owned->DestroyAllNow();
    owned->loaded = false;
    Guarded("sceneUnloaded", [&] { sceneUnloaded.Invoke(*owned); });
}

void SceneManager::Perform(const Pending& request)
{
    if (request.unloadHandle) {
        Scene* scene = FindLoaded(request.unloadHandle);
        // Checked again, because requests performed since the call was queued may have changed the
        // number of loaded scenes.
        if (scene && loaded.size() > 1)
            Unload(scene);
        else if (scene)
            Debug::LogError("Unloading the last loaded scene is not supported.");
        return;
    }
    if (request.mode == LoadSceneMode::Single) {
        // Unloads from the back of the list. Once the last scene has left it there is no active
        // scene, so objects made by its callbacks go to the persistent one.
        while (!loaded.empty())
            Unload(loaded.back().get());
    }
    const auto& def = buildList[static_cast<std::size_t>(request.buildIndex)];
    loaded.push_back(std::make_unique<Scene>(def.name, request.buildIndex));
    Scene* scene = loaded.back().get();
    // An additive load leaves the current active scene in place. The choice is made before the
    // builder runs, so the builder already sees it.
    if (!activeScene || request.mode == LoadSceneMode::Single)
        activeScene = scene;
    Engine* engine = Engine::Current();
    {
        // However the builder ends, the build is closed and the scene stops being "the one built".
        struct BuildScope {
            Scene*& building;
            // The previous value of building, put back when the scope ends.
            Scene* outer;
            Engine* engine;
            BuildScope(Scene*& slot, Scene* scene, Engine* e) : building(slot), outer(slot), engine(e)
            {
                building = scene;
                engine->BeginConstruction();
            }
            ~BuildScope()
            {
                // Closed while building still names this scene, so objects created as the
                // construction ends also go into it.
                engine->EndConstruction();
                building = outer;
            }
        } scope(building, scene, engine);
        try {
            def.build(*scene);
        } catch (const std::exception& e) {
            // The scene stays loaded with whatever had been built before the exception, and
            // sceneLoaded is still raised.
            Debug::LogError("Building scene '" + def.name + "' failed: " + e.what());
        } catch (...) {
            Debug::LogError("Building scene '" + def.name + "' failed.");
        }
    }
    scene->loaded = true;
    Guarded("sceneLoaded", [&] { sceneLoaded.Invoke(*scene, request.mode); });
}

void SceneManager::UnloadEverything()
{
    // Requests still queued are dropped without raising their completed event.
    pending.clear();
    while (!loaded.empty())
        Unload(loaded.back().get());
    // Emptied last, because callbacks of the scenes unloaded above may have put new objects here.
    persistent->DestroyAllNow();
    activeScene = nullptr;
}

} // namespace Platform
