/*
 * Gives each physics test a fresh Engine, built in SetUp and destroyed in TearDown, and advances
 * it only when the test calls Steps. The builders take no engine argument, so a derived fixture
 * that fills its scene in SetUp calls the base SetUp first. Tests place objects, step if motion
 * matters, then read poses or run queries.
 */
#pragma once
// A real engine on its simulated clock, and small builders for the scenes the physics tests use.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace PhysicsTest {

using namespace Platform;

class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override { engine = std::make_unique<Engine>(); }
    void TearDown() override { engine.reset(); }

    // Whole fixed steps of 0.02 s, one per frame.
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            engine->Tick(0.02);
    }

    // No Rigidbody is added here; a test that wants a moving box adds one to the returned object.
    // A null material is passed on to the collider as it is.
    static GameObject* StaticBox(const std::string& name, Vector3 position, Vector3 size, std::shared_ptr<PhysicsMaterial> material = nullptr)
    {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetSharedMaterial(std::move(material));
        return go;
    }

    // The returned body leads back to its object through gameObject(), and to the sphere through
    // GetComponent.
    static Rigidbody* Ball(const std::string& name, Vector3 position, float radius = 0.5f, std::shared_ptr<PhysicsMaterial> material = nullptr)
    {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        auto* body = go->AddComponent<Rigidbody>();
        auto* sphere = go->AddComponent<SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetSharedMaterial(std::move(material));
        return body;
    }

    std::unique_ptr<Engine> engine;
};

} // namespace PhysicsTest
