/*
 * Changes a three-level chain of transforms from the top and reads the leaf's world pose after
 * each step. The steps build on each other, so each expected value includes the earlier moves.
 */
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
