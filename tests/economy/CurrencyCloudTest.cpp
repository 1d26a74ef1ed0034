/*
 * Flies currency icons from a spawn point to a counter and checks what the player and the caller
 * get: scatter, arrival, sounds, the counter's pulse and one callback per cloud. The fixture lays
 * out a small screen on top of the economy world, and StartClouds then creates the component,
 * whose Start registers the kinds. Currency settings must therefore be changed before StartClouds.
 * While a cloud flies, its elements hang under a "Fake Target" child of the screen, which is how
 * the helpers find them; afterwards they return to the kind's pool.
 */
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "EconomyFixture.h"
#include "economy/cloud/CurrencyCloud.h"
#include "economy/cloud/CurrencyCloudSettings.h"
#include "economy/cloud/ICurrencyCloudFlyable.h"
#include "platform/core/Find.h"
#include "platform/math/Random.h"
#include "platform/services/ObjectPool.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace Kestova;
using namespace Platform;
using EconomyTest::EconomyWorld;

namespace {

// An element that draws itself: records what the cloud asks of it.
struct SparkleElement : Behaviour, ICurrencyCloudFlyable {
    std::string icon;
    // Every value is kept in order, so a test can check both where the fade began and where it
    // ended.
    std::vector<float> alphas;
    int flightsStarted = 0;
    int flightsEnded = 0;
    void SetIcon(const Sprite& sprite) override { icon = sprite.name; }
    void SetAlpha(float alpha) override { alphas.push_back(alpha); }
    void OnFlightStart() override { ++flightsStarted; }
    void OnFlightEnd() override { ++flightsEnded; }
};

Prefab SparklePrefab()
{
    return Prefab{"Sparkle", [](GameObject& root) {
                      // Corner anchors: where it lands must not depend on them.
                      RectTransform::GetOrAdd(root).SetAnchors(Vector2(0.0f), Vector2(0.0f));
                      root.AddComponent<SparkleElement>();
                  }};
}

struct CurrencyCloudTest : EconomyWorld {
    RectTransform* screen = nullptr;
    RectTransform* spawnPoint = nullptr;
    RectTransform* counter = nullptr;
    CurrencyCloud* clouds = nullptr;
    // Callbacks count here: a cloud still flying at teardown calls back after the test body.
    int hits = 0;
    // Counts a second cloud's callback apart from the first, so a callback credited to the wrong
    // cloud shows up.
    int otherHits = 0;
    // Negative means no hit yet. The time is absolute, so a test subtracts the moment of spawning.
    double hitAt = -1.0; // unscaled s
    bool arrivingAtCounter = false;

    void SetUp() override
    {
        EconomyWorld::SetUp();
        // Each test starts from the same seed, so its random draws do not depend on which tests
        // ran before it.
        Random::InitState(Random::DefaultSeed);
        // This is a reference into the database record, so the edits reach the component when its
        // Start reads the currencies.
        Currency::FloatingCloudCase& coins = database->currencies[0]->floatingCloud;
        coins.addToCloud = true;
        coins.appearAudioClip = "coins_appear";
        coins.collectAudioClip = "coin_collect";

        screen = RectTransform::Create("Screen", static_cast<Transform*>(nullptr));
        screen->SetSizeDelta({1080.0f, 1920.0f});
        spawnPoint = RectTransform::Create("Spawn", screen);
        // The counter lies 500 across and 1100 up from here, about 1208 units away. That is far
        // beyond the 200-unit scatter, so a scattered element cannot pass for one that has
        // arrived.
        spawnPoint->SetAnchoredPosition({-200.0f, -300.0f});
        counter = RectTransform::Create("Counter", screen);
        counter->SetAnchoredPosition({300.0f, 800.0f});
    }

    // Creates the component and gives it one frame to start. The authored kinds are assigned
    // before that tick because Start is what registers them.
    void StartClouds(std::vector<CurrencyCloud::Data> authored = {})
    {
        clouds = GameObject::Create("Currency Cloud")->AddComponent<CurrencyCloud>();
        clouds->floatingCloudCases = std::move(authored);
        engine->Tick(0.02); // Start
    }

    // Gives null when no such pool exists, which the teardown test relies on.
    static ObjectPool* Pool(const std::string& kind) { return ObjectPoolService::GetPool("CurrencyCloud_" + kind); }

    // Each cloud in flight has one of these, so the size of the result is also the number of
    // clouds on the screen. Only direct children of the screen are searched.
    std::vector<GameObject*> FakeTargets() const
    {
        std::vector<GameObject*> found;
        for (int i = 0; i < screen->transform().childCount(); ++i)
            if (GameObject& child = screen->transform().GetChild(i)->gameObject(); child.GetName() == "Fake Target")
                found.push_back(&child);
        return found;
    }

