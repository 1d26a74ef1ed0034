// A four-wheel car set up the way the game's car behaviour configures it (body 1200 kg, centre of
// mass 0.45 m up, 0.3 m travel, 2.2 Hz corners at damping ratio 0.5, 25 kg wheels of 0.35 m,
// the wheel placed so its static sag lands it on the model position), on flat ground and on a
// 10 degree slope.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/QuaternionMath.h"
#include "platform/math/VectorMath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/physics/WheelCollider.h"

using namespace Platform;

namespace {

TerrainCollider* AddHeightField(GameObject* go, HeightField field)
{
    auto* collider = go->AddComponent<TerrainCollider>();
    collider->SetHeightField(std::move(field));
    return collider;
}

constexpr float Mass = 1200.0f;
constexpr float Travel = 0.3f;
constexpr float Frequency = 2.2f;
constexpr float DampingRatio = 0.5f;
constexpr float WheelRadius = 0.35f;
constexpr float Gravity = 9.81f;
const float Omega = 2.0f * std::numbers::pi_v<float> * Frequency;

struct Car {
    GameObject* object = nullptr;
    Rigidbody* body = nullptr;
    std::vector<WheelCollider*> wheels;
    std::vector<Vector3> modelPositions; // wheel centres in the body frame
};

Car BuildCar(Vector3 position, Quaternion rotation)
{
    Car car;
    car.object = GameObject::Create("Car");
    car.object->transform().SetPositionAndRotation(position, rotation);
    auto* box = car.object->AddComponent<BoxCollider>();
    box->SetCenter({0.0f, 0.85f, 0.0f}); // 0.5 m clear of the ground at rest
    box->SetSize({1.7f, 0.7f, 4.0f});
    car.body = car.object->AddComponent<Rigidbody>();
    car.body->SetMass(Mass);
    car.body->SetCenterOfMass({0.0f, 0.45f, 0.0f});
    car.body->SetAngularDrag(0.3f);
    car.body->SetSolverIterations(12);
    car.body->SetSolverVelocityIterations(4);

    const float cornerMass = Mass / 4.0f;
    const float spring = Omega * Omega * cornerMass;
    const float damper = 2.0f * DampingRatio * std::sqrt(cornerMass * spring);
    const float lift = Travel / 2.0f - Gravity / (Omega * Omega);
    int index = 0;
    for (float z : {1.25f, -1.25f})
        for (float x : {-0.8f, 0.8f}) {
            const Vector3 model{x, WheelRadius, z};
            auto* go = GameObject::Create("Wheel Collider " + std::to_string(index++), car.object);
            go->transform().SetLocalPosition(model + Vector3(0.0f, lift, 0.0f));
            auto* wheel = go->AddComponent<WheelCollider>();
            wheel->SetMass(25.0f);
            wheel->SetRadius(WheelRadius);
            wheel->SetSuspensionDistance(Travel);
            wheel->SetForceAppPointDistance(0.0f);
            wheel->SetSuspensionSpring({spring, damper, 0.5f});
            wheel->SetForwardFriction({0.4f, 1.0f, 0.8f, 0.5f, 1.0f});
            wheel->SetSidewaysFriction({0.25f, 1.0f, 0.6f, 0.75f, 0.8f});
            car.wheels.push_back(wheel);
            car.modelPositions.push_back(model);
        }
    car.wheels.front()->ConfigureVehicleSubsteps(5.0f, 12, 15);
    return car;
}

// The ground is a height field: flat, or a plane falling along +Z at `slopeDegrees`, through
// the origin either way; 80 m wide, from z = -50 to 350.
GameObject* Ground(float slopeDegrees = 0.0f)
{
    const float drop = 400.0f * std::tan(slopeDegrees * std::numbers::pi_v<float> / 180.0f);
    const float height = std::max(drop, 1.0f);
    auto* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({-40.0f, -height * (drop > 0.0f ? 0.875f : 0.0f), -50.0f});
    const float top = drop > 0.0f ? 1.0f : 0.0f;
    AddHeightField(ground, {2, 2, 80.0f, height, 400.0f, {top, top, 0.0f, 0.0f}});
    return ground;
}

void Steps(Engine& engine, int count)
{
    for (int i = 0; i < count; ++i)
        engine.Tick(0.02);
}

float ForwardSpeed(const Car& car) { return glm::dot(car.body->velocity(), car.object->transform().forward()); }

void SetRolling(Car& car, float speed)
{
    car.body->SetVelocity(car.object->transform().forward() * speed);
    for (auto* w : car.wheels)
        w->SetRotationSpeed(speed / WheelRadius * 180.0f / std::numbers::pi_v<float>);
}

} // namespace

