/*
 * Splits registration in two passes that forward to functions defined elsewhere: the models need
 * only the registry, while the game objects come later because the car's template also takes its
 * loaded data.
 */
#include "content/prefabs/GamePrefabs.h"

#include "content/prefabs/PrefabRegistry.h"

namespace Kestova {

// Defined beside their builders.
void RegisterCarModelPrefabs(PrefabRegistry& registry);
void RegisterCarPrefab(PrefabRegistry& registry, std::shared_ptr<CarVehicleData> car);
void RegisterLauncherModelPrefabs(PrefabRegistry& registry);
void RegisterLauncherPrefabs(PrefabRegistry& registry);
void RegisterCourseModelPrefabs(PrefabRegistry& registry);
void RegisterCoursePrefabs(PrefabRegistry& registry);
void RegisterWorldPrefabs(PrefabRegistry& registry);

void RegisterModelPrefabs(PrefabRegistry& registry)
{
    RegisterCarModelPrefabs(registry);
    RegisterLauncherModelPrefabs(registry);
    RegisterCourseModelPrefabs(registry);
    RegisterWorldPrefabs(registry);
}

void RegisterGamePrefabs(PrefabRegistry& registry, std::shared_ptr<CarVehicleData> car)
{
    // The car's data is handed on here and not used again, so the shared pointer is moved; code
    // added below must not read it.
    RegisterCarPrefab(registry, std::move(car));
    RegisterLauncherPrefabs(registry);
    RegisterCoursePrefabs(registry);
}

} // namespace Kestova
