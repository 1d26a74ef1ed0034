/*
 * Keeps the kinds of flying currency clouds and launches them. Start registers the authored kinds,
 * then one for each currency that asks for it; every kind gets an element pool and, with an engine
 * running, a holder object. SpawnCurrency finds a kind by the hash of its name, makes sure its
 * pool is still alive and starts an animation, which stays in the active list until
 * OnAnimationFinished removes it. Kinds and active clouds are shared by the whole process, so
 * OnDestroy of one component stops and clears them all.
 */
#include "economy/cloud/CurrencyCloud.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "economy/Currency.h"
#include "economy/CurrencyController.h"
#include "economy/CurrencyType.h"
#include "economy/cloud/CurrencyCloudAnimation.h"
#include "economy/cloud/CurrencyCloudSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/services/ObjectPool.h"
#include "platform/services/ObjectPoolService.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/RectTransform.h"

namespace Kestova {

using namespace Platform;

const CurrencyCloud::Timing CurrencyCloud::Timing::Default{0.6f, 0.8f, 0.1f, 0.5f, 0.2f, 0.0f};
const CurrencyCloud::Timing CurrencyCloud::Timing::Fast{0.15f, 0.25f, 0.03f, 0.28f, 0.1f, 90.0f};

namespace {

constexpr Vector2 IconElementSize{100.0f, 100.0f}; // UI units

struct Registry {
    std::unordered_map<std::int32_t, CurrencyCloud::Data> kinds; // nodes stay put while clouds run
    // Shared ownership here keeps an animation alive after SpawnCurrency has returned.
    std::vector<std::shared_ptr<CurrencyCloud::Animation>> activeClouds;
};

Registry& State()
{
    static Registry registry;
    return registry;
}

} // namespace

// ---- Data ----

void CurrencyCloud::Data::Init()
{
    // Init also runs again on a kind whose pool was lost, so the old holder has to go before a new
    // one is made.
    Destroy();
    poolName = "CurrencyCloud_" + name;
    GameObject* holder = nullptr;
    if (Engine* engine = Engine::Current()) {
        holder = GameObject::Create(poolName);
        if (holder) {
            // Parked elements sit inactive under it, out of every scene's way.
            holder->SetActive(false);
            engine->Scenes().DontDestroyOnLoad(holder);
        }
    }
    container = holder;
    Transform* home = holder ? &holder->transform() : nullptr;
    // The service owns the pool when there is one; otherwise the kind owns it through ownedPool.
    // Destroy and LivePool tell the two cases apart by whether ownedPool is set.
    if (ObjectPoolService::Instance()) {
        pool = ObjectPoolService::CreatePool(poolName, prefab, home);
    } else {
        ownedPool = std::make_shared<ObjectPool>(poolName, prefab, home);
        pool = ownedPool.get();
    }
}

void CurrencyCloud::Data::Destroy()
{
    // A service pool is destroyed only if its name still leads to this very pool. A replaced
    // service may hold a different pool under the same name, and that one is not ours to remove.
    if (ownedPool)
        ownedPool.reset();
    else if (pool && ObjectPoolService::GetPool(poolName) == pool)
        ObjectPoolService::DestroyPool(poolName);
    pool = nullptr;
    Object::Destroy(container.Get());
    container.Reset();
}

ObjectPool* CurrencyCloud::LivePool(Data& data)
{
    if (data.ownedPool)
        return data.ownedPool.get();
    // The stored pointer may dangle once its service is gone, so it is only compared with what the
    // service returns now, never followed.
    if (data.pool && ObjectPoolService::GetPool(data.poolName) != data.pool)
        data.pool = nullptr; // the service that held it is gone
    return data.pool;
}

// ---- Component ----

CurrencyCloud::CurrencyCloud() = default;
CurrencyCloud::~CurrencyCloud() = default;

void CurrencyCloud::Start()
{
    // Authored kinds go first, so if a currency has the same name, the authored kind stays and the
    // currency's is refused with an error.
    for (const Data& data : floatingCloudCases)
        RegisterCase(data);

    // Asking first avoids the not-initialised error that Currencies would log; a scene without a
    // wallet simply keeps its authored kinds.
    if (!CurrencyController::IsInitialized())
        return;
    const auto* currencies = CurrencyController::Currencies();
    if (!currencies)
        return;
    for (const auto& currency : *currencies) {
        if (!currency)
            continue;
        const Currency::FloatingCloudCase& cloudCase = currency->floatingCloud;
        if (!cloudCase.AddToCloud())
            continue;
        const std::string name = CurrencyTypeName(currency->Type());
        // A special prefab is used as it is; without one the element is described by the
        // currency's icon and a size of 100 by 100.
        CurrencyCloudSettings settings = cloudCase.SpecialPrefab()
                                             ? CurrencyCloudSettings(name, cloudCase.SpecialPrefab())
                                             : CurrencyCloudSettings(name, currency->Icon(), IconElementSize);
        settings.SetAudio(cloudCase.AppearAudioClip(), cloudCase.CollectAudioClip());
        RegisterCase(settings);
    }
}

void CurrencyCloud::OnDestroy()
{
    Registry& state = State();
    // A callback may spawn another cloud while the running ones stop; that one stops too.
    while (!state.activeClouds.empty()) {
        // The loop walks a local list, so a spawn or an OnAnimationFinished during Stop cannot
        // invalidate its iterators, and each animation stays alive until its Stop returns.
        const auto running = std::move(state.activeClouds);
        state.activeClouds.clear();
        for (const auto& animation : running)
            animation->Stop();
    }
    // Kinds go only after the clouds have stopped, because each animation was built on the Data of
    // its kind. Taking the map out first leaves the registry empty while the pools are torn down.
    auto kinds = std::move(state.kinds);
    state.kinds.clear();
    for (auto& entry : kinds)
        entry.second.Destroy();
}

// ---- Registry ----

std::int32_t CurrencyCloud::HashOf(std::string_view name)
{
    // FNV-1a, 32 bits.
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        // The cast keeps bytes above 127 from being sign-extended, so a name hashes the same
        // whether char is signed or not.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    // Hashes above 2147483647 come out negative: "a" gives 3826002220, which becomes -468965076.
    // Callers that keep a hash must keep it signed.
    return static_cast<std::int32_t>(hash);
}

void CurrencyCloud::RegisterCase(const CurrencyCloudSettings& settings)
{
    Data data;
    data.name = settings.Name();
    data.prefab = settings.Prefab();
    data.appearAudioClip = settings.AppearAudioClip();
    data.collectAudioClip = settings.CollectAudioClip();
    data.cloudRadius = settings.CloudRadius();
    RegisterCase(std::move(data));
}

void CurrencyCloud::RegisterCase(Data data)
{
    if (data.name.empty()) {
        Debug::LogError("[CurrencyCloud]: A cloud kind needs a name; it is not registered.");
        return;
    }
    auto& kinds = State().kinds;
    const std::int32_t key = HashOf(data.name);
    // Only the hash is compared, so two different names with equal hashes also count as a repeat.
    // The first registration stays in force.
    if (kinds.contains(key)) {
        Debug::LogError("Cloud " + data.name + " already registered!");
        return;
    }
    // A copy of authored data must not share a pool with its original.
    data.pool = nullptr;
    data.ownedPool.reset();
    data.container.Reset();
    // The pool is built before the move into the map. That is fine for an owned pool, since it
    // lives on the heap and the raw pointer to it stays valid.
    data.Init();
    kinds.emplace(key, std::move(data));
}

bool CurrencyCloud::IsRegistered(std::string_view key) { return State().kinds.contains(HashOf(key)); }

// ---- Spawning ----

void CurrencyCloud::SpawnCurrency(std::string_view key, RectTransform* rectTransform, RectTransform* targetTransform,
                                  int elementsAmount, std::string_view text, SimpleCallback onCurrencyHittedTarget)
{
    SpawnCurrency(HashOf(key), rectTransform, targetTransform, elementsAmount, text, Timing::Default,
                  std::move(onCurrencyHittedTarget));
}

void CurrencyCloud::SpawnCurrency(std::string_view key, RectTransform* rectTransform, RectTransform* targetTransform,
                                  int elementsAmount, std::string_view text, const Timing& timing,
                                  SimpleCallback onCurrencyHittedTarget)
{
    SpawnCurrency(HashOf(key), rectTransform, targetTransform, elementsAmount, text, timing,
                  std::move(onCurrencyHittedTarget));
}

void CurrencyCloud::SpawnCurrency(std::int32_t hash, RectTransform* rectTransform, RectTransform* targetTransform,
                                  int elementsAmount, std::string_view text, SimpleCallback onCurrencyHittedTarget)
{
    SpawnCurrency(hash, rectTransform, targetTransform, elementsAmount, text, Timing::Default,
                  std::move(onCurrencyHittedTarget));
}

void CurrencyCloud::SpawnCurrency(std::int32_t hash, RectTransform* rectTransform, RectTransform* targetTransform,
                                  int elementsAmount, std::string_view /*text: shown by no cloud*/,
                                  const Timing& timing, SimpleCallback onCurrencyHittedTarget)
{
    Registry& state = State();
    const auto found = state.kinds.find(hash);
    // Unlike a cloud that cannot fly, an unknown kind drops the callback, so a caller that credits
    // a reward there must have registered the kind first.
    if (found == state.kinds.end()) {
        Debug::LogError(fmt::format("Cloud with hash {0} isn't registered!", hash));
        return;
    }
    Data& data = found->second;

    // A cloud that cannot fly still hands the caller its moment to credit the reward.
    const char* cannotFly = nullptr;
    if (!rectTransform || !targetTransform)
        cannotFly = "has no spawn point or no target";
    else if (elementsAmount <= 0)
        cannotFly = "has no elements to fly";
    else if (!TweenService::Instance() || !Engine::Current())
        cannotFly = "cannot animate without a running engine and tween service";
    if (cannotFly) {
        Debug::LogWarning(fmt::format("[CurrencyCloud]: Cloud {} {}; its callback runs at once.", data.name, cannotFly));
        // The callback runs before SpawnCurrency returns, so callers must be ready for it during
        // the call.
        Animation::InvokeCallback(onCurrencyHittedTarget, data.name);
        return;
    }

    if (!LivePool(data))
        data.Init(); // the pool service was replaced since the kind was registered

    auto animation = std::make_shared<Animation>(data, timing, *rectTransform, *targetTransform, elementsAmount,
                                                 std::move(onCurrencyHittedTarget));
    // Listed before it plays, so that an animation finishing at once can already be found and
    // removed; the local pointer keeps it alive until PlayAnimation returns.
    state.activeClouds.push_back(animation);
    animation->PlayAnimation();
}

void CurrencyCloud::OnAnimationFinished(Animation* animation)
{
    auto& clouds = State().activeClouds;
    // Finding nothing is normal while OnDestroy is stopping clouds, because it has already emptied
    // the list. Erasing may drop the last reference to the animation.
    const auto it = std::find_if(clouds.begin(), clouds.end(), [animation](const auto& a) { return a.get() == animation; });
    if (it != clouds.end())
        clouds.erase(it);
}

std::size_t CurrencyCloud::ActiveCloudCount() { return State().activeClouds.size(); }

} // namespace Kestova
