// Refs to interfaces and event subscriptions that end with their owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

using namespace Platform;

namespace {

struct IGauge {
    virtual ~IGauge() = default;
    virtual int Value() const = 0;
};

// The interface comes first, so the interface pointer and the object pointer differ.
struct Gauge : IGauge, Behaviour {
    int Value() const override { return 7; }
};

// Implements the interface without being a Behaviour, so a Ref has no engine object whose end it
// could follow.
struct PlainGauge : IGauge {
    int Value() const override { return 1; }
};

// The log is borrowed and must be set before the first raise, because OnValue uses it unchecked.
// Id "a" and value 1 give the entry "a1".
struct Listener : Behaviour {
    std::vector<std::string>* log = nullptr;
    std::string id;
    void OnValue(int v) { log->push_back(id + std::to_string(v)); }
};

} // namespace

TEST(RefToInterface, FollowsTheImplementingComponentUntilItsDestructionTakesEffect)
{
    Engine engine;
    auto* object = GameObject::Create("gauge");
    Gauge* gauge = object->AddComponent<Gauge>();
    Ref<IGauge> ref(static_cast<IGauge*>(gauge));
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref.Get(), static_cast<IGauge*>(gauge));
    EXPECT_EQ(ref->Value(), 7);
    Ref<IGauge> converted = Ref<Gauge>(gauge); // a Ref to the class converts to its interface
    EXPECT_EQ(converted.Get(), static_cast<IGauge*>(gauge));

    Object::Destroy(object);
    EXPECT_TRUE(ref) << "destruction is deferred to the end of the frame";
    engine.Tick(0.016);
    // The tick ends the frame, so the pending destruction takes effect and empties both refs,
    // however each was made.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(converted);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST(RefToInterface, IsEmptyForAnImplementerThatIsNoEngineObject)
{
    PlainGauge plain;
    Ref<IGauge> ref(&plain);
    EXPECT_FALSE(ref) << "nothing could tell when a plain object goes away";
}

TEST(OwnedSubscriptions, EndWithTheirOwnerEvenDuringARaise)
{
    // Declared before the engine so that it is destroyed after it: the listeners point into this
    // vector.
    std::vector<std::string> log;
    Engine engine;
    Event<int> changed;
    auto* first = GameObject::Create("first")->AddComponent<Listener>();
    auto* second = GameObject::Create("second")->AddComponent<Listener>();
    first->log = second->log = &log;
    first->id = "a";
    second->id = "b";
    // Dereferenced only in the raise with value 1, while the second listener still exists; the
    // later raises skip that branch.
    Ref<Listener> secondRef(second);
    // The order of the four Add calls matters: "a" logs first, the ownerless lambda then destroys
    // the second listener, and only after that would its two handlers have their turn.
    changed.Add(first, &Listener::OnValue);
    // The first raise destroys the second listener before its turn in the same raise.
    changed.Add([&](int v) {
        if (v == 1)
            Object::DestroyImmediate(&secondRef->gameObject());
    });
    changed.Add(second, &Listener::OnValue);
    changed.Add([&log](int v) { log.push_back("c" + std::to_string(v)); }, second); // a lambda it owns
    EXPECT_EQ(changed.Count(), 4u);

    changed.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1"}));
    // Four less the second listener's method and lambda leaves the first listener's handler and
    // the ownerless lambda.
    EXPECT_EQ(changed.Count(), 2u) << "the destroyed owner's handlers no longer count";

    Object::Destroy(&first->gameObject());
    changed.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2"})) << "a deferred destruction waits for the end of the frame";
    engine.Tick(0.016);
    changed.Invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2"}));
    // Only the ownerless lambda is left; no owner's end can remove it.
    EXPECT_EQ(changed.Count(), 1u);
}

TEST(OwnedSubscriptions, RemovalByOwnerStillEndsThemEarly)
{
    std::vector<std::string> log;
    Engine engine;
    Event<int> changed;
    auto* listener = GameObject::Create("listener")->AddComponent<Listener>();
    listener->log = &log;
    listener->id = "a";
    changed.Add(listener, &Listener::OnValue);
    changed.Add([&log](int) { log.push_back("lambda"); }, listener);
    // Takes away the method alone. The lambda with the same owner still logs once for value 1, and
    // RemoveAll then ends it before value 2.
    changed.Remove(listener, &Listener::OnValue);
    changed.Invoke(1);
    changed.RemoveAll(listener);
    changed.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"lambda"}));
    EXPECT_TRUE(changed.Empty());
}
