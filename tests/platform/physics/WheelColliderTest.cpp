/*
 * The tests build a box body with wheel children, set up wheels and body through their setters,
 * advance the simulation with engine ticks of 0.02 s, and read the result back from the wheels or
 * the body. An Engine is constructed before the objects in each test. MakeRig supplies the
 * vehicle, and AddHeightField the flat ground for the sliding test. Expected values come from hand
 * calculation: moment balance for the sprung masses, torque over inertia for spin, load times grip
 * for sliding. The last test checks refused settings through the exact logged text and the values
 * that remain.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/math/QuaternionMath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/physics/WheelCollider.h"

using namespace Platform;

namespace {

// Takes the field by value and moves it into the collider, so a caller can pass a braced
// temporary. The returned pointer lets the caller put a material on the collider afterwards.
TerrainCollider* AddHeightField(GameObject* go, HeightField field)
{
    auto* collider = go->AddComponent<TerrainCollider>();
    collider->SetHeightField(std::move(field));
    return collider;
}

struct Rig {
    GameObject* object = nullptr;
    Rigidbody* body = nullptr;
    std::vector<WheelCollider*> wheels;
};

// The wheels are children of the object that carries the body, because a wheel looks for its
// Rigidbody in its parents. Positions are local to the rig, and rig.wheels keeps the order of
// wheelPositions, so index i means the same wheel in both.
Rig MakeRig(float mass, Vector3 centerOfMass, const std::vector<Vector3>& wheelPositions)
{
    Rig rig;
    rig.object = GameObject::Create("Rig");
    rig.object->AddComponent<BoxCollider>()->SetSize({2.0f, 0.3f, 2.4f}); // its inertia keeps the roll mode slow
    rig.body = rig.object->AddComponent<Rigidbody>();
    rig.body->SetMass(mass);
    rig.body->SetCenterOfMass(centerOfMass);
    for (std::size_t i = 0; i < wheelPositions.size(); ++i) {
        auto* go = GameObject::Create("Wheel " + std::to_string(i), rig.object);
        go->transform().SetLocalPosition(wheelPositions[i]);
        rig.wheels.push_back(go->AddComponent<WheelCollider>());
    }
    return rig;
}

} // namespace

// The expected masses add up to the body's mass and balance it about its centre. Nose heavy: the
// centre is 2 m ahead of the rear axle on a 3 m wheelbase, so the front pair carries 2/3 of 1000
// kg, 333.33 each. Right heavy: 1.5 of 2 m gives the right pair 750, 375 each.
TEST(WheelColliderTest, SprungMassesBalanceTheBodyOverItsWheels)
{
    const std::vector<Vector3> car = {{-1, 0, 1.5f}, {1, 0, 1.5f}, {-1, 0, -1.5f}, {1, 0, -1.5f}};
    struct Case {
        const char* what;
        std::vector<Vector3> wheels;
        Vector3 com;
        std::vector<float> expected;
    };
    // In the last case an exact balance would need 1500 kg in front and -500 behind. A wheel
    // cannot carry negative mass, so the rear gets 0 and the front pair shares the whole 1000.
    const Case cases[] = {
        {"centred", car, {0, 0.4f, 0}, {250, 250, 250, 250}},
        {"nose heavy", car, {0, 0, 0.5f}, {333.33f, 333.33f, 166.67f, 166.67f}},
        {"right heavy", car, {0.5f, 0, 0}, {125, 375, 125, 375}},
        {"a bike, in a line", {{0, 0, 1}, {0, 0, -1}}, {0, 0, 0.5f}, {750, 250}},
        {"centre beyond the front axle", car, {0, 0, 3.0f}, {500, 500, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        Rig rig = MakeRig(1000.0f, c.com, c.wheels);
        float sum = 0.0f;
        for (std::size_t i = 0; i < rig.wheels.size(); ++i) {
            EXPECT_NEAR(rig.wheels[i]->sprungMass(), c.expected[i], 0.01f) << i;
            sum += rig.wheels[i]->sprungMass();
        }
        EXPECT_NEAR(sum, 1000.0f, 0.01f);
    }

    // One explicit value freezes the whole vehicle until the reset.
    Engine engine;
    Rig rig = MakeRig(1000.0f, {0, 0, 0}, car);
    // Setting wheel 0 also stops the others from being recomputed: wheel 3 stays at 250 after the
    // centre moves, where a fresh balance would give it 166.67.
    rig.wheels[0]->SetSprungMass(400.0f);
    rig.body->SetCenterOfMass({0, 0, 0.5f});
    EXPECT_FLOAT_EQ(rig.wheels[0]->sprungMass(), 400.0f);
    EXPECT_FLOAT_EQ(rig.wheels[3]->sprungMass(), 250.0f);
    // The reset is called on a wheel that was not set by hand, which shows that it acts on the
    // whole vehicle. The values then match the nose heavy case.
    rig.wheels[2]->ResetSprungMasses();
    EXPECT_NEAR(rig.wheels[0]->sprungMass(), 333.33f, 0.01f);
    EXPECT_NEAR(rig.wheels[3]->sprungMass(), 166.67f, 0.01f);
}

TEST(WheelColliderTest, AirborneWheelHangsAtFullTravelAndSpinsOnItsOwn)
{
    Engine engine;
    Rig rig = MakeRig(500.0f, {0, 0, 0}, {{0, 0, 0}});
    rig.object->transform().SetPosition({0, 50, 0});
    // Without gravity the rig stays at height 50 for the whole second, so the wheel never reaches
    // anything and the pose can be checked against a fixed point.
    rig.body->SetUseGravity(false);
    WheelCollider& wheel = *rig.wheels[0];
    wheel.SetRadius(0.4f);
    wheel.SetMass(20.0f);
    // Any damping would take speed from the wheel, and it would end below the 10 rad/s that torque
    // over inertia gives.
    wheel.SetWheelDampingRate(0.0f);
    wheel.SetMotorTorque(16.0f); // I = 0.5 x 20 x 0.16 = 1.6 kg m^2: 10 rad/s^2
    for (int i = 0; i < 50; ++i)
        engine.Tick(0.02);

    EXPECT_FALSE(wheel.isGrounded());
    WheelHit hit;
    // A marker value that a real contact would overwrite; a failed query must leave the caller's
    // struct alone.
    hit.force = -1.0f;
    EXPECT_FALSE(wheel.GetGroundHit(hit));
    EXPECT_EQ(hit.force, -1.0f); // untouched
    EXPECT_NEAR(wheel.rpm(), 10.0f * 60.0f / (2.0f * std::numbers::pi_v<float>), 0.01f);

    Vector3 position;
    Quaternion rotation;
    wheel.GetWorldPose(position, rotation);
    // The wheel hangs straight below its mount by the default suspension distance of 0.3.
    EXPECT_NEAR(glm::length(position - Vector3(0, 50 - 0.3f, 0)), 0.0f, 1e-4f);
    // 1 s at 10 rad/s^2, each step advancing with its end speed: 5.1 rad about the axle (+X),
    // the front turning down.
    const Vector3 front = rotation * Vector3(0, 0, 1);
    // The angle is past three quarters of a turn, so the front point has gone under the axle and
    // risen again: -sin(5.1) is about +0.93. A wheel turning the other way would give the opposite
    // sign.
    EXPECT_NEAR(front.y, -std::sin(5.1f), 0.01f);

    wheel.SetMotorTorque(0.0f);
    // The brake could remove more speed in one step than the wheel has. The result must stop at
    // exactly zero and not swing to -2.5 rad/s.
    wheel.SetBrakeTorque(1000.0f); // 12.5 rad/s per step against 10 rad/s
    engine.Tick(0.02);
    EXPECT_EQ(wheel.rpm(), 0.0f);
}

TEST(WheelColliderTest, AGroundHitNeverPointsAtADestroyedCollider)
{
    Engine engine;
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
    Rig rig = MakeRig(400.0f, {0, 0, 0}, {{-1, 0, 1}, {1, 0, 1}, {-1, 0, -1}, {1, 0, -1}});
    // The ground's top is at 0.5. With the default radius 0.5 and travel 0.3, the wheels reach
    // down to 1.2 - 0.8 = 0.4, so they touch from the start.
    rig.object->transform().SetPosition({0, 1.2f, 0});
    for (int i = 0; i < 5; ++i)
        engine.Tick(0.02);
    WheelHit hit;
    ASSERT_TRUE(rig.wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider, ground->GetComponent<BoxCollider>());

    Object::Destroy(ground); // the step of this frame still stands on it; the end of the frame frees it
    engine.Tick(0.02);
    // Both outcomes are accepted: no hit, or a hit whose collider has been cleared. What must not
    // come back is the old pointer.
    if (rig.wheels[0]->GetGroundHit(hit)) {
        EXPECT_EQ(hit.collider, nullptr);
    }
}

TEST(WheelColliderTest, SideForceIsTheLoadTimesTheCurveWhateverTheGroundMaterial)
{
    // A body sliding sideways over unsteered wheels: the side force is the load times the
    // sliding grip. The ground's material does not enter, as with the engine's wheel; the game
    // changes grip per surface through the curves.
    struct Case { const char* what; float friction; bool hasMaterial; float grip; };
    const Case cases[] = {{"no material", 0.0f, false, 1.0f}, {"ice", 0.06f, true, 1.0f}, {"default-like", 0.6f, true, 1.0f}};
    std::vector<float> slowdown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        auto* ground = GameObject::Create("Ground");
        ground->transform().SetPosition({-200, 0, -200});
        // Four zero heights make a flat field of 400 by 400; the ground's offset of -200 in x and
        // z centres it under the rig.
        auto* field = AddHeightField(ground, {2, 2, 400.0f, 1.0f, 400.0f, {0, 0, 0, 0}});
        if (c.hasMaterial)
            field->SetSharedMaterial(PhysicsMaterial::Make("m", c.friction, c.friction, 0.0f));
        // The centre of mass near the ground keeps the slide from rolling the rig onto two wheels.
        Rig rig = MakeRig(400.0f, {0, -0.2f, 0}, {{-1, 0.2f, 1}, {1, 0.2f, 1}, {-1, 0.2f, -1}, {1, 0.2f, -1}});
        rig.object->transform().SetPosition({0, 0.4f, 0});
        for (auto* w : rig.wheels) {
            w->SetRadius(0.3f);
            w->SetSuspensionSpring({40000.0f, 1500.0f, 0.5f});
            // Past a slip of 0.5 this curve is flat at 0.75, so the expected grip does not depend
            // on the exact slip.
            w->SetSidewaysFriction({0.2f, 1.0f, 0.5f, 0.75f, 1.0f});
        }
        // One second for the springs to settle, so that the wheels together carry the weight and
        // the load in the expected value is mass times 9.81.
        for (int i = 0; i < 50; ++i)
            engine.Tick(0.02);
        // The wheels roll along Z, so a velocity along X is pure side slip.
        rig.body->SetVelocity({8, 0, 0});
        for (int i = 0; i < 10; ++i)
            engine.Tick(0.02);
        WheelHit hit;
        for (auto* w : rig.wheels)
            ASSERT_TRUE(w->GetGroundHit(hit));
        // The loop overwrites hit, so this reads the last wheel. A slip above 1 confirms that the
        // curve is on its flat part.
        EXPECT_GT(hit.sidewaysSlip, 1.0f); // sliding to the wheel's right
        slowdown.push_back((8.0f - rig.body->velocity().x) / 0.2f);
        // The mass cancels out: 0.75 x 9.81 is about 7.36 m/s^2, or some 1.5 m/s lost over the ten
        // steps of 0.2 s, for all three materials.
        EXPECT_NEAR(slowdown.back(), 0.75f * 9.81f * c.grip, 0.1f * 0.75f * 9.81f * c.grip);
    }
}

TEST(WheelColliderTest, BadSettingsAreRefusedAndKeepTheOldValue)
{
    Engine engine;
    auto* go = GameObject::Create("Front Left");
    WheelCollider& wheel = *go->AddComponent<WheelCollider>();
    // NaN compares false with any number, so a check written as "less than zero" would let it
    // through. Several cases below use it for that reason.
    const float nan = std::nanf("");
    struct Case {
        std::function<void()> call;
        std::string message;
    };
    const std::vector<Case> cases = {
        {[&] { wheel.SetRadius(0.0f); }, "[WheelCollider]: 'Front Left' refused radius 0: it must be positive."},
        {[&] { wheel.SetMass(-5.0f); }, "[WheelCollider]: 'Front Left' refused mass -5: it must be positive."},
        {[&] { wheel.SetSuspensionDistance(nan); }, "[WheelCollider]: 'Front Left' refused suspension distance nan: it must be zero or positive."},
        {[&] { wheel.SetSuspensionSpring({1000.0f, 10.0f, 1.5f}); }, "[WheelCollider]: 'Front Left' refused target position 1.5: it must be within 0..1."},
        {[&] { wheel.SetSuspensionSpring({-1.0f, 10.0f, 0.5f}); }, "[WheelCollider]: 'Front Left' refused spring -1: it must be zero or positive."},
        {[&] { wheel.SetBrakeTorque(-1.0f); }, "[WheelCollider]: 'Front Left' refused brake torque -1: it must be zero or positive."},
        {[&] { wheel.SetMotorTorque(nan); }, "[WheelCollider]: 'Front Left' refused motor torque nan: it must be finite."},
        {[&] { wheel.SetSteerAngle(std::numeric_limits<float>::infinity()); }, "[WheelCollider]: 'Front Left' refused steer angle inf: it must be finite."},
        {[&] { wheel.SetForwardFriction({0.4f, nan, 0.8f, 0.5f, 1.0f}); },
         "[WheelCollider]: 'Front Left' refused forward friction: every value must be finite and not negative."},
        {[&] { wheel.SetSprungMass(-1.0f); }, "[WheelCollider]: 'Front Left' refused sprung mass -1: it must be zero or positive."},
        {[&] { wheel.ConfigureVehicleSubsteps(5.0f, 0, 1); },
         "[WheelCollider]: 'Front Left' refused vehicle substeps (5, 0, 1): the threshold must be finite and both step counts at least 1."},
    };
    // A new capture for each call keeps an earlier message from satisfying a later case.
    for (const Case& c : cases) {
        LogCapture capture;
        c.call();
        EXPECT_TRUE(capture.Contains(LogType::Error, c.message)) << c.message;
    }
    // These are the defaults, since no setter above was given an acceptable call.
    EXPECT_EQ(wheel.radius(), 0.5f);
    EXPECT_EQ(wheel.mass(), 20.0f);
    EXPECT_EQ(wheel.suspensionDistance(), 0.3f);
    EXPECT_EQ(wheel.suspensionSpring().targetPosition, 0.5f);
    // The spring is refused as a whole: the 1000 that came with the bad target position was valid
    // by itself, yet it was not taken over.
    EXPECT_EQ(wheel.suspensionSpring().spring, 35000.0f);
    EXPECT_EQ(wheel.brakeTorque(), 0.0f);
    EXPECT_EQ(wheel.motorTorque(), 0.0f);
    EXPECT_EQ(wheel.forwardFriction().extremumValue, 1.0f);
    EXPECT_EQ(wheel.SubstepsForSpeed(0.0f), 3);

    // Without a body the wheel says so once per detachment and stays airborne.
    LogCapture capture;
    // The capture is opened before the first tick because the warning comes once; three ticks must
    // still give a count of one.
    for (int i = 0; i < 3; ++i)
        engine.Tick(0.02);
    EXPECT_EQ(capture.Count(LogType::Warning, "[WheelCollider]: 'Front Left' has no Rigidbody in its parents; it does nothing."), 1);
    EXPECT_FALSE(wheel.isGrounded());
}