    // Gathers elements cloud by cloud in the screen's child order, so those of the cloud spawned
    // last come at the end. Elements back in their pool are not found, as they no longer hang
    // under a fake target.
    std::vector<GameObject*> FlyingElements() const
    {
        std::vector<GameObject*> found;
        for (GameObject* fake : FakeTargets())
            for (int i = 0; i < fake->transform().childCount(); ++i)
                found.push_back(&fake->transform().GetChild(i)->gameObject());
        return found;
    }

    // Counts the hit, and looks for the element that has just arrived: on the counter, shrunk.
    SimpleCallback RecordHit()
    {
        return [this] {
            ++hits;
            hitAt = engine->unscaledTime;
            // Canvas positions are compared because the counter and the elements have different
            // parents, so their anchored positions would not be comparable.
            const Vector2 goal = counter->canvasPosition();
            // One match is enough, and the flag stays set afterwards. It can only be set if the
            // callback runs while the arriving element is still under its fake target, within 0.01
            // units of the counter and at scale 0.3.
            for (GameObject* element : FlyingElements())
                arrivingAtCounter |=
                    glm::length(element->GetComponent<RectTransform>()->canvasPosition() - goal) < 0.01f &&
                    std::abs(element->transform().localScale().x - 0.3f) < 1e-4f;
        };
    }

    int Played(const std::string& clip) const
    {
        int n = 0;
        // The comparison adds 1 for a matching clip and 0 otherwise.
        for (const SoundRecord& r : sound->Played())
            n += r.clip == clip;
        return n;
    }
};

float Distance(Vector2 a, Vector2 b) { return glm::length(a - b); }

} // namespace

TEST_F(CurrencyCloudTest, RegistryKeysNamesAndRefusesDuplicatesAndUnknownKinds)
{
    // Both constants have their top bit set, so the signed 32-bit hash is negative. The casts keep
    // the bit pattern for the comparison.
    EXPECT_EQ(CurrencyCloud::HashOf(""), static_cast<std::int32_t>(0x811C9DC5u));
    EXPECT_EQ(CurrencyCloud::HashOf("a"), static_cast<std::int32_t>(0xE40C292Cu));
    StartClouds();
    ASSERT_TRUE(CurrencyCloud::IsRegistered("Coins"));

    // The second "Coins" has another icon and size, so the flight at the end of this test can show
    // which registration won.
    CurrencyCloud::RegisterCase(CurrencyCloudSettings("Coins", Sprite{"other_coin", {8.0f, 8.0f}}, {10.0f, 10.0f}));
    EXPECT_EQ(engineLog.Count(LogType::Error, "Cloud Coins already registered!"), 1);

    // An unknown kind, by name or by raw hash, is an error and never calls back. That differs from
    // the missing target below, where the callback does run.
    CurrencyCloud::SpawnCurrency("Hearts", spawnPoint, counter, 5, "", [this] { ++hits; });
    CurrencyCloud::SpawnCurrency(12345, spawnPoint, counter, 5, "", CurrencyCloud::Timing::Fast, [this] { ++hits; });
    EXPECT_TRUE(engineLog.Contains(LogType::Error,
                                   fmt::format("Cloud with hash {} isn't registered!", CurrencyCloud::HashOf("Hearts"))));
    EXPECT_TRUE(engineLog.Contains(LogType::Error, "Cloud with hash 12345 isn't registered!"));
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(CurrencyCloud::ActiveCloudCount(), 0u);

    // Without a target nothing can fly, but the caller still gets to credit its reward.
    CurrencyCloud::SpawnCurrency("Coins", spawnPoint, nullptr, 5, "", [this] { ++hits; });
    // No frame has passed since the call, so the callback ran inside SpawnCurrency itself.
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(CurrencyCloud::ActiveCloudCount(), 0u);

    // The first registration is the one that flies.
    CurrencyCloud::SpawnCurrency(CurrencyCloud::HashOf("Coins"), spawnPoint, counter, 1, "");
    // The element is already on the screen when SpawnCurrency returns, without a tick.
    ASSERT_EQ(FlyingElements().size(), 1u);
    EXPECT_EQ(FlyingElements()[0]->GetComponent<Image>()->sprite(), "icon_coin");
}

