#pragma once
// Hands the per-layer track look (tint, depth, rim) of the surface database to every terrain of
// its scene: slot j of the terrain shader's "_TrackTints" / "_TrackShapes" arrays belongs to the
// terrain's layer j. Runs each time it is enabled; disabling changes nothing.
#include <array>
#include <memory>

#include "game/core/ISceneSavingReceiver.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace Platform {
class Terrain;
} // namespace Platform

namespace Kestova {

class SurfaceDatabase;

// The override block of a terrain's splat material. The engine's Terrain has no such block yet,
// so it lives beside the terrain as a component of its own (added on first write).
class TerrainMaterialBlock : public Platform::Component {
public:
    // nullptr when the terrain's object carries none yet.
    static TerrainMaterialBlock* Find(const Platform::Terrain& terrain);
    static TerrainMaterialBlock& FindOrAdd(Platform::Terrain& terrain);

    void GetPropertyBlock(Platform::MaterialPropertyBlock& block) const { block = stored; }
    void SetPropertyBlock(const Platform::MaterialPropertyBlock& block) { stored = block; }
    const Platform::MaterialPropertyBlock& PropertyBlock() const { return stored; }

private:
    Platform::MaterialPropertyBlock stored;
};

class TerrainTrackLookBehavior : public Platform::Behaviour, public ISceneSavingReceiver {
public:
    static constexpr int SlotCount = 4; // layers the terrain shader handles
    static constexpr const char* TrackTintsProperty = "_TrackTints";
    static constexpr const char* TrackShapesProperty = "_TrackShapes";
    // Whether the project renders in linear colour space (tints are then converted from gamma).
    static inline bool linearColorSpace = true;

    std::shared_ptr<SurfaceDatabase> surfaceDatabase;

    TerrainTrackLookBehavior();
    ~TerrainTrackLookBehavior() override;

    void OnEnable() override;
    void Apply();
    // Authoring-time validation; nothing calls it while the game runs.
    void OnSceneSaving() override;

    const std::array<Platform::Vector4, SlotCount>& Tints() const { return tints; }
    const std::array<Platform::Vector4, SlotCount>& Shapes() const { return shapes; }
    // The colour the shader receives for an authored tint.
    static Platform::Vector4 ToShaderColor(Platform::Color tint);

private:
    std::array<Platform::Vector4, SlotCount> tints{};
    std::array<Platform::Vector4, SlotCount> shapes{};
    std::unique_ptr<Platform::MaterialPropertyBlock> propertyBlock; // made on first use
};

} // namespace Kestova