TEST(CarTest, SettlesOnItsModelPositionsWithTheSpringTargetAtMidTravel)
{
    Engine engine;
    Ground();
    Car car = BuildCar({0.0f, 0.05f, 0.0f}, Quaternion(1, 0, 0, 0));
    Steps(engine, 250);

    // Tolerances: 5 mm on positions (the solver's own penetration slop is not involved: only
    // the wheels touch the ground), 1 % on loads.
    EXPECT_LT(glm::length(car.body->velocity()), 0.01f);
    EXPECT_NEAR(car.object->transform().position().y, 0.0f, 0.005f);
    const float staticSag = Gravity / (Omega * Omega); // 0.0513 m over the target
    for (std::size_t i = 0; i < car.wheels.size(); ++i) {
        WheelCollider& wheel = *car.wheels[i];
        SCOPED_TRACE(wheel.gameObject().GetName());
        ASSERT_TRUE(wheel.isGrounded());
        Vector3 pose;
        Quaternion rotation;
        wheel.GetWorldPose(pose, rotation);
        const Vector3 local = car.object->transform().InverseTransformPoint(pose);
        EXPECT_NEAR(glm::length(local - car.modelPositions[i]), 0.0f, 0.005f);

        const Vector3 top = wheel.transform().TransformPoint(wheel.center());
        const float compression = Travel - glm::length(top - pose);
        EXPECT_NEAR(compression, 0.5f * Travel + staticSag, 0.005f);
        EXPECT_NEAR(wheel.sprungMass(), Mass / 4.0f, 0.01f);
        WheelHit hit;
        ASSERT_TRUE(wheel.GetGroundHit(hit));
        EXPECT_NEAR(hit.force, Mass * Gravity / 4.0f, Mass * Gravity / 400.0f);
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        EXPECT_NEAR(wheel.rpm(), 0.0f, 0.5f);
    }
}

namespace {

struct SlopeRun {
    std::vector<float> speeds; // forward speed at each whole second
    Vector3 position{0.0f};
    Quaternion rotation{1, 0, 0, 0};
    float upDot = 0.0f;
    int grounded = 0; // wheel-seconds on the ground
};

SlopeRun RollDownSlope(int seconds)
{
    Engine engine;
    const Quaternion slope = QuaternionMath::Euler(10.0f, 0.0f, 0.0f); // descends along +Z
    Ground(10.0f);
    Car car = BuildCar(slope * Vector3(0.0f, 0.01f, 0.0f), slope);
    SlopeRun run;
    for (int s = 0; s < seconds; ++s) {
        Steps(engine, 50);
        run.speeds.push_back(ForwardSpeed(car));
        for (auto* w : car.wheels)
            run.grounded += w->isGrounded() ? 1 : 0;
    }
    run.position = car.object->transform().position();
    run.rotation = car.object->transform().rotation();
    run.upDot = glm::dot(car.object->transform().up(), slope * Vector3(0.0f, 1.0f, 0.0f));
    return run;
}

} // namespace

TEST(CarTest, RollsDownATenDegreeSlopeFasterAndFasterTheSameWayEveryRun)
{
    const SlopeRun run = RollDownSlope(4);
    EXPECT_EQ(run.grounded, 16);
    for (std::size_t i = 1; i < run.speeds.size(); ++i)
        EXPECT_GT(run.speeds[i], run.speeds[i - 1] + 1.0f) << "second " << i;
    // Free-rolling wheels only add their spin inertia (4 x I / r^2 = 50 kg): a = g sin 10 x 1200 / 1250.
    const float expected = Gravity * std::sin(10.0f * std::numbers::pi_v<float> / 180.0f) * Mass / (Mass + 50.0f);
    EXPECT_NEAR((run.speeds[3] - run.speeds[1]) / 2.0f, expected, 0.1f * expected);
    EXPECT_NEAR(run.position.x, 0.0f, 0.05f); // straight down the fall line
    EXPECT_GT(run.upDot, 0.999f);             // flat on the slope

    const SlopeRun again = RollDownSlope(4);
    EXPECT_EQ(again.position.x, run.position.x);
    EXPECT_EQ(again.position.y, run.position.y);
    EXPECT_EQ(again.position.z, run.position.z);
    EXPECT_EQ(again.rotation.w, run.rotation.w);
    EXPECT_EQ(again.rotation.x, run.rotation.x);
}

