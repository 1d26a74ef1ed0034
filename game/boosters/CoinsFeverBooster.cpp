/*
 * Turns one activation into a batch of coin flights and credits the run when the batch is
 * finished. OnActivated prepares the pool, takes a batch slot and launches the coins; the stepper
 * on the container then calls Step each frame, which moves them and hands finished ones to
 * Complete. Flights refer to their batch by index, and the batch counts them down, so several
 * showers can overlap. Clearing the run drops flights and batches without credit, and Unload also
 * takes down the pool and container.
 */
#include "game/boosters/CoinsFeverBooster.h"

#include <algorithm>
#include <cmath>

#include "game/core/RunCoinsController.h"
#include "game/player/PlayerController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/services/ObjectPool.h"
#include "platform/services/ParticleService.h"
#include "platform/services/SoundService.h"

namespace Kestova {

using namespace Platform;

namespace {

// Steps the flights of one fever booster; lives on its coin container.
class FeverCoinsStepper : public Behaviour {
public:
    // Not owned; the booster clears it in its destructor and in Unload, after which Update does
    // nothing.
    CoinsFeverBooster* owner = nullptr;
    void Update() override
    {
        if (owner)
            owner->Step(Time::deltaTime());
    }
};

// How many overlapping showers the storage is reserved for, not a limit: with 10 coins each, 40
// flights fit before the list must grow.
constexpr int PreparedBatches = 4;

} // namespace

// Defined here with the destructor because the header only declares ObjectPool, and the owning
// pointer needs the complete type.
CoinsFeverBooster::CoinsFeverBooster() = default;

CoinsFeverBooster::~CoinsFeverBooster()
{
    // The container may outlive the asset (a test's database going first); it must not step it.
    if (GameObject* container = coinsContainer.Get())
        if (auto* stepper = container->GetComponent<FeverCoinsStepper>())
            stepper->owner = nullptr;
}

bool CoinsFeverBooster::EnsurePool()
{
    // Both must be there: the pooled coins live under the container, so if it has been destroyed
    // the pool is built again with a new one.
    if (coinPool && coinsContainer)
        return true;
    Engine* engine = Engine::Current();
    if (!engine || !coinPrefab)
        return false;
    coinPool.reset();
    GameObject* container = GameObject::Create(ContainerName);
    engine->Scenes().DontDestroyOnLoad(container);
    container->AddComponent<FeverCoinsStepper>()->owner = this;
    coinsContainer = container;
    coinPool = std::make_unique<ObjectPool>(PoolName, coinPrefab, &container->transform());
    const int count = std::max(flyingCoinsCount, 0);
    coinPool->Prewarm(count);
    flights.reserve(static_cast<std::size_t>(count) * PreparedBatches);
    batches.reserve(PreparedBatches);
    return true;
}

int CoinsFeverBooster::TakeBatch()
{
    // Reuses the first free slot. Slots are never removed while flights run, so the index a flight
    // holds stays valid even when the list grows and moves in memory.
    for (std::size_t i = 0; i < batches.size(); ++i)
        if (!batches[i].inUse)
            return static_cast<int>(i);
    batches.emplace_back();
    return static_cast<int>(batches.size()) - 1;
}

void CoinsFeverBooster::OnActivated(PlayerController& character)
{
    if (flyingCoinsCount <= 0) {
        // Nothing flies, so nothing can land: the amount joins at once.
        RunCoinsController::Add(coinsAmount);
        return;
    }
    if (!EnsurePool())
        return;
    const Vector3 origin = character.transform().position();
    const int batch = TakeBatch();
    batches[batch] = {flyingCoinsCount, 0, coinsAmount, false, true};

    SoundService::PlaySound(AppearSound, 1.0f);
    ParticleService::Play(BurstParticle, origin, BurstParticleScale);

    int launched = 0;
    for (int i = 0; i < flyingCoinsCount; ++i) {
        GameObject* coin = coinPool->Get();
        if (!coin)
            break;
        coin->transform().SetPosition(origin);
        // A coin is returned to the pool by switching it off, so it is switched on here to count
        // as taken.
        coin->SetActive(true);
        const float angle = Random::Range(0.0f, 360.0f) * Mathf::Deg2Rad;
        const Vector3 direction{std::sin(angle), 0.0f, std::cos(angle)}; // forward turned about up
        FeverCoinFlight flight;
        flight.batch = batch;
        flight.coinObject = coin;
        // The target is followed as it moves, while the origin stays where the shower began.
        flight.target = &character.transform();
        flight.origin = origin;
        // With a scatter radius of 2.5 the coin is thrown 1.25 to 2.5 m sideways and 0.5 to 1.5 m
        // up.
        flight.burstOffset = direction * Random::Range(0.5f * scatterRadius, scatterRadius) +
                             Vector3(0.0f, Random::Range(0.5f, 1.5f), 0.0f);
        flight.pullPower = pullPower;
        flight.duration = flightDuration * Random::Range(0.85f, 1.15f);
        flights.push_back(flight);
        ++launched;
    }
    // Coins the pool could not give never fly; the batch waits only for those that do.
    batches[batch].remaining = launched;
    // With no flight launched Complete never runs for this batch, so the slot is freed and the
    // amount credited here.
    if (launched == 0) {
        batches[batch].inUse = false;
        RunCoinsController::Add(coinsAmount);
    }
}

// Adds a fast, slowing burst outwards to a late, quickening pull to the target. At t = 0.5 with
// power 2.5 the burst is 0.875 done and the pull about 0.18; at t = 1 the pull is 1, so the coin
// is exactly on the target.
Vector3 CoinsFeverBooster::FlightPosition(const FeverCoinFlight& flight, Vector3 target, float t)
{
    const float pull = Mathf::Clamp01(std::pow(t, flight.pullPower));
    const float burst = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    const Vector3 p = flight.origin + flight.burstOffset * burst;
    return p + (target - p) * pull;
}

void CoinsFeverBooster::Step(float deltaTime)
{
    if (flights.empty())
        return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < flights.size(); ++i) {
        FeverCoinFlight& flight = flights[i];
        flight.elapsed += deltaTime;
        // A duration of 0 or less finishes the flight on its first step instead of dividing by it.
        const float t = flight.duration > 0.0f ? Mathf::Clamp01(flight.elapsed / flight.duration) : 1.0f;
        Transform* target = flight.target.Get();
        // When the target is gone the coin stays where it is, but its time runs on so that
        // Complete still counts it.
        if (target)
            if (GameObject* coin = flight.coinObject.Get())
                coin->transform().SetPosition(FlightPosition(flight, target->position(), t));
        if (t >= 1.0f) {
            Complete(flight);
            continue;
        }
        // Flights still running slide down over the finished ones, keeping their order without a
        // second list.
        if (kept != i)
            flights[kept] = flight;
        ++kept;
    }
    flights.resize(kept);
}

