#pragma once
// A terrain tile in the scene: its TerrainData placed with the corner at the object's position
// (the object's rotation and scale are not applied, as for every terrain). Setting the data adds
// a TerrainCollider on the same object when there is none and keeps it fed with the heights:
// every later change of the data's heights or size reaches the collider at once.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/world/TerrainData.h"

namespace Platform {

class TerrainCollider;

class Terrain final : public Component {
public:
    ~Terrain() override;

    const std::shared_ptr<TerrainData>& terrainData() const { return data; }
    // nullptr detaches the data and disables the collider.
    void SetTerrainData(std::shared_ptr<TerrainData> value);
    TerrainCollider* collider() const;

    // Height of the surface (m) under a world point, measured from the terrain's own base (its
    // position's y), like the engine's terrain; add GetPosition().y for a world height. Points off
    // the tile read the nearest edge. 0 without data.
    float SampleHeight(Vector3 worldPosition) const;
    // Unit surface normal under a world point; world up without data.
    Vector3 SampleNormal(Vector3 worldPosition) const;
    Vector3 GetPosition() const;

    // World position to the data's grids (see TerrainData): normalised (u, v), the alpha texel
    // containing the point and the nearest height sample; both cells clamp to the grid.
    Vector2 WorldToNormalized(Vector3 worldPosition) const;
    TerrainCell WorldToAlphamapTexel(Vector3 worldPosition) const;
    TerrainCell WorldToHeightmapSample(Vector3 worldPosition) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    void FeedCollider();

    std::shared_ptr<TerrainData> data;
    Event<>::Token subscription = 0;
    bool subscribed = false;
};

} // namespace Platform
