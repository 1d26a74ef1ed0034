#pragma once
// A gem on the course: it goes to the wallet the moment it is taken, so a run that then crashes
// keeps it. Turns and bobs with the other pickups while its chunk is active.
#include <cstdint>

#include "game/core/IChunkActivatable.h"
#include "game/world/Pickup.h"
#include "platform/math/MathTypes.h"

namespace Platform {
class Transform;
}

namespace Kestova {

class GemPickup : public Pickup, public IChunkActivatable {
public:
    static constexpr const char* GemSound = "powerup_pickup";

    // Authored settings.
    int32_t amount = 1;
    Platform::Transform* model = nullptr;

    bool ChunkActive() const { return chunkActive; }

    void Awake() override;
    void OnChunkActivated() override;
    void OnChunkDeactivated() override;

protected:
    void OnCollected(ICoursePlayer& player) override;
    Platform::Transform* IdleModel() const override { return model; }

private:
    bool chunkActive = false;
};

} // namespace Kestova