TEST_F(CurrencyCloudTest, StartRegistersAuthoredKindsThenTheCurrenciesThatJoinTheCloud)
{
    Currency::FloatingCloudCase& gems = database->currencies[1]->floatingCloud;
    gems.addToCloud = true;
    gems.specialPrefab = SparklePrefab();
    CurrencyCloud::Data stars;
    stars.name = "Stars";
    stars.prefab = SparklePrefab();
    // The same kind is passed twice on purpose: the repeat is reported once and adds no second
    // pool.
    StartClouds({stars, stars});

    EXPECT_EQ(engineLog.Count(LogType::Error, "Cloud Stars already registered!"), 1);
    EXPECT_TRUE(CurrencyCloud::IsRegistered("Stars"));
    EXPECT_TRUE(CurrencyCloud::IsRegistered("Coins"));
    EXPECT_TRUE(CurrencyCloud::IsRegistered("Gems"));
    // Pools appear in registration order: authored kinds first, then currencies in database order.
    EXPECT_EQ(ObjectPoolService::Instance()->PoolNames(),
              (std::vector<std::string>{"CurrencyCloud_Stars", "CurrencyCloud_Coins", "CurrencyCloud_Gems"}));

    // No special template: the icon at 100 x 100.
    CurrencyCloud::SpawnCurrency("Coins", spawnPoint, counter, 3, "");
    std::vector<GameObject*> coins = FlyingElements();
    ASSERT_EQ(coins.size(), 3u);
    for (GameObject* coin : coins) {
        EXPECT_EQ(coin->GetName(), "Coins");
        EXPECT_EQ(coin->GetComponent<Image>()->sprite(), "icon_coin");
        EXPECT_EQ(coin->GetComponent<RectTransform>()->sizeDelta(), Vector2(100.0f, 100.0f));
    }
    // The appear sound belongs to the cloud, not the element: three coins, one sound.
    EXPECT_EQ(Played("coins_appear"), 1);

    CurrencyCloud::SpawnCurrency("Gems", spawnPoint, counter, 2, "");
    EXPECT_EQ(Pool("Gems")->Count(), 2);
    // The three coins are still flying, so 3 + 2 = 5, and the last one found belongs to the newer
    // gem cloud.
    EXPECT_EQ(FlyingElements().size(), 5u);
    EXPECT_NE(FlyingElements().back()->GetComponent<SparkleElement>(), nullptr);
}

TEST_F(CurrencyCloudTest, ACloudSpreadsHoldsAndFliesIntoThePulsingCounter)
{
    StartClouds();
    const Vector2 origin = spawnPoint->canvasPosition();
    // Here now counts seconds since the spawn, while hitAt is absolute engine time. doneAt stays
    // negative until the first frame with no active cloud.
    double now = 0.0, doneAt = -1.0;
    CurrencyCloud::SpawnCurrency("Coins", spawnPoint, counter, 20, "", RecordHit());
    const double spawnedAt = engine->unscaledTime;
    EXPECT_EQ(CurrencyCloud::ActiveCloudCount(), 1u);
    EXPECT_EQ(FakeTargets().size(), 1u);

    float largestCounter = 1.0f;
    bool spreadChecked = false;
    // 1.6 s outlasts the slowest expected element at 1.4 s, so the pulses and the return to the
    // pool are covered too.
    while (now < 1.6) {
        engine->Tick(0.02);
        now += 0.02;
        largestCounter = std::max(largestCounter, counter->transform().localScale().x);
        if (doneAt < 0.0 && CurrencyCloud::ActiveCloudCount() == 0)
            doneAt = now;
        // Checked once, on the first frame past 0.3 s, well before the earliest arrival at about
        // 1.2 s.
        if (!spreadChecked && now > 0.3) {
            // Faded in and scattered within the kind's radius, none arrived yet.
            spreadChecked = true;
            const std::vector<GameObject*> flying = FlyingElements();
            ASSERT_EQ(flying.size(), 20u);
            float farthest = 0.0f;
            for (GameObject* element : flying) {
                EXPECT_FLOAT_EQ(element->GetComponent<Image>()->color().a, 1.0f);
                EXPECT_FALSE(element->GetComponent<Image>()->raycastTarget()); // taps pass through
                farthest = std::max(farthest, Distance(element->GetComponent<RectTransform>()->canvasPosition(), origin));
            }
            EXPECT_LE(farthest, 200.0f + 1e-3f);
            // The upper bound alone would also pass if the elements never left the spawn point;
            // this one proves that they scattered.
            EXPECT_GT(farthest, 50.0f);
        }
    }

    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(arrivingAtCounter);
    // spread 0.6..0.8 s + hold 0.1 s + flight 0.5 s, to the frame
    EXPECT_GE(hitAt - spawnedAt, 1.2 - 0.021);
    // The slowest element needs 0.8 + 0.1 + 0.5 = 1.4 s, and 0.061 allows three frames of 0.02 s
    // plus rounding. The fastest needs 0.6 + 0.1 + 0.5 = 1.2 s, with one frame of tolerance.
    EXPECT_LE(doneAt, 1.4 + 0.061);
    // The callback comes with the first arrival, while the cloud counts as active until its last
    // element is in.
    EXPECT_GT(doneAt, hitAt - spawnedAt);
    EXPECT_EQ(Played("coins_appear"), 1);
    // Unlike the appear sound, the collect sound plays for each arriving element.
    EXPECT_EQ(Played("coin_collect"), 20);
    EXPECT_GT(largestCounter, 1.1f);
    // Twenty arrivals close together must not stack their pulses: the scale peaks at no more than
    // 1.2 and ends at exactly its starting size.
    EXPECT_LE(largestCounter, 1.2f + 1e-4f);
    EXPECT_FLOAT_EQ(counter->transform().localScale().x, 1.0f);

    ObjectPool* pool = Pool("Coins");
    EXPECT_EQ(pool->Count(), 20);
    // Every element came back to the pool and none was destroyed, so the next cloud can reuse
    // them.
    EXPECT_EQ(pool->FreeCount(), 20);
    EXPECT_TRUE(FakeTargets().empty());
    EXPECT_EQ(engineLog.Count(LogType::Error), 0);
}

