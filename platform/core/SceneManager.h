#pragma once
// The build's ordered scene list and the loaded scenes. Loads take effect at the start of a
// frame (the next one for LoadScene; after a few frames of progress for LoadSceneAsync), never
// in the middle of a frame's callbacks.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"

namespace Platform {

class GameObject;

enum class LoadSceneMode { Single, Additive };

struct SceneDefinition {
    std::string name;
    std::function<void(Scene&)> build; // creates the scene's objects
};

class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    void SetBuildList(std::vector<SceneDefinition> scenes);
    int sceneCountInBuildSettings() const { return static_cast<int>(buildList.size()); }
    int BuildIndexOf(const std::string& name) const; // -1 when absent
    std::string BuildSceneName(int index) const;

    // Unknown scenes give an engine-log error and load nothing.
    void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
    // Frames an asynchronous load spends in progress before the scene is built (headless).
    void SetAsyncLoadFrames(int frames) { asyncLoadFrames = frames < 1 ? 1 : frames; }

    Scene* GetActiveScene() const { return activeScene; }
    bool SetActiveScene(Scene* scene);
    int sceneCount() const { return static_cast<int>(loaded.size()); }
    Scene* GetSceneAt(int index) const;
    Scene* GetSceneByName(const std::string& name) const;
    Scene* GetSceneByBuildIndex(int index) const;
    Scene& PersistentScene() { return *persistent; }
    // Where new root objects go: the scene being built, else the active scene.
    Scene& SceneForNewObjects();

    // Moves a root object (or the root of a child) to the scene that survives loads.
    void DontDestroyOnLoad(GameObject* object);

    Event<Scene&, LoadSceneMode> sceneLoaded;
    Event<Scene&> sceneUnloaded;

    // Engine hooks.
    void ProcessPending();
    void UnloadEverything();
    template <class F> void ForEachScene(F&& f) const
    {
        for (const auto& s : loaded)
            f(*s);
        f(*persistent);
    }

private:
    struct Pending {
        int buildIndex = -1;
        LoadSceneMode mode = LoadSceneMode::Single;
        std::shared_ptr<AsyncOperation> operation;
        int framesLeft = 0;
        int framesTotal = 0;
        std::uint64_t unloadHandle = 0; // by handle: the scene may be gone by the time it runs
    };
    bool Validate(int buildIndex) const;
    void Perform(const Pending& request);
    void Unload(Scene* scene);
    Scene* FindLoaded(std::uint64_t handle) const;

    std::vector<SceneDefinition> buildList;
    std::vector<std::unique_ptr<Scene>> loaded;
    std::unique_ptr<Scene> persistent;
    Scene* activeScene = nullptr;
    Scene* building = nullptr;
    std::vector<Pending> pending;
    int asyncLoadFrames = 4;
};

} // namespace Platform
