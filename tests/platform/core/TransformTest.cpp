#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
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
    Testing::ExpectNear(leaf.position(), {1.0f, 0.0f, 2.0f});

    root.SetPosition({10.0f, 0.0f, 0.0f});
    Testing::ExpectNear(leaf.position(), {11.0f, 0.0f, 2.0f});

    root.SetRotation(QuaternionMath::Euler(0.0f, 90.0f, 0.0f));
    Testing::ExpectNear(leaf.position(), {12.0f, 0.0f, -1.0f}, 1e-5f);
    Testing::ExpectNear(leaf.forward(), {1.0f, 0.0f, 0.0f}, 1e-5f);

    root.SetLocalScale(Vector3(2.0f));
    Testing::ExpectNear(leaf.position(), {14.0f, 0.0f, -2.0f}, 1e-5f);

    // Re-parenting keeping the local values: the pose follows the new chain.
    Transform& other = GameObject::Create("Other")->transform();
    other.SetPosition({0.0f, 5.0f, 0.0f});
    leaf.SetParent(&other, false);
    Testing::ExpectNear(leaf.position(), {1.0f, 5.0f, 0.0f}, 1e-5f);
    Testing::ExpectNear(leaf.forward(), {0.0f, 0.0f, 1.0f}, 1e-5f);
    leaf.SetParent(nullptr, true);
    Testing::ExpectNear(leaf.position(), {1.0f, 5.0f, 0.0f}, 1e-5f);
    other.SetPosition({0.0f, 0.0f, 0.0f});
    Testing::ExpectNear(leaf.position(), {1.0f, 5.0f, 0.0f}, 1e-5f);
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