void CoinsFeverBooster::Complete(FeverCoinFlight& flight)
{
    if (GameObject* coin = flight.coinObject.Get())
        coin->SetActive(false); // back to the pool
    if (flight.batch < 0 || flight.batch >= static_cast<int>(batches.size()))
        return;
    FeverBatch& batch = batches[flight.batch];
    if (Transform* target = flight.target.Get()) {
        if (!batch.aborted) {
            const Vector3 at = target->position();
            // The pitch climbs with each arrival in the batch: 1.0 for the first coin, 1.05 for
            // the second, 1.45 for the tenth.
            SoundService::PlaySound(ArriveSound, 1.0f, 1.0f + ArriveSoundPitchStep * static_cast<float>(batch.arrived));
            ParticleService::Play(HitParticle, at, HitParticleScale);
            ++batch.arrived;
        }
    } else {
        // One coin that finds its target gone voids the whole batch: later coins land silently and
        // the amount is not credited.
        batch.aborted = true;
    }
    // Aborted batches count down too, or their slot would stay taken. With 10 coins worth 50, the
    // first nine add nothing and the tenth adds all 50.
    if (--batch.remaining <= 0) {
        if (!batch.aborted)
            RunCoinsController::Add(batch.amount);
        batch.inUse = false;
    }
}

void CoinsFeverBooster::OnRunCleared()
{
    for (FeverCoinFlight& flight : flights)
        if (GameObject* coin = flight.coinObject.Get())
            coin->SetActive(false);
    // The flights go before the slots are freed, so no old coin can count down a batch that a
    // later shower takes over.
    flights.clear();
    for (FeverBatch& batch : batches)
        batch.inUse = false;
}

void CoinsFeverBooster::Unload()
{
    OnRunCleared();
    if (coinPool) {
        coinPool->Clear();
        coinPool.reset();
    }
    if (GameObject* container = coinsContainer.Get()) {
        // Detached before the container is destroyed, so an update that still reaches the stepper
        // finds no owner.
        if (auto* stepper = container->GetComponent<FeverCoinsStepper>())
            stepper->owner = nullptr;
        Object::Destroy(container);
    }
    coinsContainer.Reset();
}

} // namespace Kestova
