/*
 * Links shared terrain data to a scene object and its collider. Replacing the data moves the
 * change subscription to the new data and pushes the heights into the collider; later shape
 * changes repeat that push through the same FeedCollider. The queries subtract the object's
 * position and leave the grid work to TerrainData, falling back to zero, or to an upward normal,
 * when there is no data.
 */
#include "platform/world/Terrain.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/TerrainCollider.h"

namespace Platform {

Terrain::~Terrain() { Unsubscribe(); }

void Terrain::Awake() { FeedCollider(); }

void Terrain::OnDestroy() { Unsubscribe(); }

// Runs from both OnDestroy and the destructor, so the flag makes a second call harmless. The data
// is shared and may outlive this component, and its event holds a callback that captures this.
void Terrain::Unsubscribe()
{
    if (subscribed && data)
        data->shapeChanged().Remove(subscription);
    subscribed = false;
}

void Terrain::SetTerrainData(std::shared_ptr<TerrainData> value)
{
    if (value == data)
        return;
    // Must come before data is replaced, because the token belongs to the old data's event.
    Unsubscribe();
    data = std::move(value);
    if (data) {
        subscription = data->shapeChanged().Add([this] { FeedCollider(); });
        subscribed = true;
    }
    FeedCollider();
}

TerrainCollider* Terrain::collider() const { return GetComponent<TerrainCollider>(); }

void Terrain::FeedCollider()
{
    // Before Awake the object may still be under construction; Awake feeds it then.
    if (!IsAwake() || IsDestroyed())
        return;
    TerrainCollider* terrainCollider = collider();
    if (!data) {
        if (terrainCollider)
            terrainCollider->SetEnabled(false);
        return;
    }
    HeightField field;
    field.resolutionX = field.resolutionZ = data->heightmapResolution();
    field.sizeX = data->size().x;
    field.sizeY = data->size().y;
    field.sizeZ = data->size().z;
    field.heights = data->heights();
    // A new collider waits quietly for its heights and joins the world when they arrive.
    if (!terrainCollider)
        terrainCollider = gameObject().AddComponent<TerrainCollider>();
    terrainCollider->SetHeightField(std::move(field));
    // Undoes the disabling done while there was no data, and overrides a disable made elsewhere.
    terrainCollider->SetEnabled(true);
}

Vector3 Terrain::GetPosition() const { return transform().position(); }

Vector2 Terrain::WorldToNormalized(Vector3 worldPosition) const
{
    // With the terrain at x = 100 and a width of 1000, world x = 350 gives u = 0.25. Points off
    // the tile fall outside 0..1.
    return data ? data->LocalToNormalized(worldPosition - GetPosition()) : Vector2(0.0f);
}

float Terrain::SampleHeight(Vector3 worldPosition) const
{
    if (!data)
        return 0.0f;
    const Vector2 uv = WorldToNormalized(worldPosition);
    return data->GetInterpolatedHeight(uv.x, uv.y);
}

Vector3 Terrain::SampleNormal(Vector3 worldPosition) const
{
    if (!data)
        return {0.0f, 1.0f, 0.0f};
    const Vector2 uv = WorldToNormalized(worldPosition);
    return data->GetInterpolatedNormal(uv.x, uv.y);
}

TerrainCell Terrain::WorldToAlphamapTexel(Vector3 worldPosition) const
{
    return data ? data->LocalToAlphamapTexel(worldPosition - GetPosition()) : TerrainCell{};
}

TerrainCell Terrain::WorldToHeightmapSample(Vector3 worldPosition) const
{
    return data ? data->LocalToHeightmapSample(worldPosition - GetPosition()) : TerrainCell{};
}

} // namespace Platform