TEST_F(CurrencyCloudTest, CloudsRunOnUnscaledTime)
{
    StartClouds();
    // Scaled time now stands still, so the cloud can finish only if all its stages advance on
    // unscaled time.
    engine->timeScale = 0.0;
    CurrencyCloud::SpawnCurrency("Coins", spawnPoint, counter, 5, "", CurrencyCloud::Timing::Fast, [this] { ++hits; });
    Frames(10);
    // The fast preset's own radius.
    for (GameObject* element : FlyingElements())
        EXPECT_LE(Distance(element->GetComponent<RectTransform>()->canvasPosition(), spawnPoint->canvasPosition()),
                  90.0f + 1e-3f);
    // With the 10 frames above this makes 32, or 0.64 s at 0.02 s each, just over the 0.56 s and
    // three stage frames (0.62 s) that the slowest element needs.
    Frames(22); // 0.56 s of the slowest element, plus a frame per stage
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(CurrencyCloud::ActiveCloudCount(), 0u);
}

TEST_F(CurrencyCloudTest, TwoCloudsFlyIndependentlyAndReuseTheirElements)
{
    StartClouds();
    CurrencyCloud::SpawnCurrency("Coins", spawnPoint, counter, 5, "", CurrencyCloud::Timing::Fast, [this] { ++hits; });
    // The second cloud has to start while the first is still flying, or there would be nothing to
    // keep apart.
    Frames(2);
    CurrencyCloud::SpawnCurrency("Coins", spawnPoint, counter, 3, "", CurrencyCloud::Timing::Fast, [this] { ++otherHits; });
    EXPECT_EQ(CurrencyCloud::ActiveCloudCount(), 2u);
    EXPECT_EQ(FakeTargets().size(), 2u);
    Frames(35);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(otherHits, 1);
    EXPECT_EQ(Played("coin_collect"), 8); // one pulse per arriving element of either cloud
    EXPECT_EQ(CurrencyCloud::ActiveCloudCount(), 0u);
    // The first five elements were in use when the second cloud asked for three, so the pool grew
    // to 5 + 3 = 8.
    EXPECT_EQ(Pool("Coins")->Count(), 8);

    CurrencyCloud::SpawnCurrency("Coins", spawnPoint, counter, 8, "", CurrencyCloud::Timing::Fast);
    // All eight are idle by now, so a cloud of eight takes every one and the pool does not grow.
    EXPECT_EQ(Pool("Coins")->Count(), 8);
    EXPECT_EQ(Pool("Coins")->FreeCount(), 0);
}

