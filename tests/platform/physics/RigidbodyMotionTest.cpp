#include <cmath>
#include <cstring>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/log/Log.h"
#include "tests/platform/physics/PhysicsTestSupport.h"

using namespace PhysicsTest;

namespace {

class RigidbodyMotionTest : public PhysicsFixture {};

struct Pusher : Behaviour {
    float speed = 2.0f; // m/s along +X, by setting the pose each fixed step
    void FixedUpdate() override { transform().SetPosition(transform().position() + Vector3(speed * 0.02f, 0.0f, 0.0f)); }
};

} // namespace

TEST_F(RigidbodyMotionTest, FreeFallOverOneSecondMatchesHalfGTSquared)
{
    Rigidbody* ball = Ball("ball", {0.0f, 100.0f, 0.0f});
    ball->SetAngularDrag(0.0f);
    Steps(50);
    // Semi-implicit Euler at 50 Hz falls 0.5 g dt^2 n (n + 1) = 5.003 m against the exact 4.905 m:
    // 2 % over, inside the stated 3 % tolerance; the speed is exact.
    const float fallen = 100.0f - ball->transform().position().y;
    EXPECT_NEAR(fallen, 0.5f * 9.81f * 1.0f, 0.15f);
    EXPECT_NEAR(ball->velocity().y, -9.81f, 1e-3f);
    EXPECT_FLOAT_EQ(ball->transform().position().x, 0.0f);
}

TEST_F(RigidbodyMotionTest, GravityOffAndDragFollowTheEngineRules)
{
    Rigidbody* floating = Ball("floating", {0.0f, 10.0f, 0.0f});
    floating->SetUseGravity(false);
    Rigidbody* dragged = Ball("dragged", {5.0f, 10.0f, 0.0f});
    dragged->SetUseGravity(false);
    dragged->SetDrag(5.0f);
    dragged->SetVelocity({10.0f, 0.0f, 0.0f});
    Steps(10);
    EXPECT_FLOAT_EQ(floating->transform().position().y, 10.0f);
    // v *= (1 - 5 x 0.02) per step.
    EXPECT_NEAR(dragged->velocity().x, 10.0f * std::pow(0.9f, 10.0f), 0.01f);
}

TEST_F(RigidbodyMotionTest, ForceModesChangeVelocityAsDocumented)
{
    struct Case {
        ForceMode mode;
        float expected; // m/s after one step of a 2 kg body pushed with 10 along X
    } cases[] = {{ForceMode::Force, 10.0f / 2.0f * 0.02f}, {ForceMode::Acceleration, 10.0f * 0.02f}, {ForceMode::Impulse, 10.0f / 2.0f},
                 {ForceMode::VelocityChange, 10.0f}};
    for (const Case& c : cases) {
        Rigidbody* body = Ball("pushed", {0.0f, 50.0f, 0.0f});
        body->SetMass(2.0f);
        body->SetUseGravity(false);
        body->AddForce({10.0f, 0.0f, 0.0f}, c.mode);
        Steps(1);
        EXPECT_NEAR(body->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        Object::Destroy(&body->gameObject());
        Steps(1);
    }
}

TEST_F(RigidbodyMotionTest, ForceAtAnOffsetPointAlsoSpins)
{
    Rigidbody* body = Ball("spun", {0.0f, 50.0f, 0.0f});
    body->SetUseGravity(false);
    body->AddForceAtPosition({0.0f, 0.0f, 10.0f}, body->worldCenterOfMass() + Vector3(1.0f, 0.0f, 0.0f), ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(body->velocity().z, 10.0f, 1e-3f);
    EXPECT_GT(std::abs(body->angularVelocity().y), 1.0f);
}

// Bullet keeps the inverse inertia in world axes and refreshes it only when it integrates a
// pose; a body whose mass, shape, kinematic flag or rotation was just changed must still turn by
// its own inertia on the very next step (a launched car once pitched 25 degrees in its first).
TEST_F(RigidbodyMotionTest, TorqueTurnsABodyByItsCurrentInertiaRightAfterAChange)
{
    // A 12 kg box 1 x 1 x 4 m: 17 kg m^2 about its X and Y axes, 2 about its long Z axis (ten
    // times that at 120 kg).
    struct Case {
        const char* name;
        void (*change)(Rigidbody&);
        float inertiaAboutWorldX;
    } cases[] = {
        {"mass set on a new body", [](Rigidbody&) {}, 17.0f},
        {"mass set while kinematic, then dynamic",
         [](Rigidbody& b) {
             b.SetIsKinematic(true);
             b.SetMass(120.0f);
             b.SetIsKinematic(false);
         },
         170.0f},
        {"turned by the body", [](Rigidbody& b) { b.SetRotation(glm::angleAxis(glm::radians(90.0f), Vector3(0.0f, 1.0f, 0.0f))); }, 2.0f},
        {"turned by its transform",
         [](Rigidbody& b) { b.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), Vector3(0.0f, 1.0f, 0.0f))); }, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create("long box");
        go->transform().SetPosition({0.0f, 50.0f, 0.0f});
        auto* body = go->AddComponent<Rigidbody>();
        go->AddComponent<BoxCollider>()->SetSize({1.0f, 1.0f, 4.0f});
        body->SetUseGravity(false);
        body->SetAngularDrag(0.0f);
        body->SetMass(12.0f);
        if (&c != &cases[0])
            Steps(2); // a body Bullet has already integrated
        c.change(*body);
        body->AddTorque({10.0f, 0.0f, 0.0f});
        Steps(1);
        EXPECT_NEAR(body->angularVelocity().x, 10.0f * 0.02f / c.inertiaAboutWorldX, 0.01f * 10.0f * 0.02f / c.inertiaAboutWorldX);
        EXPECT_NEAR(body->angularVelocity().z, 0.0f, 1e-5f);
        Object::Destroy(go);
        Steps(1);
    }
}

