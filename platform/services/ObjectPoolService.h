#pragma once
// The object-pool service: the process-wide registry of named pools. A pool is found by its
// name; the pointer stays valid until DestroyPool of that name or the end of the service.
//
// One instance per process, made by its start-up module; the static operations reach it and do
// nothing (neutral result) when there is none.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Prefab.h"
#include "platform/services/ObjectPool.h"

namespace Platform {

class Transform;

class ObjectPoolService {
public:
    ObjectPoolService();
    // Destroys every pool and the objects they made.
    ~ObjectPoolService();
    ObjectPoolService(const ObjectPoolService&) = delete;
    ObjectPoolService& operator=(const ObjectPoolService&) = delete;

    static ObjectPoolService* Instance();

    // A name already in use gives a warning and the existing pool, unchanged.
    static ObjectPool* CreatePool(std::string name, Prefab prefab, Transform* container = nullptr);
    static ObjectPool* GetPool(std::string_view name);
    // Destroys the pool's objects (at the end of the frame) and the pool.
    static void DestroyPool(std::string_view name);
    static void ReturnAllPools();

    // In order of creation.
    std::vector<std::string> PoolNames() const;

private:
    ObjectPool* Find(std::string_view name) const;
    std::vector<std::unique_ptr<ObjectPool>> pools;
};

} // namespace Platform