TEST_F(CurrencyCloudTest, DestroyingTheComponentSettlesEveryCloudOnce)
{
    StartClouds();
    CurrencyCloud::SpawnCurrency("Coins", spawnPoint, counter, 20, "", [this] { ++hits; });
    // Stops on the first arrival, while the rest of the cloud is still in the air. The limit of
    // 100 frames turns a callback that never comes into a failed assertion instead of an endless
    // loop.
    for (int frame = 0; frame < 100 && hits == 0; ++frame)
        engine->Tick(0.02);
    ASSERT_EQ(hits, 1);
    CurrencyCloud::SpawnCurrency("Coins", spawnPoint, counter, 5, "", [this] { ++otherHits; });
    Frames(5);
    // Held by Ref because the teardown may destroy the elements, and a Ref can be tested for that
    // where a raw pointer could not.
    std::vector<Ref<GameObject>> elements;
    for (GameObject* element : FlyingElements())
        elements.emplace_back(element);
    // The second cloud accounts for only five, so more than five means the first one still has
    // elements flying.
    ASSERT_GT(elements.size(), 5u);

    Object::Destroy(&clouds->gameObject());
    engine->Tick(0.02);
    // The first cloud had already reported and must not do so again. The second had not, so the
    // teardown calls back for it and its reward is not lost.
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(otherHits, 1);
    EXPECT_EQ(CurrencyCloud::ActiveCloudCount(), 0u);
    EXPECT_FALSE(CurrencyCloud::IsRegistered("Coins"));
    EXPECT_EQ(Pool("Coins"), nullptr);
    EXPECT_TRUE(FakeTargets().empty());
    // Either outcome will do, destroyed or inactive, as long as nothing is left visible.
    for (const Ref<GameObject>& element : elements)
        EXPECT_TRUE(!element || !element->activeInHierarchy());

    Frames(15);
    EXPECT_EQ(tweens->ActiveCount(), 0); // the cloud's tweens were stopped, the pulses are over
    // Together with the 15 frames above this is 1.6 s at 0.02 s a frame, longer than a whole
    // default cloud, so any late callback would have been counted.
    Frames(65);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(otherHits, 1);
    EXPECT_FLOAT_EQ(counter->transform().localScale().x, 1.0f); // a pulse under way still settles
    EXPECT_EQ(engineLog.Count(LogType::Error), 0);

    // A new component registers everything again.
    StartClouds();
    EXPECT_TRUE(CurrencyCloud::IsRegistered("Coins"));
    // The registry outlives the component, so a kind left in it would be reported here as a
    // duplicate.
    EXPECT_EQ(engineLog.Count(LogType::Error), 0);
}

TEST_F(CurrencyCloudTest, FlyableElementsAreDrivenThroughTheirInterface)
{
    StartClouds();
    // A kind can also be registered from code once the component has started, not only through its
    // authored list.
    CurrencyCloud::RegisterCase(
        CurrencyCloudSettings("Stars", SparklePrefab(), Sprite{"star", {32.0f, 32.0f}}).SetAudio("", "star_collect"));
    CurrencyCloud::SpawnCurrency("Stars", spawnPoint, counter, 4, "", CurrencyCloud::Timing::Fast, RecordHit());
    Frames(35);
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(arrivingAtCounter);
    EXPECT_EQ(Played("star_collect"), 4);
    // Finished elements are parked, inactive, under an object named after the pool, so the records
    // they kept of the flight can still be read.
    GameObject* container = FindByPath("CurrencyCloud_Stars");
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->transform().childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        GameObject& element = container->transform().GetChild(i)->gameObject();
        EXPECT_EQ(element.GetName(), "Stars");
        EXPECT_FALSE(element.activeSelf());
        const auto* sparkle = element.GetComponent<SparkleElement>();
        EXPECT_EQ(sparkle->icon, "star");
        EXPECT_EQ(sparkle->flightsStarted, 1);
        EXPECT_EQ(sparkle->flightsEnded, 1);
        ASSERT_FALSE(sparkle->alphas.empty());
        // The element is told to be fully transparent before anything else, so it cannot flash at
        // full strength when it appears.
        EXPECT_EQ(sparkle->alphas.front(), 0.0f);
        EXPECT_FLOAT_EQ(sparkle->alphas.back(), 1.0f);
    }
}

TEST_F(CurrencyCloudTest, WithoutThePoolServiceEachKindOwnsItsPool)
{
    // The service has to go before StartClouds, because the pools are made when the kinds are
    // registered.
    pools.reset();
    StartClouds();
    CurrencyCloud::SpawnCurrency("Coins", spawnPoint, counter, 3, "", CurrencyCloud::Timing::Fast, [this] { ++hits; });
    EXPECT_EQ(FlyingElements().size(), 3u);
    Frames(35);
    EXPECT_EQ(hits, 1);
    GameObject* container = FindByPath("CurrencyCloud_Coins");
    ASSERT_NE(container, nullptr);
    // The fallback pool uses the same container name and takes its elements back after the flight.
    EXPECT_EQ(container->transform().childCount(), 3);
    EXPECT_EQ(engineLog.Count(LogType::Error), 0);
}
