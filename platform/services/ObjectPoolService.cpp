/*
 * Registers object pools by name for the whole process. The static calls go to the most recently
 * constructed service and return null or do nothing without one. Pools sit in creation order
 * behind unique pointers, so an ObjectPool keeps its address when the list grows or another pool
 * is removed.
 */
#include "platform/services/ObjectPoolService.h"

#include "platform/log/Log.h"

namespace Platform {

namespace {
ObjectPoolService* instance = nullptr;
}

ObjectPoolService::ObjectPoolService()
{
    if (instance)
        Debug::LogWarning("A second ObjectPoolService was made; the newer one takes over.");
    instance = this;
}

ObjectPoolService::~ObjectPoolService()
{
    // Only the current service clears the pointer, so an older one can be destroyed without
    // cutting off its successor.
    if (instance == this)
        instance = nullptr;
}

ObjectPoolService* ObjectPoolService::Instance() { return instance; }

ObjectPool* ObjectPoolService::Find(std::string_view name) const
{
    // The first match is the only one, because CreatePool looks a name up before adding it.
    for (const auto& pool : pools)
        if (pool->Name() == name)
            return pool.get();
    return nullptr;
}

ObjectPool* ObjectPoolService::CreatePool(std::string name, Prefab prefab, Transform* container)
{
    if (!instance)
        return nullptr;
    if (ObjectPool* existing = instance->Find(name)) {
        Debug::LogWarning("An object pool named '" + name + "' already exists; it is used as it is.");
        // The prefab and container passed in are ignored here, so a caller can get a pool built
        // from a different prefab.
        return existing;
    }
    instance->pools.push_back(std::make_unique<ObjectPool>(std::move(name), std::move(prefab), container));
    return instance->pools.back().get();
}

ObjectPool* ObjectPoolService::GetPool(std::string_view name)
{
    return instance ? instance->Find(name) : nullptr;
}

void ObjectPoolService::DestroyPool(std::string_view name)
{
    if (!instance)
        return;
    auto& pools = instance->pools;
    for (auto it = pools.begin(); it != pools.end(); ++it) {
        if ((*it)->Name() == name) {
            // Out of the list before its objects go, in case their callbacks look pools up.
            std::unique_ptr<ObjectPool> doomed = std::move(*it);
            pools.erase(it);
            // Leaving the scope destroys the pool, whose destructor clears its objects. The erase
            // has also invalidated the iterator, so the loop must not continue.
            return;
        }
    }
}

// The size is read again on every round, so pools appended during the walk get their turn too.
void ObjectPoolService::ReturnAllPools()
{
    if (!instance)
        return;
    // By index: deactivation callbacks may create pools.
    for (std::size_t i = 0; i < instance->pools.size(); ++i)
        instance->pools[i]->ReturnAll();
}

// The names are copies and stay usable after their pools are gone.
std::vector<std::string> ObjectPoolService::PoolNames() const
{
    std::vector<std::string> names;
    names.reserve(pools.size());
    for (const auto& pool : pools)
        names.push_back(pool->Name());
    return names;
}

} // namespace Platform