TEST_F(RigidbodyMotionTest, KinematicBodyMovedBySettingItsPosePushesADynamicOne)
{
    StaticBox("floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    GameObject* wall = GameObject::Create("pusher");
    wall->transform().SetPosition({-1.5f, 0.5f, 0.0f});
    wall->AddComponent<BoxCollider>();
    auto* kinematic = wall->AddComponent<Rigidbody>();
    kinematic->SetIsKinematic(true);
    Rigidbody* ball = Ball("ball", {0.0f, 0.5f, 0.0f});
    Steps(10); // settle
    ASSERT_NEAR(ball->transform().position().x, 0.0f, 1e-3f);

    wall->AddComponent<Pusher>();
    Steps(75); // the pusher travels 3 m
    EXPECT_NEAR(wall->transform().position().x, 1.5f, 1e-3f);
    EXPECT_GT(ball->transform().position().x, 1.5f); // ahead of the pusher's face
    EXPECT_GT(ball->velocity().x, 0.5f);
    EXPECT_NEAR(kinematic->velocity().x, 2.0f, 0.05f); // derived from the pose change
}

TEST_F(RigidbodyMotionTest, FastBodiesDoNotTunnelThroughThinProps)
{
    StaticBox("thin wall", {10.0f, 0.0f, 0.0f}, {0.05f, 10.0f, 10.0f});
    Rigidbody* bullet = Ball("fast", {0.0f, 0.0f, 0.0f}, 0.2f);
    bullet->SetUseGravity(false);
    bullet->SetVelocity({60.0f, 0.0f, 0.0f}); // 1.2 m per step against a 5 cm wall
    Steps(25);
    EXPECT_LT(bullet->transform().position().x, 10.0f);
}

TEST_F(RigidbodyMotionTest, PreStepListenersMayAddAndRemoveListenersWhileTheyRun)
{
    struct State {
        PhysicsWorld* world = nullptr;
        std::vector<int> calls;
        int self = 0;
    } state;
    state.world = &PhysicsWorld::Get();
    // A one-pointer capture lives inside the listener list itself.
    state.self = state.world->AddPreStepListener([s = &state](float) {
        for (int i = 0; i < 16; ++i) // enough to move the list
            s->world->AddPreStepListener([s](float) { s->calls.push_back(1); });
        s->calls.push_back(2);
        s->world->RemovePreStepListener(s->self);
    });
    Steps(2);
    ASSERT_EQ(state.calls.size(), 17u); // the new ones start with the next step
    EXPECT_EQ(state.calls.front(), 2);
}

TEST_F(RigidbodyMotionTest, RestingBodiesFallAsleepAndWakeOnAForce)
{
    StaticBox("floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    Rigidbody* ball = Ball("ball", {0.0f, 0.5f, 0.0f});
    Steps(200);
    EXPECT_TRUE(ball->IsSleeping());
    ball->AddForce({0.0f, 0.0f, 5.0f}, ForceMode::VelocityChange);
    EXPECT_FALSE(ball->IsSleeping());
    Steps(5);
    EXPECT_GT(ball->transform().position().z, 0.1f);
}

TEST_F(RigidbodyMotionTest, AnIdenticalRunTwiceGivesBitIdenticalTrajectories)
{
    auto run = [this] {
        engine = std::make_unique<Engine>();
        StaticBox("floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < 6; ++i) {
            Rigidbody* b = Ball("ball", {0.3f * static_cast<float>(i % 2), 1.0f + 1.1f * static_cast<float>(i), 0.2f * static_cast<float>(i % 3)});
            b->SetVelocity({0.5f, 0.0f, -0.3f});
            bodies.push_back(b);
        }
        GameObject* crate = StaticBox("crate", {0.2f, 9.0f, 0.1f}, {1.0f, 1.0f, 1.0f});
        bodies.push_back(crate->AddComponent<Rigidbody>());
        std::vector<float> trace;
        for (int s = 0; s < 150; ++s) {
            Steps(1);
            for (Rigidbody* b : bodies) {
                const Vector3 p = b->transform().position();
                const Quaternion q = b->transform().rotation();
                trace.insert(trace.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
            }
        }
        return trace;
    };
    const std::vector<float> first = run();
    const std::vector<float> second = run();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

TEST_F(RigidbodyMotionTest, InterpolatedBodiesShowTheBlendBetweenSteps)
{
    Rigidbody* ball = Ball("ball", {0.0f, 0.0f, 0.0f});
    ball->SetUseGravity(false);
    ball->SetInterpolation(RigidbodyInterpolation::Interpolate);
    ball->SetVelocity({10.0f, 0.0f, 0.0f});
    engine->Tick(0.02); // one step: the body is at 0.2 m
    engine->Tick(0.01); // half way to the next step: shows half way between 0 and 0.2
    EXPECT_NEAR(ball->position().x, 0.2f, 1e-4f);
    EXPECT_NEAR(ball->transform().position().x, 0.1f, 1e-4f);
    engine->Tick(0.01); // the second step
    EXPECT_NEAR(ball->transform().position().x, 0.2f, 1e-4f); // a step behind after the step's frame update
    EXPECT_NEAR(ball->position().x, 0.4f, 1e-4f);
}

// The blend is for the eye: a fixed update reads the pose its step starts from, whatever frame
// the step falls in, so the frame rate cannot change what the physics does.
TEST_F(RigidbodyMotionTest, FixedUpdatesOfAnInterpolatedBodyReadItsPhysicsPose)
{
    struct Reader : Behaviour {
        Rigidbody* body = nullptr;
        std::vector<float> shown, actual;
        void FixedUpdate() override
        {
            shown.push_back(transform().position().x);
            actual.push_back(body->position().x);
        }
    };
    Rigidbody* ball = Ball("ball", {0.0f, 0.0f, 0.0f});
    ball->SetUseGravity(false);
    ball->SetInterpolation(RigidbodyInterpolation::Interpolate);
    ball->SetVelocity({10.0f, 0.0f, 0.0f});
    auto* reader = ball->gameObject().AddComponent<Reader>();
    reader->body = ball;
    for (int frame = 0; frame < 30; ++frame)
        engine->Tick(1.0 / 60.0); // frames that fall between the 50 Hz steps
    ASSERT_GE(reader->shown.size(), 20u);
    for (std::size_t i = 0; i < reader->shown.size(); ++i)
        EXPECT_FLOAT_EQ(reader->shown[i], reader->actual[i]) << "step " << i;
}

TEST_F(RigidbodyMotionTest, SetRotationBetweenStepsKeepsAnInterpolatedBodyWhereThePhysicsHasIt)
{
    Rigidbody* ball = Ball("ball", {0.0f, 0.0f, 0.0f});
    ball->SetUseGravity(false);
    ball->SetInterpolation(RigidbodyInterpolation::Interpolate);
    ball->SetVelocity({10.0f, 0.0f, 0.0f});
    engine->Tick(0.02);
    engine->Tick(0.01); // drawn at 0.1 m, simulated at 0.2 m
    const Quaternion turned = glm::angleAxis(glm::radians(90.0f), Vector3(0.0f, 1.0f, 0.0f));
    ball->SetRotation(turned);
    EXPECT_NEAR(ball->position().x, 0.2f, 1e-4f);
    EXPECT_NEAR(ball->transform().position().x, 0.2f, 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(ball->rotation(), turned)), 1.0f, 1e-5f);
    engine->Tick(0.01); // the next step goes on from there
    EXPECT_NEAR(ball->position().x, 0.4f, 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(ball->transform().rotation(), turned)), 1.0f, 1e-5f);
}

TEST_F(RigidbodyMotionTest, BadInputIsRefusedByNameAndPoisonsNothing)
{
    LogCapture log;
    Rigidbody* bad = Ball("Broken Crate", {0.0f, 10.0f, 0.0f});
    Rigidbody* good = Ball("Good Ball", {5.0f, 10.0f, 0.0f});
    const float nan = std::nanf("");
    bad->SetMass(0.0f);
    bad->SetMass(-3.0f);
    bad->SetVelocity({nan, 0.0f, 0.0f});
    bad->AddForce({0.0f, nan, 0.0f});
    bad->AddTorque({nan, nan, nan});
    bad->GetComponent<SphereCollider>()->SetRadius(-1.0f);
    bad->gameObject().AddComponent<BoxCollider>()->SetSize({1.0f, 0.0f, 1.0f});
    EXPECT_EQ(log.Count(LogType::Error), 7);
    for (const LogEntry& e : log.Entries())
        EXPECT_NE(e.message.find("'Broken Crate'"), std::string::npos) << e.message;
    EXPECT_TRUE(log.Contains(LogType::Error, "[Physics]: Rigidbody mass must be positive, got 0 on 'Broken Crate'; it stays 1."));

    Steps(50);
    EXPECT_FLOAT_EQ(bad->mass(), 1.0f);
    EXPECT_NEAR(10.0f - bad->transform().position().y, 5.0f, 0.15f);
    EXPECT_NEAR(10.0f - good->transform().position().y, 5.0f, 0.15f);
    EXPECT_TRUE(std::isfinite(bad->transform().position().x));
}
