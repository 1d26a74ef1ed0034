#pragma once
// The fly-to-counter effect: a burst of currency icons spreads out of a spawn point, hangs for a
// moment and flies into a balance counter, which pulses as each icon arrives. Kinds of cloud
// (one per currency and any authored on the scene) are registered by name; the caller credits
// its reward in the callback that fires when the first icon arrives.
//
// The registry is process-wide and lives from the component's start to its destruction. Each kind
// pools its elements ("CurrencyCloud_" + name) in the object-pool service when there is one, else
// in a pool of its own; either way under a hidden container that survives scene loads.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Prefab.h"

namespace Platform {
class GameObject;
class ObjectPool;
class RectTransform;
} // namespace Platform

namespace Kestova {

class CurrencyCloudSettings;

class CurrencyCloud : public Platform::Behaviour {
public:
    struct Timing {
        float MinSpreadTime = 0.6f; // s
        float MaxSpreadTime = 0.8f; // s
        float HoldTime = 0.1f;      // s
        float FlightTime = 0.5f;    // s
        float FadeInTime = 0.2f;    // s
        float CloudRadius = 0.0f;   // UI units; 0: the kind's radius

        static const Timing Default;
        static const Timing Fast;
    };

    // One registered kind of cloud.
    struct Data {
        std::string name;
        Platform::Prefab prefab;
        std::string appearAudioClip;  // may be empty
        std::string collectAudioClip; // may be empty
        float cloudRadius = 200.0f;   // UI units
        Platform::ObjectPool* pool = nullptr;

        // Makes the pool and its container; a second Init replaces them.
        void Init();
        void Destroy();

    private:
        friend class CurrencyCloud;
        std::string poolName;
        std::shared_ptr<Platform::ObjectPool> ownedPool; // without the pool service
        Platform::Ref<Platform::GameObject> container;
    };

    class Animation;

    // Authored kinds, registered when the component starts.
    std::vector<Data> floatingCloudCases;

    CurrencyCloud();
    ~CurrencyCloud() override;

    void Start() override;
    void OnDestroy() override;

    // The 32-bit key of a kind's name (stable across runs and machines).
    static std::int32_t HashOf(std::string_view name);

    static void RegisterCase(const CurrencyCloudSettings& settings);
    static void RegisterCase(Data data);
    static bool IsRegistered(std::string_view key);

    static void SpawnCurrency(std::string_view key, Platform::RectTransform* rectTransform,
                              Platform::RectTransform* targetTransform, int elementsAmount, std::string_view text,
                              Platform::SimpleCallback onCurrencyHittedTarget = {});
    static void SpawnCurrency(std::string_view key, Platform::RectTransform* rectTransform,
                              Platform::RectTransform* targetTransform, int elementsAmount, std::string_view text,
                              const Timing& timing, Platform::SimpleCallback onCurrencyHittedTarget = {});
    static void SpawnCurrency(std::int32_t hash, Platform::RectTransform* rectTransform,
                              Platform::RectTransform* targetTransform, int elementsAmount, std::string_view text,
                              Platform::SimpleCallback onCurrencyHittedTarget = {});
    static void SpawnCurrency(std::int32_t hash, Platform::RectTransform* rectTransform,
                              Platform::RectTransform* targetTransform, int elementsAmount, std::string_view text,
                              const Timing& timing, Platform::SimpleCallback onCurrencyHittedTarget = {});

    static void OnAnimationFinished(Animation* animation);

    // Running clouds (tests and the developer panel).
    static std::size_t ActiveCloudCount();

private:
    // The kind's pool if it is still alive (the pool service may have been replaced).
    static Platform::ObjectPool* LivePool(Data& data);
};

} // namespace Kestova