TEST(CarTest, TurnsTheWayTheFrontWheelsSteer)
{
    struct Case { float steer; float sign; };
    for (const Case c : {Case{5.0f, 1.0f}, Case{-5.0f, -1.0f}}) {
        SCOPED_TRACE(c.steer);
        Engine engine;
        Ground();
        Car car = BuildCar({0.0f, 0.0f, -40.0f}, Quaternion(1, 0, 0, 0));
        Steps(engine, 25);
        SetRolling(car, 10.0f);
        const Vector3 before = car.object->transform().forward();
        car.wheels[0]->SetSteerAngle(c.steer);
        car.wheels[1]->SetSteerAngle(c.steer);
        Steps(engine, 75);
        const float heading = VectorMath::SignedAngle(before, car.object->transform().forward(), Vector3(0.0f, 1.0f, 0.0f));
        // Kinematic yaw rate v tan(steer) / wheelbase = 20 deg/s; tyre slip makes it a little less.
        EXPECT_GT(heading * c.sign, 15.0f);
        EXPECT_LT(heading * c.sign, 32.0f);
        EXPECT_GT(ForwardSpeed(car), 9.0f);
        // The tyres' side slip points outwards of the turn, against the steer.
        WheelHit hit;
        ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
        EXPECT_LT(hit.sidewaysSlip * c.sign, 0.0f);
    }
}

TEST(CarTest, DrivesOnMotorTorqueAndBrakesToAStop)
{
    Engine engine;
    Ground();
    Car car = BuildCar({0.0f, 0.0f, -40.0f}, Quaternion(1, 0, 0, 0));
    Steps(engine, 25);
    for (int i : {2, 3})
        car.wheels[i]->SetMotorTorque(600.0f);
    Steps(engine, 200);

    // 2 x 600 / 0.35 N on 1250 kg: about 2.7 m/s^2 for 4 s.
    const float speed = ForwardSpeed(car);
    EXPECT_GT(speed, 9.0f);
    EXPECT_LT(speed, 12.0f);
    WheelHit driven, rolling;
    ASSERT_TRUE(car.wheels[2]->GetGroundHit(driven));
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(rolling));
    EXPECT_LT(driven.forwardSlip, 0.0f); // driving: the wheel turns faster than the ground
    EXPECT_LT(std::fabs(rolling.forwardSlip), std::fabs(driven.forwardSlip));
    const float groundRpm = speed / WheelRadius * 60.0f / (2.0f * std::numbers::pi_v<float>);
    EXPECT_NEAR(car.wheels[0]->rpm(), groundRpm, 0.02f * groundRpm);

    for (int i : {2, 3})
        car.wheels[i]->SetMotorTorque(0.0f);
    for (auto* w : car.wheels)
        w->SetBrakeTorque(1500.0f);
    const float startZ = car.object->transform().position().z;
    Steps(engine, 1);
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(rolling));
    EXPECT_GT(rolling.forwardSlip, 0.0f); // braking: the ground runs ahead of the wheel
    Steps(engine, 199);
    EXPECT_LT(glm::length(car.body->velocity()), 0.05f);
    EXPECT_EQ(car.wheels[0]->rpm(), 0.0f);
    // Between full grip (1 g) and locked wheels on the asymptote (0.5 g).
    const float distance = car.object->transform().position().z - startZ;
    EXPECT_GT(distance, speed * speed / (2.0f * Gravity));
    EXPECT_LT(distance, 1.1f * speed * speed / Gravity);

    const Vector3 stopped = car.object->transform().position();
    Steps(engine, 50);
    EXPECT_LT(glm::length(car.object->transform().position() - stopped), 0.01f);
}
