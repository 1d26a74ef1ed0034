/*
 * Checks how objects live and die: deferred destruction, Awake and enable order, prefab wiring,
 * hierarchy and interface queries, and reparenting. Trackers write their callbacks to a log owned
 * by the test, which has to be declared before the engine because teardown still writes to it.
 * Changes of activity take effect at once, whereas destruction waits for the end of a tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/log/Log.h"

using namespace Platform;

namespace {

// Reports lifecycle callbacks as "id:what". With out null it stays silent, so callbacks that run
// before out is set leave no trace.
struct Tracker : Behaviour {
    std::vector<std::string>* out = nullptr;
    std::string id;
    void Note(const std::string& what) const
    {
        if (out)
            out->push_back(id + ":" + what);
    }
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
};

// Remembers whether its reference was already set when Awake ran, which a check made after
// construction could not tell.
struct Partner : Behaviour {
    Ref<Tracker> other;
    bool sawOtherInAwake = false;
    void Awake() override { sawOtherInAwake = static_cast<bool>(other); }
};

} // namespace

TEST(ObjectLifecycle, DestructionIsDeferredAndHandlesTestEmptyAfterwards)
{
    std::vector<std::string> log; // outlives the engine, whose teardown still reports
    Engine engine;
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent);
    auto* tracker = child->AddComponent<Tracker>();
    // Set after AddComponent, by which time awake and enable have already run on this active
    // object; the log therefore holds only disable and destroy.
    tracker->out = &log;
    tracker->id = "c";
    Ref<GameObject> parentRef(parent);
    Ref<Tracker> trackerRef(tracker);

    // Only the parent is named, yet the child and its tracker must go with it.
    Object::Destroy(parent);
    EXPECT_TRUE(parentRef); // still there until the end of the frame
    EXPECT_TRUE(trackerRef);
    engine.Tick(0.016);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(trackerRef);
    EXPECT_EQ(log, (std::vector<std::string>{"c:disable", "c:destroy"}));
    EXPECT_EQ(engine.Scenes().GetActiveScene()->rootCount(), 0);
    Object::Destroy(parentRef.Get()); // a destroyed object is skipped
}

TEST(ObjectLifecycle, PrefabWiresReferencesBeforeAwake)
{
    Engine engine;
    // The reference is assigned after AddComponent returns, so Awake has to wait until the builder
    // has finished; run inside AddComponent it would find the reference empty.
    Prefab prefab{"pair", [](GameObject& root) {
                      auto* tracker = GameObject::Create("t", &root)->AddComponent<Tracker>();
                      root.AddComponent<Partner>()->other = tracker;
                  }};
    GameObject* made = Instantiate(prefab, Vector3(1, 2, 3), Quaternion(1, 0, 0, 0));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->GetComponent<Partner>()->sawOtherInAwake);
    EXPECT_EQ(made->transform().position(), Vector3(1, 2, 3));
}

TEST(ObjectLifecycle, InactiveObjectsWakeWhenActivatedAndDisableOnDeactivation)
{
    std::vector<std::string> log; // outlives the engine, whose teardown still reports
    Engine engine;
    auto* root = GameObject::Create("root");
    // Inactive before the leaf exists, so adding the tracker does not wake it. That is why
    // "t:awake" can reach the log, which is attached only afterwards.
    root->SetActive(false);
    auto* tracker = GameObject::Create("leaf", root)->AddComponent<Tracker>();
    tracker->out = &log;
    tracker->id = "t";
    EXPECT_TRUE(log.empty());
    root->SetActive(true);
    root->SetActive(false);
    tracker->SetEnabled(false); // already dead: no second disable
    // The root is active again but the tracker itself is disabled, so no enable follows, and awake
    // does not run twice.
    root->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"t:awake", "t:enable", "t:disable"}));
}

TEST(ObjectLifecycle, HierarchyQueriesFollowHierarchyOrder)
{
    Engine engine;
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a", root);
    auto* a1 = GameObject::Create("a1", a);
    auto* b = GameObject::Create("b", root);
    // Components are added in the order a1, b, a, so a query that returned them in creation order
    // would fail the checks below.
    Tracker* ta1 = a1->AddComponent<Tracker>();
    Tracker* tb = b->AddComponent<Tracker>();
    Tracker* ta = a->AddComponent<Tracker>();
    // Hides b and its tracker from the default query; passing true brings them back.
    b->SetActive(false);

    EXPECT_EQ(root->GetComponentsInChildren<Tracker>(), (std::vector<Tracker*>{ta, ta1}));
    EXPECT_EQ(root->GetComponentsInChildren<Tracker>(true), (std::vector<Tracker*>{ta, ta1, tb}));
    EXPECT_EQ(root->GetComponentInChildren<Tracker>(), ta);
    // The search upwards starts at the object itself, so a1's own tracker wins over the one on a.
    EXPECT_EQ(a1->GetComponentInParent<Tracker>(), ta1);
    EXPECT_EQ(FindObjectsOfType<Tracker>(true).size(), 3u);
    EXPECT_EQ(FindByPath("root/a/a1"), a1);
    EXPECT_EQ(FindByPath("root/c"), nullptr);
}

namespace {
struct Greeter {
    virtual ~Greeter() = default;
    virtual std::string Greet() const = 0;
};
// Three doubles and a virtual table push the Greeter part further into FarGreeter than it lies in
// NearGreeter.
struct Padding {
    virtual ~Padding() = default;
    double filler[3] = {};
};
// The interface sits at a different offset in each type.
struct NearGreeter : Behaviour, Greeter {
    std::string Greet() const override { return "near"; }
};
struct FarGreeter : Behaviour, Padding, Greeter {
    std::string Greet() const override { return "far"; }
};
} // namespace

// Queries answer from remembered casts: the same answer, at the right address, every time.
TEST(ObjectLifecycle, QueriesByInterfaceFindEachImplementer)
{
    Engine engine;
    auto* go = GameObject::Create("go");
    // Not a Greeter, so it must be missing from the results.
    go->AddComponent<Tracker>();
    FarGreeter* far = go->AddComponent<FarGreeter>();
    NearGreeter* near = go->AddComponent<NearGreeter>();
    // The first round meets these types afresh and the later ones can use remembered casts,
    // including the failed one for Partner.
    for (int round = 0; round < 3; ++round) {
        const std::vector<Greeter*> found = go->GetComponents<Greeter>();
        ASSERT_EQ(found.size(), 2u);
        // The static_cast applies this type's own offset, so an offset remembered from the other
        // implementer would give a different address.
        EXPECT_EQ(found[0], static_cast<Greeter*>(far));
        EXPECT_EQ(found[1], static_cast<Greeter*>(near));
        EXPECT_EQ(found[0]->Greet(), "far");
        EXPECT_EQ(found[1]->Greet(), "near");
        EXPECT_EQ(go->GetComponent<Padding>(), static_cast<Padding*>(far));
        EXPECT_EQ(go->GetComponent<Partner>(), nullptr);
    }
}

TEST(ObjectLifecycle, ReparentingKeepsOrResetsTheWorldPose)
{
    Engine engine;
    auto* parent = GameObject::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0)));
    parent->transform().SetLocalScale({2, 2, 2});
    auto* kept = GameObject::Create("kept");
    kept->transform().SetPosition({0, 0, 5});
    kept->transform().SetParent(&parent->transform(), true);
    EXPECT_NEAR(glm::length(kept->transform().position() - Vector3(0, 0, 5)), 0.0f, 1e-5f);
    // Under a parent scaled by 2 the local scale has to become 0.5 for the world scale to stay 1.
    EXPECT_NEAR(glm::length(kept->transform().lossyScale() - Vector3(1, 1, 1)), 0.0f, 1e-5f);

    auto* reset = GameObject::Create("reset");
    reset->transform().SetLocalPosition({0, 0, 1});
    reset->transform().SetParent(&parent->transform(), false);
    // +90 degrees about Y turns +Z into +X; the scale of 2 doubles the offset.
    EXPECT_NEAR(glm::length(reset->transform().position() - Vector3(12, 0, 0)), 0.0f, 1e-5f);
    // The kept object became a child first and has index 0.
    EXPECT_EQ(reset->transform().GetSiblingIndex(), 1);

    LogCapture capture;
    // The new parent is a child of this very object, so the call would close a loop. It is refused
    // with one logged error, and the object stays a root.
    parent->transform().SetParent(&reset->transform());
    EXPECT_EQ(capture.Count(LogType::Error), 1);
    EXPECT_EQ(parent->transform().parent(), nullptr);
}
