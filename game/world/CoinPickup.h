#pragma once
// A coin (or an amount of another currency) on the course. Repeatable coins join the run's
// counter and are paid with the run's reward; one-time coins and other currencies go to the
// wallet at once. It turns and bobs with every other pickup while its chunk is active, and when
// taken flattens, then flies up shrinking to nothing; the PickupMotionController steps both.
#include "economy/CurrencyType.h"
#include "game/core/IChunkActivatable.h"
#include "game/world/Pickup.h"
#include "platform/math/MathTypes.h"

namespace Platform {
class Transform;
}

namespace Kestova {

class CoinPickup : public Pickup, public IChunkActivatable {
public:
    static constexpr const char* CoinSound = "coin_pickup";

    // Authored settings.
    CurrencyType currencyType = CurrencyType::Coins;
    int32_t amount = 1;
    Platform::Transform* model = nullptr; // the spinning mesh
    Platform::Vector3 squashScale{1.3f, 0.65f, 1.3f};
    float squashDuration = 0.08f; // s
    float riseHeight = 1.5f;      // m
    float riseDuration = 0.3f;    // s

    bool ChunkActive() const { return chunkActive; }
    bool IsCollecting() const { return collectingVisual != nullptr; }

    void Awake() override;
    void OnDestroy() override;
    void OnChunkActivated() override;
    void OnChunkDeactivated() override;

protected:
    void OnCollected(ICoursePlayer& player) override;
    void SetVisualActive(Platform::GameObject& visual, bool active, bool animated) override;
    Platform::Transform* IdleModel() const override { return model; }

private:
    friend class PickupMotionController;
    void StepCollect(float t);
    void AdvanceCollect(float dt);
    void StopCollect();

    Platform::Vector3 modelBasePosition{0.0f};
    Platform::Vector3 modelBaseScale{1.0f};
    bool chunkActive = false;
    Platform::GameObject* collectingVisual = nullptr;
    float collectTime = -1.0f; // s into the collect animation, while collectingVisual is set
    int collectSlot = -1;      // in the PickupMotionController's collecting list
};

} // namespace Kestova
