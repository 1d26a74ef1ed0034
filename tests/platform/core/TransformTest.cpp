#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TransformWatcher.h"
#include "platform/math/QuaternionMath.h"
#include "support/VectorExpect.h"

using namespace Platform;

// World poses are kept between reads; every way the chain above can change must show at once.
TEST(Transform, KeptWorldPoseFollowsEveryChangeAboveIt)
{
    Engine engine;
    Transform& root = GameObject::Create("Root")->transform();
    Transform& middle = GameObject::Create("Middle", &root)->transform();
    Transform& leaf = GameObject::Create("Leaf", &middle)->transform();
    middle.SetLocalPosition({0.0f, 0.0f, 2.0f});
    leaf.SetLocalPosition({1.0f, 0.0f, 0.0f});
    // This first read gives the leaf a kept pose that the changes below must invalidate.
    Testing::ExpectNear(leaf.position(), {1.0f, 0.0f, 2.0f});

    root.SetPosition({10.0f, 0.0f, 0.0f});
    Testing::ExpectNear(leaf.position(), {11.0f, 0.0f, 2.0f});

    root.SetRotation(QuaternionMath::Euler(0.0f, 90.0f, 0.0f));
    // The leaf's offset from the root, (1, 0, 2), turns into (2, 0, -1), which added to (10, 0, 0)
    // gives (12, 0, -1).
    Testing::ExpectNear(leaf.position(), {12.0f, 0.0f, -1.0f}, 1e-5f);
    Testing::ExpectNear(leaf.forward(), {1.0f, 0.0f, 0.0f}, 1e-5f);

    root.SetLocalScale(Vector3(2.0f));
    // The scale doubles the turned offset to (4, 0, -2), while the root's own position stays put.
    Testing::ExpectNear(leaf.position(), {14.0f, 0.0f, -2.0f}, 1e-5f);

    // Re-parenting keeping the local values: the pose follows the new chain.
    Transform& other = GameObject::Create("Other")->transform();
    other.SetPosition({0.0f, 5.0f, 0.0f});
    leaf.SetParent(&other, false);
    Testing::ExpectNear(leaf.position(), {1.0f, 5.0f, 0.0f}, 1e-5f);
    Testing::ExpectNear(leaf.forward(), {0.0f, 0.0f, 1.0f}, 1e-5f);
    leaf.SetParent(nullptr, true);
    Testing::ExpectNear(leaf.position(), {1.0f, 5.0f, 0.0f}, 1e-5f);
    // The leaf is detached by now, so moving its former parent must leave it alone.
    other.SetPosition({0.0f, 0.0f, 0.0f});
    Testing::ExpectNear(leaf.position(), {1.0f, 5.0f, 0.0f}, 1e-5f);
}

// Mapped points are kept per change count (two of them): a change anywhere above must show, and a
// third point must not answer for the first two.
TEST(Transform, MappedPointsFollowEveryChangeAboveThem)
{
    Engine engine;
    Transform& root = GameObject::Create("Root")->transform();
    Transform& middle = GameObject::Create("Middle", &root)->transform();
    Transform& wheel = GameObject::Create("Wheel", &middle)->transform();
    middle.SetLocalPosition({0.0f, 0.0f, 2.0f});
    const Vector3 a{1.0f, 0.0f, 0.0f}, b{0.0f, -1.0f, 0.0f}, c{0.0f, 0.0f, 1.0f};
    for (int pass = 0; pass < 2; ++pass) {
        Testing::ExpectNear(wheel.TransformPoint(a), {1.0f, 0.0f, 2.0f});
        Testing::ExpectNear(wheel.TransformPoint(b), {0.0f, -1.0f, 2.0f});
    }
    Testing::ExpectNear(wheel.TransformPoint(c), {0.0f, 0.0f, 3.0f});
    Testing::ExpectNear(wheel.TransformPoint(a), {1.0f, 0.0f, 2.0f});

    root.SetPosition({10.0f, 0.0f, 0.0f});
    Testing::ExpectNear(wheel.TransformPoint(a), {11.0f, 0.0f, 2.0f});
    Testing::ExpectNear(wheel.TransformPoint(b), {10.0f, -1.0f, 2.0f});
    middle.SetLocalScale(Vector3(2.0f));
    Testing::ExpectNear(wheel.TransformPoint(a), {12.0f, 0.0f, 2.0f});
    wheel.SetLocalRotation(QuaternionMath::Euler(0.0f, 90.0f, 0.0f));
    Testing::ExpectNear(wheel.TransformPoint(a), {10.0f, 0.0f, 0.0f}, 1e-5f);
}

