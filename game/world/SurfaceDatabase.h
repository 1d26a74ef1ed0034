#pragma once
// The authored map from physics materials and terrain layers to surface kinds, and each kind's
// track look and rolling sound. Keys are shared assets compared by identity; every lookup is a
// scan in list order where the first match wins.
#include <memory>
#include <string>
#include <vector>

#include "game/world/SurfaceType.h"
#include "platform/math/MathTypes.h"

namespace Platform {
struct PhysicsMaterial;
struct TerrainLayer;
} // namespace Platform

namespace Kestova {

struct MaterialMapping {
    std::shared_ptr<Platform::PhysicsMaterial> physicMaterial;
    SurfaceType surfaceType = SurfaceType::Normal;

    const std::shared_ptr<Platform::PhysicsMaterial>& PhysicMaterial() const { return physicMaterial; }
    SurfaceType GetSurfaceType() const { return surfaceType; }
};

struct TerrainLayerMapping {
    std::shared_ptr<Platform::TerrainLayer> terrainLayer;
    SurfaceType surfaceType = SurfaceType::Normal;

    const std::shared_ptr<Platform::TerrainLayer>& TerrainLayer() const { return terrainLayer; }
    SurfaceType GetSurfaceType() const { return surfaceType; }
};

struct SurfaceTrack {
    SurfaceType surfaceType = SurfaceType::Normal;
    Platform::Color tint{1.0f, 1.0f, 1.0f, 1.0f}; // track colour in the terrain shader (gamma space)
    float depth = 0.0f;                            // shader track depth
    float rim = 0.0f;                              // shader track rim

    SurfaceType GetSurfaceType() const { return surfaceType; }
    Platform::Color Tint() const { return tint; }
    float Depth() const { return depth; }
    float Rim() const { return rim; }
};

struct SurfaceAudio {
    SurfaceType surfaceType = SurfaceType::Normal;
    std::string loopClip; // sound name looped while rolling on the surface; empty = none

    SurfaceType GetSurfaceType() const { return surfaceType; }
    const std::string& LoopClip() const { return loopClip; }
};

class SurfaceDatabase {
public:
    std::vector<MaterialMapping> materialMappings;
    std::vector<TerrainLayerMapping> terrainLayerMappings;
    std::vector<SurfaceTrack> surfaceTracks;
    std::vector<SurfaceAudio> surfaceAudioClips;

    SurfaceType GetSurfaceType(const Platform::TerrainLayer* layer) const;
    SurfaceType GetSurfaceType(const Platform::PhysicsMaterial* material) const;
    SurfaceType GetSurfaceType(const std::shared_ptr<Platform::TerrainLayer>& layer) const { return GetSurfaceType(layer.get()); }
    SurfaceType GetSurfaceType(const std::shared_ptr<Platform::PhysicsMaterial>& material) const { return GetSurfaceType(material.get()); }
    // nullptr when the type has no entry.
    const SurfaceTrack* GetTrack(SurfaceType type) const;
    // nullptr when the type has no entry (an entry with an empty clip gives an empty string).
    const std::string* GetLoopClip(SurfaceType type) const;
    bool HasMapping(const Platform::TerrainLayer* layer) const;
    bool HasMapping(const std::shared_ptr<Platform::TerrainLayer>& layer) const { return HasMapping(layer.get()); }
};

} // namespace Kestova
