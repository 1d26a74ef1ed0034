/*
 * Hands the track look of each painted layer to the terrain's material and reports layers that
 * cannot be served. On enable, Apply walks the scene's terrains and goes from layer to surface
 * kind to track entry for each slot, then writes the tints and shapes through the terrain's
 * TerrainMaterialBlock. OnSceneSaving walks the same terrains but only logs. Apply reuses the same
 * arrays and property block from one terrain to the next.
 */
#include "game/world/TerrainTrackLookBehavior.h"

#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "game/world/SurfaceDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/world/Terrain.h"

namespace Kestova {

namespace {

std::vector<Platform::Terrain*> TerrainsOfScene(const Platform::GameObject& owner)
{
    std::vector<Platform::Terrain*> result;
    const Platform::Scene* scene = owner.scene();
    // An owner without a scene gives an empty list, so the callers' loops do nothing.
    if (!scene) return result;
    for (Platform::GameObject* root : scene->GetRootGameObjects()) {
        if (!root) continue;
        for (Platform::Terrain* terrain : root->GetComponentsInChildren<Platform::Terrain>(true)) result.push_back(terrain);
    }
    return result;
}

float GammaToLinear(float c)
{
    // This is the sRGB decoding curve, linear near black and a power above: 0.5 becomes about
    // 0.214, while 0 and 1 keep their values.
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

} // namespace

TerrainMaterialBlock* TerrainMaterialBlock::Find(const Platform::Terrain& terrain)
{
    return terrain.gameObject().GetComponent<TerrainMaterialBlock>();
}

TerrainMaterialBlock& TerrainMaterialBlock::FindOrAdd(Platform::Terrain& terrain)
{
    // Looking first lets repeated Apply calls reuse one block per terrain and not pile up
    // components.
    if (TerrainMaterialBlock* block = Find(terrain)) return *block;
    return *terrain.gameObject().AddComponent<TerrainMaterialBlock>();
}

TerrainTrackLookBehavior::TerrainTrackLookBehavior() = default;
TerrainTrackLookBehavior::~TerrainTrackLookBehavior() = default;

void TerrainTrackLookBehavior::OnEnable() { Apply(); }

Platform::Vector4 TerrainTrackLookBehavior::ToShaderColor(Platform::Color tint)
{
    if (!linearColorSpace) return {tint.r, tint.g, tint.b, tint.a};
    // Alpha is not gamma-coded, so it passes through unchanged.
    return {GammaToLinear(tint.r), GammaToLinear(tint.g), GammaToLinear(tint.b), tint.a};
}

void TerrainTrackLookBehavior::Apply()
{
    if (!surfaceDatabase) return;
    if (!propertyBlock) propertyBlock = std::make_unique<Platform::MaterialPropertyBlock>();

    // Gives a terrain without data an empty list to read, so all its slots get the neutral look.
    static const std::vector<std::shared_ptr<Platform::TerrainLayer>> noLayers;
    for (Platform::Terrain* terrain : TerrainsOfScene(gameObject())) {
        const auto& data = terrain->terrainData();
        const auto& layers = data ? data->terrainLayers() : noLayers;
        for (int j = 0; j < SlotCount; ++j) {
            // Stays null for slots past the last layer and for kinds without a track entry. A null
            // or unmapped layer counts as Normal and takes Normal's track if there is one.
            const SurfaceTrack* track = nullptr;
            if (j < static_cast<int>(layers.size()))
                track = surfaceDatabase->GetTrack(surfaceDatabase->GetSurfaceType(layers[static_cast<std::size_t>(j)]));
            if (track) {
                tints[static_cast<std::size_t>(j)] = ToShaderColor(track->tint);
                shapes[static_cast<std::size_t>(j)] = {track->depth, track->rim, 0.0f, 0.0f};
            } else {
                // Neutral values have to be written too, or the slot would keep what the previous
                // terrain left in the shared arrays.
                tints[static_cast<std::size_t>(j)] = {1.0f, 1.0f, 1.0f, 1.0f};
                shapes[static_cast<std::size_t>(j)] = {0.0f, 0.0f, 0.0f, 0.0f};
            }
        }
        TerrainMaterialBlock& block = TerrainMaterialBlock::FindOrAdd(*terrain);
        // Takes in the terrain's present overrides first, so that writing back changes only the
        // two arrays.
        block.GetPropertyBlock(*propertyBlock);
        propertyBlock->SetVectorArray(TrackTintsProperty, tints);
        propertyBlock->SetVectorArray(TrackShapesProperty, shapes);
        block.SetPropertyBlock(*propertyBlock);
    }
}

void TerrainTrackLookBehavior::OnSceneSaving()
{
    // Apply returns silently without a database; here the absent link is logged, with the scene's
    // name if there is one.
    if (!surfaceDatabase) {
        const Platform::Scene* scene = gameObject().scene();
        Platform::Debug::LogError("[TerrainTrackLook]: no SurfaceDatabase linked in scene '" + (scene ? scene->GetName() : std::string()) +
                                  "'.");
        return;
    }
    for (Platform::Terrain* terrain : TerrainsOfScene(gameObject())) {
        const auto& data = terrain->terrainData();
        if (!data) continue;
        const std::string& terrainName = terrain->gameObject().GetName();
        const auto& layers = data->terrainLayers();
        if (static_cast<int>(layers.size()) > SlotCount)
            Platform::Debug::LogError(fmt::format("[TerrainTrackLook]: terrain '{0}' has {1} layers, Dazezar Adev draws {2} — split it "
                                                  "into tiles or remove layers.",
                                                  terrainName, layers.size(), SlotCount));
        for (const auto& layer : layers) {
            // HasMapping is asked because GetSurfaceType gives Normal for mapped and unmapped
            // layers alike. Null layers have no name to print and are skipped.
            if (!layer || surfaceDatabase->HasMapping(layer)) continue;
            Platform::Debug::LogWarning("[TerrainTrackLook]: layer '" + layer->name + "' on terrain '" + terrainName +
                                        "' has no surface in SurfaceDatabase — it counts as Normal.");
        }
    }
}

} // namespace Kestova