// World writes under a parent go through the parent's kept inverse: it must follow every change
// above, and a zero-scale parent (no inverse) must still give what the walk up the chain gives.
TEST(Transform, WorldWritesUnderParentsFollowTheChain)
{
    Engine engine;
    Transform& root = GameObject::Create("Root")->transform();
    Transform& middle = GameObject::Create("Middle", &root)->transform();
    Transform& leaf = GameObject::Create("Leaf", &middle)->transform();
    root.SetPositionAndRotation({3.0f, 1.0f, -2.0f}, QuaternionMath::Euler(10.0f, 40.0f, 0.0f));
    middle.SetLocalScale({2.0f, 0.5f, 1.5f});
    middle.SetLocalRotation(QuaternionMath::Euler(0.0f, 0.0f, 30.0f));

    const Vector3 targets[] = {{1.0f, 2.0f, 3.0f}, {-4.0f, 0.5f, 7.0f}};
    for (const Vector3& at : targets) {
        leaf.SetPosition(at);
        Testing::ExpectNear(leaf.position(), at, 1e-4f);
        // The parent chain moves: the next write must use the new inverse.
        root.SetPosition(root.position() + Vector3(5.0f, 0.0f, 0.0f));
    }
    const Quaternion turn = QuaternionMath::Euler(0.0f, 75.0f, 20.0f);
    leaf.SetPositionAndRotation({0.0f, 1.0f, 0.0f}, turn);
    Testing::ExpectNear(leaf.position(), {0.0f, 1.0f, 0.0f}, 1e-4f);
    Testing::ExpectNear(leaf.forward(), turn * Vector3(0.0f, 0.0f, 1.0f), 1e-4f);

    // A flattened parent: its flat axis maps to 0, as the walk up the chain maps it.
    middle.SetLocalScale({1.0f, 0.0f, 1.0f});
    const Vector3 flat{2.0f, 9.0f, 1.0f};
    leaf.SetPosition(flat);
    Testing::ExpectNear(leaf.localPosition(), middle.InverseTransformPoint(flat), 1e-5f);
}

namespace {
struct MoveLog : TransformWatcher {
    std::vector<Transform*> moved;
    void TransformMoved(Transform& t) override { moved.push_back(&t); }
    void TransformGone(Transform&) override {}
};
} // namespace

// A write skips the children nobody read since their last change. Whatever a reader holds (a
// count, a watch) under parents nobody read must still see the next change above them.
TEST(Transform, AChangeAboveReachesWhatWasReadUnderUnreadParents)
{
    Engine engine;
    Transform& root = GameObject::Create("Root")->transform();
    Transform& middle = GameObject::Create("Middle", &root)->transform();
    Transform& leaf = GameObject::Create("Leaf", &middle)->transform();
    Transform& watched = GameObject::Create("Watched", &middle)->transform();
    MoveLog log;
    ASSERT_TRUE(watched.AddWatch(log));

    for (int round = 0; round < 3; ++round) {
        // Only the leaf's count is read, and the watched one's move taken: the middle stays unread.
        const std::uint64_t seen = leaf.worldChangeCount();
        watched.TakeMove();
        log.moved.clear();
        root.SetLocalPosition({static_cast<float>(round + 1), 0.0f, 0.0f});
        root.SetLocalPosition({static_cast<float>(round + 2), 0.0f, 0.0f}); // a second write, nobody read between
        EXPECT_NE(leaf.worldChangeCount(), seen) << "round " << round;
        EXPECT_EQ(log.moved, std::vector<Transform*>{&watched}) << "round " << round;
        Testing::ExpectNear(leaf.position(), {static_cast<float>(round + 2), 0.0f, 0.0f});
    }
    // A child made or moved under an unread parent follows the next change too.
    Transform& late = GameObject::Create("Late", &middle)->transform();
    Transform& moved = GameObject::Create("Moved")->transform();
    const std::uint64_t lateSeen = late.worldChangeCount();
    const std::uint64_t movedSeen = moved.worldChangeCount();
    moved.SetParent(&leaf, false);
    const std::uint64_t movedAfterParent = moved.worldChangeCount();
    EXPECT_NE(movedAfterParent, movedSeen);
    root.SetLocalPosition({-1.0f, 0.0f, 0.0f});
    EXPECT_NE(late.worldChangeCount(), lateSeen);
    EXPECT_NE(moved.worldChangeCount(), movedAfterParent);
    watched.RemoveWatch(log);
}
