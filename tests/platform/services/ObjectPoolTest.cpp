/*
 * Tests a pool that hands out prefab instances under a container and takes them back by
 * deactivating them. Whether an object is free is read from its active state, so returning it and
 * switching it off come to the same. Destruction is deferred to the end of a frame, so the tests
 * tick the engine before they expect a destroyed object to be gone. The service on top keeps pools
 * by name.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/services/ObjectPool.h"
#include "platform/services/ObjectPoolService.h"

namespace Platform {
namespace {

// Counts instances built, across all pools in a test; SetUp sets it back to 0.
int made = 0;

// Sits on the prefab's root, so each new instance adds one to the count while a reused one adds
// nothing.
struct CoinTag : Component {
    void Awake() override { ++made; }
};

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override { made = 0; }

    // Members are initialised in this order, so the engine exists before the container is created.
    Engine engine;
    GameObject* containerObject = GameObject::Create("[FEVER COINS]");
    Transform* container = &containerObject->transform();
    Prefab coin{"Coin", [](GameObject& root) { root.AddComponent<CoinTag>(); }};
};

TEST_F(ObjectPoolTest, ReturnedObjectComesBackWithoutNewInstances)
{
    ObjectPool pool("FeverCoin", coin, container);
    GameObject* a = pool.Get();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform().parent(), container);

    pool.Return(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool.FreeCount(), 1);
    // The same pointer comes back, and made stays at 1.
    EXPECT_EQ(pool.Get(), a);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_EQ(made, 1);

    // In use, so the next Get makes another; deactivating one by hand also hands it back.
    GameObject* b = pool.Get();
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    // No call to Return: the pool finds the object inactive at the next Get and reuses it.
    b->SetActive(false);
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(made, 2);

    // A returned object goes back under the container wherever the game had moved it.
    GameObject* elsewhere = GameObject::Create("elsewhere");
    a->transform().SetParent(&elsewhere->transform());
    // Takes back both objects, although b is still in use and a sits under another parent.
    pool.ReturnAll();
    EXPECT_EQ(a->transform().parent(), container);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(pool.FreeCount(), 2);
}

TEST_F(ObjectPoolTest, ObjectsDestroyedFromOutsideAreSkipped)
{
    ObjectPool pool("FeverCoin", coin, container);
    GameObject* a = pool.Get();
    GameObject* inUse = pool.Get();
    pool.Return(a);
    // Turns false once the object is really gone, which a raw pointer could not tell.
    Ref<GameObject> aRef(a);
    Object::Destroy(a);

    // Its destruction is still pending, but it must not be handed out again.
    GameObject* b = pool.Get();
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    pool.Return(a); // quietly ignored
    // inUse and b; the destroyed one no longer counts, even before the frame ends.
    EXPECT_EQ(pool.Count(), 2);

    engine.Tick(1.0 / 60.0);
    EXPECT_FALSE(aRef);
    Object::Destroy(inUse);
    engine.Tick(1.0 / 60.0);
    // inUse died while it was handed out, so the pool drops it here and b is what remains.
    pool.ReturnAll();
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_EQ(pool.FreeCount(), 1);
    EXPECT_EQ(pool.Get(), b);
}

TEST_F(ObjectPoolTest, PrewarmAndClear)
{
    ObjectPool pool("FeverCoin", coin, container);
    pool.Prewarm(3);
    EXPECT_EQ(pool.Count(), 3);
    EXPECT_EQ(pool.FreeCount(), 3);
    EXPECT_EQ(container->childCount(), 3);
    // The number is a total to reach, not an amount to add: with 3 held, asking for 2 makes none.
    pool.Prewarm(2); // already holds more
    EXPECT_EQ(pool.Count(), 3);

    Ref<GameObject> one(pool.Get());
    // Also destroys the object still handed out. The count falls to 0 at once, while the objects
    // themselves go with the next Tick.
    pool.Clear();
    EXPECT_EQ(pool.Count(), 0);
    engine.Tick(1.0 / 60.0);
    EXPECT_FALSE(one);
    EXPECT_EQ(container->childCount(), 0);
}

TEST_F(ObjectPoolTest, MisuseIsReportedAndSkipped)
{
    LogCapture log;
    ObjectPool pool("FeverCoin", coin, container);
    GameObject* stranger = GameObject::Create("stranger");
    pool.Return(stranger);
    // A refused object is left as it was, still active.
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_TRUE(log.Contains(LogType::Warning, "Object pool 'FeverCoin': 'stranger' was not made by it; not returned."));

    ObjectPool empty("Nothing", Prefab{}, container);
    EXPECT_EQ(empty.Get(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Object pool 'Nothing' has no prefab; nothing to get."));

    // The pool does not own its container; once that is gone, Get logs an error and returns null.
    Object::Destroy(containerObject);
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(pool.Get(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Object pool 'FeverCoin' has lost its container; nothing to get."));
}

TEST_F(ObjectPoolTest, ServiceFindsPoolsByName)
{
    ObjectPoolService pools;
    ObjectPool* fever = ObjectPoolService::CreatePool("FeverCoin", coin, container);
    ASSERT_NE(fever, nullptr);
    EXPECT_EQ(ObjectPoolService::GetPool("FeverCoin"), fever);
    EXPECT_EQ(ObjectPoolService::GetPool("CurrencyCloud_Coins"), nullptr);

    LogCapture log;
    // The second call returns the existing pool and disregards its own arguments, here a prefab
    // that could build nothing.
    EXPECT_EQ(ObjectPoolService::CreatePool("FeverCoin", Prefab{}), fever);
    EXPECT_TRUE(log.Contains(LogType::Warning, "An object pool named 'FeverCoin' already exists; it is used as it is."));
    ObjectPoolService::CreatePool("CurrencyCloud_Coins", coin);
    // Names come in order of creation, not sorted.
    EXPECT_EQ(pools.PoolNames(), (std::vector<std::string>{"FeverCoin", "CurrencyCloud_Coins"}));

    Ref<GameObject> coinObject(fever->Get());
    // Removes the name at once; the coin still in use goes at the end of the next frame.
    ObjectPoolService::DestroyPool("FeverCoin");
    EXPECT_EQ(ObjectPoolService::GetPool("FeverCoin"), nullptr);
    engine.Tick(1.0 / 60.0);
    EXPECT_FALSE(coinObject);
}

} // namespace
} // namespace Platform
