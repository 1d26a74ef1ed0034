/*
 * Answers which surface a terrain layer or physics material stands for, and which track look or
 * sound a surface has. An unknown key falls back to Normal, whereas a surface without an entry
 * yields nullptr.
 */
#include "game/world/SurfaceDatabase.h"

namespace Kestova {

SurfaceType SurfaceDatabase::GetSurfaceType(const Platform::TerrainLayer* layer) const
{
    if (!layer) return SurfaceType::Normal;
    for (const TerrainLayerMapping& mapping : terrainLayerMappings)
        if (mapping.terrainLayer.get() == layer) return mapping.surfaceType;
    return SurfaceType::Normal;
}

SurfaceType SurfaceDatabase::GetSurfaceType(const Platform::PhysicsMaterial* material) const
{
    if (!material) return SurfaceType::Normal;
    for (const MaterialMapping& mapping : materialMappings)
        if (mapping.physicMaterial.get() == material) return mapping.surfaceType;
    return SurfaceType::Normal;
}

// The result points into surfaceTracks, so it must not be kept across a change to that list.
const SurfaceTrack* SurfaceDatabase::GetTrack(SurfaceType type) const
{
    for (const SurfaceTrack& track : surfaceTracks)
        if (track.surfaceType == type) return &track;
    return nullptr;
}

const std::string* SurfaceDatabase::GetLoopClip(SurfaceType type) const
{
    for (const SurfaceAudio& audio : surfaceAudioClips)
        if (audio.surfaceType == type) return &audio.loopClip;
    return nullptr;
}

// Tells a layer mapped to Normal from one with no entry, which GetSurfaceType answers alike.
bool SurfaceDatabase::HasMapping(const Platform::TerrainLayer* layer) const
{
    if (!layer) return false;
    for (const TerrainLayerMapping& mapping : terrainLayerMappings)
        if (mapping.terrainLayer.get() == layer) return true;
    return false;
}

} // namespace Kestova
