/*
 * Turns a parsed course into scene objects, in an order that matters. The course's ground function
 * is sampled into a terrain first, because start, finish and placed prefabs then take their ground
 * height from that terrain. Terrain, paint and grass share one frame: x is centred on 0 and z runs
 * from 0 to the course length. The controller comes last, since its bake works on the objects
 * already made.
 */
#include "content/LevelSceneBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "content/CourseFile.h"
#include "game/flow/FinishPoint.h"
#include "game/flow/LevelSceneController.h"
#include "game/flow/StartPoint.h"
#include "game/world/GrassBaker.h"
#include "game/world/GrassField.h"
#include "game/world/AcceleratorPlatform.h"
#include "game/world/BoostRamp.h"
#include "game/world/CoinPickup.h"
#include "game/world/GemPickup.h"
#include "game/world/Ring.h"
#include "game/world/SolidBreakableBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "game/world/SurfaceDatabase.h"
#include "game/world/TerrainTrackLookBehavior.h"
#include "platform/world/Terrain.h"
#include "platform/world/TerrainData.h"

namespace Kestova {

using namespace Platform;

namespace {

// Also keeps the height range at 2 m or more, so on a flat course the heights are not divided by
// zero.
constexpr float HeightMargin = 1.0f; // m of terrain height kept below the lowest and above the highest sample

Quaternion Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), Vector3{0.0f, 1.0f, 0.0f}); }

// Samples the heights in metres first and normalises them in a second pass, as the lowest and
// highest are known only once the whole grid is read. With samples from 3 to 11 m, base is 2 and
// sizeY is 10, so the lowest is stored as 0.1 and the highest as 0.9.
Terrain* BuildTerrain(const CourseFile& course)
{
    GameObject* object = GameObject::Create("Terrain");
    object->SetLayer(0);
    const int res = course.heightmapResolution;
    std::vector<float> world(static_cast<std::size_t>(res) * res);
    float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
    for (int z = 0; z < res; ++z) {
        // Height samples lie on the edges too, hence the division by res - 1: with res 5 and
        // length 100 the rows fall at 0, 25, 50, 75 and 100. The resolution must be at least 2.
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
            // Paint texels are sampled at their centres, unlike the heights: 4 texels over a width
            // of 80 give x = -30, -10, 10 and 30.
            const float wx = course.width * ((static_cast<float>(x) + 0.5f) / static_cast<float>(alphaRes) - 0.5f);
            const float wz = course.length * (static_cast<float>(z) + 0.5f) / static_cast<float>(alphaRes);
            const std::size_t texel = static_cast<std::size_t>(z) * alphaRes + x;
            // A texel's layer weights lie side by side, and just the chosen layer gets 1. LayerAt
            // must return an index from 0 to layerCount - 1 for the write to stay in its own
            // texel.
            weights[texel * layerCount + course.LayerAt(wx, wz)] = 1.0f;
        }
    data->SetAlphamaps(0, 0, alphaRes, alphaRes, weights);

    // Base puts back the metres taken off in normalising: a stored 0.1 with base 2 and sizeY 10
    // stands at 3 m again.
    object->transform().SetPosition({-course.width * 0.5f, base, 0.0f});
    auto* terrain = object->AddComponent<Terrain>();
    terrain->SetTerrainData(std::move(data));
    return terrain;
}

// The sampled height is relative to the terrain object, so the object's own height is added: base
// 2, sample 4.5 and offset 0.5 give y = 7.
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

// The meadows (the terrain's "Grass" paint) get a grass field, baked here from the level's name.
// A tuft of thin leaning blades, 0.6 m tall at scale 1, dark at the root and light at the tip.
// Each blade has both windings, since the window culls back faces.
std::shared_ptr<Mesh> GrassTuft(const char* name, int blades, float turn)
{
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    const Color root{0.16f, 0.34f, 0.10f, 1.0f}, tip{0.52f, 0.74f, 0.28f, 1.0f};
    for (int b = 0; b < blades; ++b) {
        const float yaw = turn + 2.39996f * static_cast<float>(b); // golden angle: no two blades line up
        // Keeps the height from 0.42 m to just under 0.6 m. With 7 blades, blade 1 gets 0.6 * (0.7
        // + 0.3 * 5 / 7), about 0.55 m.
        const float height = 0.6f * (0.7f + 0.3f * static_cast<float>((b * 5) % blades) / static_cast<float>(blades));
        const Vector3 out{std::sin(yaw), 0.0f, std::cos(yaw)};
        const Vector3 side{out.z, 0.0f, -out.x};
        const Vector3 base = out * 0.06f;
        const Vector3 top = base + out * (0.18f * height) + Vector3{0.0f, height, 0.0f};
        const int first = static_cast<int>(mesh->vertices.size());
        for (const Vector3& v : {base - side * 0.035f, base + side * 0.035f, top}) {
            mesh->vertices.push_back(v);
            // One normal, tilted outward and up, serves the whole blade, so both windings are
            // shaded alike.
            mesh->normals.push_back(glm::normalize(out + Vector3{0.0f, 0.6f, 0.0f}));
            mesh->uv.push_back({0.0f, v.y / height});
        }
        mesh->colors.insert(mesh->colors.end(), {root, root, tip});
        mesh->triangles.insert(mesh->triangles.end(), {first, first + 2, first + 1, first, first + 1, first + 2});
    }
    mesh->RecalculateBounds();
    return mesh;
}

