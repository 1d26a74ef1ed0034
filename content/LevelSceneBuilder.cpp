#include "content/LevelSceneBuilder.h"

#include <algorithm>
#include <limits>

#include "content/CourseFile.h"
#include "game/flow/FinishPoint.h"
#include "game/flow/LevelSceneController.h"
#include "game/flow/StartPoint.h"
#include "game/world/AcceleratorPlatform.h"
#include "game/world/BoostRamp.h"
#include "game/world/CoinPickup.h"
#include "game/world/GemPickup.h"
#include "game/world/Ring.h"
#include "game/world/SolidBreakableBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/world/Terrain.h"
#include "platform/world/TerrainData.h"

namespace Kestova {

using namespace Platform;

namespace {

constexpr float HeightMargin = 1.0f; // m of terrain height kept below the lowest and above the highest sample

Quaternion Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), Vector3{0.0f, 1.0f, 0.0f}); }

Terrain* BuildTerrain(const CourseFile& course)
{
    GameObject* object = GameObject::Create("Terrain");
    object->SetLayer(0);
    const int res = course.heightmapResolution;
    std::vector<float> world(static_cast<std::size_t>(res) * res);
    float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
    for (int z = 0; z < res; ++z) {
        const float wz = course.length * static_cast<float>(z) / static_cast<float>(res - 1);
        for (int x = 0; x < res; ++x) {
            const float wx = course.width * (static_cast<float>(x) / static_cast<float>(res - 1) - 0.5f);
            const float h = course.GroundHeight(wx, wz);
            world[static_cast<std::size_t>(z) * res + x] = h;
            low = std::min(low, h);
            high = std::max(high, h);
        }
    }
    const float base = low - HeightMargin;
    const float sizeY = high + HeightMargin - base;
    for (float& h : world)
        h = (h - base) / sizeY;

    auto data = std::make_shared<TerrainData>(course.sceneName + " Terrain");
    data->SetHeightmapResolution(res);
    data->SetSize({course.width, sizeY, course.length});
    data->SetHeights(0, 0, res, res, world);

    const int alphaRes = course.alphamapResolution;
    const int layerCount = static_cast<int>(course.layers.size());
    data->SetAlphamapResolution(alphaRes);
    data->SetTerrainLayers(course.layers);
    std::vector<float> weights(static_cast<std::size_t>(alphaRes) * alphaRes * layerCount, 0.0f);
    for (int z = 0; z < alphaRes; ++z)
        for (int x = 0; x < alphaRes; ++x) {
            const float wx = course.width * ((static_cast<float>(x) + 0.5f) / static_cast<float>(alphaRes) - 0.5f);
            const float wz = course.length * (static_cast<float>(z) + 0.5f) / static_cast<float>(alphaRes);
            const std::size_t texel = static_cast<std::size_t>(z) * alphaRes + x;
            weights[texel * layerCount + course.LayerAt(wx, wz)] = 1.0f;
        }
    data->SetAlphamaps(0, 0, alphaRes, alphaRes, weights);

    object->transform().SetPosition({-course.width * 0.5f, base, 0.0f});
    auto* terrain = object->AddComponent<Terrain>();
    terrain->SetTerrainData(std::move(data));
    return terrain;
}

Vector3 OnGround(const Terrain& terrain, const CourseFile::Point& p)
{
    const Vector3 flat{p.x, 0.0f, p.z};
    return {p.x, terrain.GetPosition().y + terrain.SampleHeight(flat) + p.heightOffset, p.z};
}

template <class T> T* BuildPoint(const char* name, const Terrain& terrain, const CourseFile::Point& p)
{
    GameObject* object = GameObject::Create(name);
    object->transform().SetPosition(OnGround(terrain, p));
    object->transform().SetRotation(Yaw(p.yaw));
    return object->AddComponent<T>();
}

// The course-object settings a placement gives (the loader let through only those its prefab
// takes).
void ApplySettings(GameObject& object, const CourseFile::Placement& p)
{
    if (auto* pickup = object.GetComponent<Pickup>()) {
        if (p.id)
            pickup->uniqueId = *p.id;
        if (p.oneTime)
            pickup->disableAfterPickup = *p.oneTime;
    }
    if (auto* coin = object.GetComponent<CoinPickup>()) {
        if (p.amount)
            coin->amount = *p.amount;
        if (p.currency)
            coin->currencyType = static_cast<CurrencyType>(*p.currency);
    }
    if (auto* gem = object.GetComponent<GemPickup>(); gem && p.amount)
        gem->amount = *p.amount;
    if (p.boost) {
        if (auto* ring = object.GetComponent<Ring>())
            ring->speedBoost = *p.boost;
        if (auto* platform = object.GetComponent<AcceleratorPlatform>())
            platform->speedBoost = *p.boost;
        if (auto* ramp = object.GetComponent<BoostRamp>())
            ramp->acceleration = *p.boost;
    }
    if (auto* solid = object.GetComponent<SolidBreakableBehavior>(); solid && p.minBreakSpeed)
        solid->minBreakSpeed = *p.minBreakSpeed;
}

} // namespace

LevelSceneController* BuildLevelScene(Scene&, const CourseFile& course)
{
    Terrain* terrain = BuildTerrain(course);
    BuildPoint<StartPoint>("StartPoint", *terrain, course.start);
    BuildPoint<FinishPoint>("FinishPoint", *terrain, course.finish);

    GameObject* courseRoot = GameObject::Create("Course");
    GameObject* props = GameObject::Create(LevelSceneController::PropsRootName);
    for (const CourseFile::Placement& p : course.placements) {
        Vector3 position = OnGround(*terrain, p.point);
        if (p.absoluteHeight)
            position.y = p.y + p.point.heightOffset;
        GameObject* object = Instantiate(p.prefab, position, Yaw(p.point.yaw), &(p.prop ? props : courseRoot)->transform());
        if (!object)
            continue;
        if (p.hasScale)
            object->transform().SetLocalScale(p.scale);
        if (!p.name.empty())
            object->SetName(p.name);
        ApplySettings(*object, p);
    }

    GameObject* controllerObject = GameObject::Create("LevelSceneController");
    auto* controller = controllerObject->AddComponent<LevelSceneController>();
    controller->chunkSize = course.controller.chunkSize;
    controller->activeChunkRadius = course.controller.activeChunkRadius;
    controller->useSceneEnvironment = course.controller.useSceneEnvironment;
    controller->smallPropCullDistance = course.controller.smallPropCullDistance;
    controller->smallPropMaxExtent = course.controller.smallPropMaxExtent;
    // The bake the authoring tools run when a level scene is saved.
    controller->OnSceneSaving();
    return controller;
}

} // namespace Kestova
