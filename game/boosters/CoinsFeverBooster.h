#pragma once
// A shower of coins: a handful of coins spray out around the player, are drawn back in to it and
// arrive together; when the last one lands the whole amount joins the run's coin counter in one
// step. None is credited when the player is gone before they land, or when the run they belong
// to is over.
//
// The coins come from a pool under one container that outlives scene loads, and their flights
// are stepped by one behaviour on that container from storage kept between showers, so a shower
// in flight allocates nothing per frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/boosters/InstantBooster.h"
#include "platform/core/Object.h"
#include "platform/core/Prefab.h"
#include "platform/math/MathTypes.h"

namespace Platform {
class GameObject;
class ObjectPool;
class Transform;
} // namespace Platform

namespace Kestova {

class CoinsFeverBooster : public InstantBooster {
public:
    static constexpr const char* AppearSound = "coin_appear";
    static constexpr const char* ArriveSound = "coin_pickup";
    static constexpr const char* BurstParticle = "Coins Fever Burst";
    static constexpr const char* HitParticle = "Coins Fever Hit";
    static constexpr float BurstParticleScale = 1.3f;
    static constexpr float HitParticleScale = 0.5f;
    static constexpr float ArriveSoundPitchStep = 0.05f;
    static constexpr const char* ContainerName = "[FEVER COINS]";
    static constexpr const char* PoolName = "FeverCoin";

    // Authored.
    Platform::Prefab coinPrefab;    // one flying coin
    std::int32_t coinsAmount = 50;  // credited when the last coin lands
    int flyingCoinsCount = 10;
    float scatterRadius = 2.5f;     // m
    float flightDuration = 0.8f;    // s, each coin within 0.85..1.15 of it
    float pullPower = 2.5f;

    struct FeverBatch {
        std::int32_t remaining = 0; // coins still in flight
        std::int32_t arrived = 0;
        std::int32_t amount = 0;
        bool aborted = false;
        bool inUse = false;
    };
    struct FeverCoinFlight {
        int batch = -1; // index into the batches
        Platform::Ref<Platform::GameObject> coinObject;
        Platform::Ref<Platform::Transform> target;
        Platform::Vector3 origin{0.0f};
        Platform::Vector3 burstOffset{0.0f};
        float pullPower = 2.5f;
        float duration = 0.8f; // s
        float elapsed = 0.0f;  // s
    };

    CoinsFeverBooster();
    ~CoinsFeverBooster() override;

    void OnActivated(PlayerController& character) override;
    void OnRunCleared() override;
    void Unload() override;

    // Advances every flight by `deltaTime` seconds of game time (the container's behaviour calls
    // it once per frame).
    void Step(float deltaTime);
    int CoinsInFlight() const { return static_cast<int>(flights.size()); }
    Platform::GameObject* Container() const { return coinsContainer.Get(); }
    Platform::ObjectPool* Pool() const { return coinPool.get(); }

private:
    bool EnsurePool();
    int TakeBatch();
    // The coin's place at t in 0..1 of its flight.
    static Platform::Vector3 FlightPosition(const FeverCoinFlight& flight, Platform::Vector3 target, float t);
    void Complete(FeverCoinFlight& flight);

    std::unique_ptr<Platform::ObjectPool> coinPool;
    Platform::Ref<Platform::GameObject> coinsContainer;
    std::vector<FeverBatch> batches;
    std::vector<FeverCoinFlight> flights;
};

} // namespace Kestova