void BuildGrass(const CourseFile& course)
{
    // Headless with nothing drawing (no device, CPU rasterisation off), the grass is seen by nobody:
    // its baked records (megabytes on a long meadow) are not made at all.
    if (!Graphics::Device() && !Graphics::CpuRasterization())
        return;
    // Stays -1 when no layer is named "Grass"; with several of that name the last one counts.
    int meadow = -1;
    for (std::size_t i = 0; i < course.layers.size(); ++i)
        if (course.layers[i] && course.layers[i]->name == "Grass")
            meadow = static_cast<int>(i);
    if (meadow < 0)
        return;
    GrassBakeSettings settings;
    settings.minX = -course.width * 0.5f;
    settings.maxX = course.width * 0.5f;
    settings.minZ = 0.0f;
    settings.maxZ = course.length;
    // Must match the number of tufts pushed into field->variants below.
    settings.variantCount = 2;
    settings.seed = GrassSeed(course.sceneName.c_str());
    // Paint and height come from the same LayerAt and GroundHeight that filled the terrain, so the
    // tufts follow the painted meadow and its ground.
    auto data = BakeGrass(settings, [&](float x, float z) { return course.LayerAt(x, z) == meadow; },
                          [&](float x, float z) { return course.GroundHeight(x, z); });
    if (data->ChunkCount() == 0)
        return;
    auto* field = GameObject::Create("Grass")->AddComponent<GrassField>();
    field->data = std::move(data);
    field->variants.push_back(GrassTuft("grass_tuft_a", 5, 0.0f));
    field->variants.push_back(GrassTuft("grass_tuft_b", 7, 0.9f));
    field->material = std::make_shared<Material>("Grass");
}

// The course-object settings a placement gives (the loader let through only those its prefab
// takes).
void ApplySettings(GameObject& object, const CourseFile::Placement& p)
{
    // These blocks are independent, not alternatives: an object gets the settings of each listed
    // component it has. An absent optional leaves the prefab's own value.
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
    // One course value serves three kinds of object; on a ramp it sets an acceleration, not a
    // speed boost.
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
    BuildGrass(course);
    BuildPoint<StartPoint>("StartPoint", *terrain, course.start);
    BuildPoint<FinishPoint>("FinishPoint", *terrain, course.finish);

    GameObject* courseRoot = GameObject::Create("Course");
    GameObject* props = GameObject::Create(LevelSceneController::PropsRootName);
    for (const CourseFile::Placement& p : course.placements) {
        Vector3 position = OnGround(*terrain, p.point);
        // An absolute placement ignores the ground: p.y 12 with offset 0.5 gives 12.5, whatever
        // the terrain height there.
        if (p.absoluteHeight)
            position.y = p.y + p.point.heightOffset;
        GameObject* object = Instantiate(p.prefab, position, Yaw(p.point.yaw), &(p.prop ? props : courseRoot)->transform());
        // A prefab that yields no object is skipped, and the rest of the course is still built.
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
    // Filled in before OnSceneSaving, so the bake runs with the course's values and not the
    // component's defaults.
    controller->chunkSize = course.controller.chunkSize;
    controller->activeChunkRadius = course.controller.activeChunkRadius;
    controller->useSceneEnvironment = course.controller.useSceneEnvironment;
    controller->smallPropCullDistance = course.controller.smallPropCullDistance;
    controller->smallPropMaxExtent = course.controller.smallPropMaxExtent;
    // The bake the authoring tools run when a level scene is saved.
    controller->OnSceneSaving();
    return controller;
}

void AddTerrainTrackLook(std::shared_ptr<SurfaceDatabase> surfaces)
{
    if (!surfaces)
        return;
    GameObject* object = GameObject::Create("TerrainTrackLook");
    object->AddComponent<TerrainTrackLookBehavior>()->surfaceDatabase = std::move(surfaces);
}

} // namespace Kestova
