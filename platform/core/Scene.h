/*
 * Describes one scene and owns its root objects; the friend classes add and remove roots, while
 * other code can only read.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class GameObject;

class Scene {
public:
    Scene(std::string sceneName, int index);
    ~Scene();
    // Objects point back to their scene with a raw pointer, so a scene must not be copied.
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const { return name; }
    int GetBuildIndex() const { return buildIndex; } // -1 for scenes outside the build list
    std::uint64_t GetHandle() const { return handle; }  // unique for the life of the process
    bool IsLoaded() const { return loaded; }
    std::vector<GameObject*> GetRootGameObjects() const;
    // Counts the raw list, including destroyed roots that GetRootGameObjects leaves out.
    int rootCount() const { return static_cast<int>(roots.size()); }

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    void AddRoot(std::shared_ptr<GameObject> object);
    std::shared_ptr<GameObject> RemoveRoot(GameObject* object);
    void DestroyAllNow();

    std::string name;
    int buildIndex;
    std::uint64_t handle;
    // Set by SceneManager after the builder has run, and cleared once the objects are destroyed.
    bool loaded = false;
    std::vector<std::shared_ptr<GameObject>> roots;
};

} // namespace Platform
