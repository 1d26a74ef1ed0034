#pragma once
// A pool of objects made from one prefab under one container transform. An object is free while
// it is inactive: Get activates a free one, or instantiates a new one under the container when
// there is none, and Return (or simply deactivating the object) hands it back. Objects the pool
// made that were destroyed from outside are dropped quietly; one whose destruction is pending
// at the end of the frame is never handed out again.
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Prefab.h"

namespace Platform {

class GameObject;
class Transform;

class ObjectPool {
public:
    // container nullptr: the objects are roots of the scene that gets new objects.
    ObjectPool(std::string name, Prefab prefab, Transform* container = nullptr);
    // Destroys the objects the pool made.
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    const std::string& Name() const { return poolName; }
    const Prefab& GetPrefab() const { return prefab; }
    Transform* Container() const;

    // An active object of the pool, or nullptr (with an engine-log error) when none can be made:
    // no prefab, no running engine, or the container was destroyed.
    GameObject* Get();
    // Deactivates the object and puts it back under the container. Objects of other pools are
    // refused with a warning.
    void Return(GameObject* object);
    void ReturnAll();
    // Makes inactive objects until the pool holds `count`.
    void Prewarm(int count);
    // Destroys every object of the pool (at the end of the frame) and forgets them.
    void Clear();

    // Live objects the pool made, and how many of them are free.
    int Count() const;
    int FreeCount() const;
    bool Owns(const GameObject* object) const;

private:
    bool CanMake() const;
    GameObject* Make();
    void Park(GameObject& object);
    void DropDead();

    std::string poolName;
    Prefab prefab;
    Ref<Transform> container;
    bool hasContainer;
    std::vector<Ref<GameObject>> objects;
};

} // namespace Platform
