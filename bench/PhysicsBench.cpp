// The cost of the physics on a course-like world: a 2 km terrain (513 x 513 height field), 2,000
// static boxes beside the lane, 300 trigger pickups along it and one four-wheel car driving down.
//   BM_CourseFixedStep      one fixed step of our world (engine tick of 0.02 s: wheel pre-steps,
//                           Bullet step, trigger and collision notifications, pose write-back)
//   BM_BareBulletStep       the same shapes in a stock btDiscreteDynamicsWorld built directly, its
//                           car a box on four ray-cast springs (the work our wheels do, minus the
//                           tyre model), set up as ours is: unmoved statics are not re-bounded (they
//                           sleep, and the world does not force every bound), and the solver
//                           iterations match. Stock Bullet still walks all 2,300 statics four times
//                           a step (bounds, island tags twice, kinematic state) and each wheel ray
//                           walks the broadphase tree
//   BM_BareSamePassesStep   the bare world on our Bullet-side classes (the per-step passes walk only
//                           the objects that are not resting statics; the height field walks its
//                           triangles inline), its rays as stock: the Bullet work our step cannot
//                           do without, so ours over it is our own cost
//   BM_StepRatio            the three interleaved; counters "ratio" = ours / stock bare (goal <= 1.3),
//                           "ratio_same_passes" = ours / bare on our passes, and "_cpu" the same on
//                           the thread's CPU clock; "*StepUs" the mean step of each on the wall clock
//   BM_Raycasts1000         1,000 ray casts into our course from 400 m up
//   BM_ShortRaycasts1000    1,000 wheel-length (1.5 m) ray casts just above the ground
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <chrono>
#include <ctime>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletWorldImpl.h"
#include "platform/physics/HeightfieldShapeImpl.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/world/Terrain.h"

using namespace Platform;

namespace {

// 513 samples make 512 cells along each side, so one cell is 2000 / 512 = 3.90625 m wide.
constexpr int Resolution = 513;
constexpr float SizeX = 2000.0f, SizeY = 300.0f, SizeZ = 2000.0f;
// Puts x from -1000 to 1000 and z from 0 to 2000, with the lane at x = 0 down the middle.
const Vector3 Corner{-1000.0f, 0.0f, 0.0f};
constexpr int BoxCount = 2000;
constexpr int PickupCount = 300;
constexpr float Dt = 0.02f;

// The course layout, shared by both worlds.
struct Layout {
    // Stored row by row: j counts along z, i along x, and the sample sits at j * Resolution + i.
    // Values lie within 0 to 1 and are multiplied by SizeY for metres.
    std::vector<float> heights; // normalised
    // The size holds full edge lengths and the yaw is in degrees; both worlds convert them to what
    // their own calls expect.
    struct Box { Vector3 position, size; float yaw; };
    std::vector<Box> boxes;
    std::vector<Vector3> pickups;

    float Height(float x, float z) const // world height under (x, z), bilinear
    {
        const float fx = std::clamp((x - Corner.x) / SizeX, 0.0f, 1.0f) * (Resolution - 1);
        const float fz = std::clamp((z - Corner.z) / SizeZ, 0.0f, 1.0f) * (Resolution - 1);
        // The cell index stops at 511 so that its right and far neighbours stay inside the array.
        // At x = 1000, fx is 512, x0 is 511 and tx is 1, which picks the last sample. Points
        // outside the terrain take the height of its border.
        const int x0 = std::min(static_cast<int>(fx), Resolution - 2), z0 = std::min(static_cast<int>(fz), Resolution - 2);
        const float tx = fx - x0, tz = fz - z0;
        auto h = [&](int i, int j) { return heights[static_cast<std::size_t>(j) * Resolution + i]; };
        const float a = h(x0, z0) + (h(x0 + 1, z0) - h(x0, z0)) * tx;
        const float b = h(x0, z0 + 1) + (h(x0 + 1, z0 + 1) - h(x0, z0 + 1)) * tx;
        return (a + (b - a) * tz) * SizeY;
    }
};

const Layout& CourseLayout()
{
    // Built once, on the first call, and then shared by reference, so both worlds get identical
    // heights, boxes and pickups.
    static const Layout layout = [] {
        Layout l;
        l.heights.resize(static_cast<std::size_t>(Resolution) * Resolution);
        for (int j = 0; j < Resolution; ++j)
            for (int i = 0; i < Resolution; ++i) {
                // The ground falls from about 270 m at z = 0 to about 15 m at z = 2000, with rolls
                // of up to 1.2 m either way, so the normalised heights stay between 0 and 1.
                const float x = Corner.x + SizeX * i / (Resolution - 1), z = SizeZ * j / (Resolution - 1);
                // About 7 degrees downhill along +Z with gentle rolls across.
                l.heights[static_cast<std::size_t>(j) * Resolution + i] =
                    0.9f - 0.85f * z / SizeZ + 0.004f * std::sin(x / 37.0f) * std::sin(z / 53.0f);
            }
        // The fixed seed gives the same course on each run. The draws share one sequence, so
        // adding or reordering one shifts all the boxes after it. The standard does not pin down
        // how the distributions map the numbers, so another standard library may place them
        // differently.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> side(12.0f, 300.0f), along(0.0f, 1950.0f), extent(0.5f, 3.0f), turn(0.0f, 90.0f);
        for (int i = 0; i < BoxCount; ++i) {
            // Odd boxes go to the right and even ones to the left, their centres at least 12 m
            // from the middle, which leaves the lane free.
            const float x = (i % 2 ? 1.0f : -1.0f) * side(rng), z = along(rng);
            const Vector3 size{extent(rng), extent(rng), extent(rng)};
            // Half the box height is added because the position is the centre, so the box rests on
            // the ground under its middle.
            l.boxes.push_back({{x, l.Height(x, z) + size.y * 0.5f, z}, size, turn(rng)});
        }
        for (int i = 0; i < PickupCount; ++i) {
            // Pickups stand 6 m apart, from z = 40 to 40 + 6 * 299 = 1834, all on the car's line.
            const float z = 40.0f + 6.0f * i;
            l.pickups.push_back({0.0f, l.Height(0.0f, z) + 1.0f, z});
        }
        return l;
    }();
    return layout;
}

Vector3 CarStart()
{
    return {0.0f, CourseLayout().Height(0.0f, 20.0f) + 0.2f, 20.0f};
}

Quaternion CarStartRotation()
{
    // The slope leaves out the rolls: 0.85 * 300 / 2000 = 0.1275, or about 7.3 degrees. A positive
    // turn about +X swings the +Z nose downwards.
    const float slope = std::atan(0.85f * SizeY / SizeZ);
    return glm::angleAxis(slope, Vector3(1.0f, 0.0f, 0.0f)); // nose down the hill
}

// ---- Our world -------------------------------------------------------------------------

struct OurCourse {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    Rigidbody* car = nullptr;
    int stepsSinceReset = 0;

    OurCourse()
    {
        const Layout& layout = CourseLayout();
        auto* terrainObject = GameObject::Create("Terrain");
        // This terrain is placed by its lowest corner, whereas the Bullet shape in BareCourse is
        // placed by its centre.
        terrainObject->transform().SetPosition(Corner);
        auto data = std::make_shared<TerrainData>("course");
        data->SetSize({SizeX, SizeY, SizeZ});
        data->SetHeightmapResolution(Resolution);
        data->SetHeights(0, 0, Resolution, Resolution, layout.heights);
        terrainObject->AddComponent<Terrain>()->SetTerrainData(data);

        auto* props = GameObject::Create("Props");
        for (const auto& b : layout.boxes) {
            auto* go = GameObject::Create("Box", props);
            go->SetLayer(Layers::Obstacles);
            go->transform().SetPositionAndRotation(b.position, glm::angleAxis(glm::radians(b.yaw), Vector3(0, 1, 0)));
            go->AddComponent<BoxCollider>()->SetSize(b.size);
        }
        auto* pickups = GameObject::Create("Pickups");
        for (const Vector3& p : layout.pickups) {
            auto* go = GameObject::Create("Coin", pickups);
            go->SetLayer(Layers::Pickups);
            go->transform().SetPosition(p);
            auto* sphere = go->AddComponent<SphereCollider>();
            sphere->SetRadius(0.75f);
            sphere->SetIsTrigger(true);
        }
        BuildCar();
        // 25 ticks are half a second of game time. They run in the constructor, so no benchmark
        // times them, and they bypass Step, so the reset counter stays at 0.
        for (int i = 0; i < 25; ++i) // settle on the suspension
            engine->Tick(Dt);
    }

    void BuildCar()
    {
        auto* object = GameObject::Create("Car");
        object->SetLayer(Layers::Player);
        object->transform().SetPositionAndRotation(CarStart(), CarStartRotation());
        auto* box = object->AddComponent<BoxCollider>();
        // The box spans 0.5 to 1.2 m above the car's origin, which leaves room for the wheels
        // below. BareCourse repeats these dimensions, and the two must be changed together.
        box->SetCenter({0.0f, 0.85f, 0.0f});
        box->SetSize({1.7f, 0.7f, 4.0f});
        car = object->AddComponent<Rigidbody>();
        car->SetMass(1200.0f);
        car->SetCenterOfMass({0.0f, 0.45f, 0.0f});
        car->SetAngularDrag(0.3f);
        car->SetSolverIterations(12);
        car->SetSolverVelocityIterations(4);
        // A spring frequency of 2.2 Hz gives omega of about 13.8 rad/s. With 300 kg per wheel, a
        // quarter of the car, the spring rate comes to about 57,300 N/m.
        const float omega = 2.0f * std::numbers::pi_v<float> * 2.2f;
        const float spring = omega * omega * 300.0f;
        int index = 0;
        for (float z : {1.25f, -1.25f})
            for (float x : {-0.8f, 0.8f}) {
                auto* go = GameObject::Create("Wheel Collider " + std::to_string(index), object);
                go->SetLayer(Layers::Player);
                // The last term is the sag under the car's weight, 9.81 / 191 = 0.051 m, so the
                // wheel sits about 0.449 m above the car's origin.
                go->transform().SetLocalPosition({x, 0.35f + 0.15f - 9.81f / (omega * omega), z});
                auto* wheel = go->AddComponent<WheelCollider>();
                wheel->SetMass(25.0f);
                wheel->SetRadius(0.35f);
                // The damper is written as 2 * ratio * sqrt(mass * spring) with a ratio of 0.5,
                // about 4,150 N s/m.
                wheel->SetSuspensionSpring({spring, 2.0f * 0.5f * std::sqrt(300.0f * spring), 0.5f});
                wheel->SetForwardFriction({0.4f, 1.0f, 0.8f, 0.5f, 1.0f});
                wheel->SetSidewaysFriction({0.25f, 1.0f, 0.6f, 0.75f, 0.8f});
                // The outer loop takes the front axle first, so indices 2 and 3 are the rear
                // wheels, and they alone are driven.
                if (index >= 2)
                    wheel->SetMotorTorque(300.0f);
                if (index == 0)
                    wheel->ConfigureVehicleSubsteps(5.0f, 12, 15);
                ++index;
            }
    }

    void Step()
    {
        engine->Tick(Dt);
        // Back to the top before the car leaves the course (every 60 s of driving), or when it
        // has stuck against a prop, so the step always measures a car that drives.
        const bool stuck = stepsSinceReset > 150 && glm::length(car->velocity()) < 1.0f;
        // The counter is raised in the first operand, so it advances on each step whatever the
        // other tests say. Slow speed counts as stuck only after 150 steps (3 s), because a car
        // just put back at the start is standing still.
        if (++stepsSinceReset >= 3000 || stuck || car->position().z > 1900.0f || car->position().y < -50.0f) {
            car->SetPosition(CarStart());
            car->SetRotation(CarStartRotation());
            // Both velocities are cleared, or the car would start again with the speed it had at
            // the end.
            car->SetVelocity(Vector3(0.0f));
            car->SetAngularVelocity(Vector3(0.0f));
            stepsSinceReset = 0;
        }
    }
};

// ---- The same shapes in bare Bullet -----------------------------------------------------

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }

template <class World, class Terrain> struct BareCourse {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &config};
    std::vector<float> terrainHeights;
    std::unique_ptr<Terrain> terrainShape;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::unique_ptr<btCompoundShape> carShape;
    std::unique_ptr<btBoxShape> carBox;
    std::unique_ptr<btDefaultMotionState> carMotion;
    std::unique_ptr<btRigidBody> car;
    // Compression of each wheel at the previous step, from which Suspension derives the damper
    // speed.
    float previousCompression[4] = {};
    int stepsSinceReset = 0;

    BareCourse()
    {
        const Layout& layout = CourseLayout();
        world.setGravity({0.0f, -9.81f, 0.0f});
        world.setForceUpdateAllAabbs(false);
        for (float h : layout.heights)
            terrainHeights.push_back(h * SizeY);
        terrainShape = std::make_unique<Terrain>(Resolution, Resolution, terrainHeights.data(), 0.0f, SizeY, 1, false);
        terrainShape->setLocalScaling({SizeX / (Resolution - 1), 1.0f, SizeZ / (Resolution - 1)});
        terrainShape->buildAccelerator();
        AddStatic(terrainShape.get(), btTransform(btQuaternion::getIdentity(), Bt(Corner + Vector3(SizeX, SizeY, SizeZ) * 0.5f)), false);

        for (const auto& b : layout.boxes) {
            shapes.push_back(std::make_unique<btBoxShape>(Bt(b.size * 0.5f)));
            AddStatic(shapes.back().get(), btTransform(btQuaternion(btVector3(0, 1, 0), glm::radians(b.yaw)), Bt(b.position)), false);
        }
        for (const Vector3& p : layout.pickups) {
            shapes.push_back(std::make_unique<btSphereShape>(0.75f));
            AddStatic(shapes.back().get(), btTransform(btQuaternion::getIdentity(), Bt(p)), true);
        }

        carBox = std::make_unique<btBoxShape>(btVector3(0.85f, 0.35f, 2.0f));
        carShape = std::make_unique<btCompoundShape>();
        carShape->addChildShape(btTransform(btQuaternion::getIdentity(), {0.0f, 0.85f - 0.45f, 0.0f}), carBox.get());
        btVector3 inertia;
        carShape->calculateLocalInertia(1200.0f, inertia);
        carMotion = std::make_unique<btDefaultMotionState>(StartPose());
        btRigidBody::btRigidBodyConstructionInfo info(1200.0f, carMotion.get(), carShape.get(), inertia);
        car = std::make_unique<btRigidBody>(info);
        car->setActivationState(DISABLE_DEACTIVATION);
        car->setDamping(0.0f, 0.3f);
        world.addRigidBody(car.get());
        world.getSolverInfo().m_numIterations = 12;
        for (int i = 0; i < 25; ++i)
            Step();
    }

    btTransform StartPose() const
    {
        const Quaternion r = CarStartRotation();
        // Bullet's quaternion constructor takes w last.
        const btQuaternion q(r.x, r.y, r.z, r.w);
        // The rigid body sits at the centre of mass, 0.45 m up the car.
        return btTransform(q, Bt(CarStart()) + btTransform(q) * btVector3(0.0f, 0.45f, 0.0f));
    }

    void AddStatic(btCollisionShape* shape, const btTransform& pose, bool trigger)
    {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape);
        object->setWorldTransform(pose);
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        object->setActivationState(ISLAND_SLEEPING); // a static that never moves is bounded once
        objects.push_back(std::move(object));
    }

    // Four ray-cast springs with the car's rates, a lateral grip and a rear drive force.
    void Suspension()
    {
        const btTransform& pose = car->getWorldTransform();
        const btVector3 up = pose.getBasis() * btVector3(0, 1, 0);
        const btVector3 forward = pose.getBasis() * btVector3(0, 0, 1);
        const btVector3 right = pose.getBasis() * btVector3(1, 0, 0);
        // The same rates as in BuildCar; c equals the damper there because 2 * 0.5 cancels out.
        const float omega = 2.0f * std::numbers::pi_v<float> * 2.2f, k = omega * omega * 300.0f, c = std::sqrt(300.0f * k);
        int index = 0;
        for (float z : {1.25f, -1.25f})
            for (float x : {-0.8f, 0.8f}) {
                // The same wheel height as in BuildCar, less 0.45 because this body's origin is
                // its centre of mass.
                const btVector3 anchor = pose * btVector3(x, 0.35f + 0.15f - 9.81f / (omega * omega) - 0.45f, z);
                // The ray covers the wheel radius of 0.35 m plus 0.3 m of spring travel.
                const btVector3 end = anchor - up * 0.65f;
                btCollisionWorld::ClosestRayResultCallback ray(anchor, end);
                world.rayTest(anchor, end, ray);
                float compression = 0.0f;
                if (ray.hasHit() && ray.m_collisionObject != car.get()) {
                    // A hit at 0.69 of the ray gives 0.2015 m of compression. That is 0.0515 m
                    // past the 0.15 m offset, or about 2,950 N at rest, close to the 2,943 N that
                    // a quarter of the car weighs.
                    compression = std::clamp(0.65f - 0.65f * ray.m_closestHitFraction, 0.0f, 0.3f);
                    const float speed = (compression - previousCompression[index]) / Dt;
                    // Held at zero or above, since the ground can push a wheel but not pull it.
                    const float load = std::max(0.0f, k * (compression - 0.15f) + c * speed);
                    // Bullet wants the point relative to the centre of mass, both for the velocity
                    // query and for applying the force.
                    const btVector3 point = ray.m_hitPointWorld - car->getCenterOfMassPosition();
                    const btVector3 v = car->getVelocityInLocalPoint(point);
                    // The force that would stop the sideways slip of 300 kg within one step,
                    // limited to 0.8 of the load. A slip of 0.1 m/s asks for 1,500 N.
                    const float lateral = std::clamp(-v.dot(right) * 300.0f / Dt, -0.8f * load, 0.8f * load);
                    const float drive = index >= 2 ? 300.0f / 0.35f : 0.0f;
                    car->applyForce(ray.m_hitNormalWorld * load + right * lateral + forward * drive, point);
                }
                // Outside the test on purpose: a wheel in the air stores 0, and the index must
                // advance for all four wheels.
                previousCompression[index++] = compression;
            }
    }

    void Step()
    {
        Suspension();
        // Zero substeps makes Bullet advance by exactly the given time in one step, with no
        // leftover carried over. The suspension forces must be applied before it, because Bullet
        // clears them after stepping.
        world.stepSimulation(Dt, 0, Dt);
        const bool stuck = stepsSinceReset > 150 && car->getLinearVelocity().length() < 1.0f;
        if (++stepsSinceReset >= 3000 || stuck || car->getCenterOfMassPosition().z() > 1900.0f) {
            car->setWorldTransform(StartPose());
            car->setLinearVelocity({0, 0, 0});
            car->setAngularVelocity({0, 0, 0});
            stepsSinceReset = 0;
        }
    }

    ~BareCourse()
    {
        // The bodies and shapes are declared after the world and so are destroyed before it.
        // Taking them out here keeps the world from holding pointers to freed objects.
        world.removeRigidBody(car.get());
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
    }
};

void BM_CourseFixedStep(benchmark::State& state)
{
    OurCourse course;
    for (auto _ : state)
        course.Step();
    // Shows that the car was moving when the timing ended; a speed near zero would mean that a
    // parked car had been measured.
    state.counters["carSpeed"] = glm::length(course.car->velocity());
}
BENCHMARK(BM_CourseFixedStep)->Unit(benchmark::kMicrosecond);

using StockBare = BareCourse<btDiscreteDynamicsWorld, btHeightfieldTerrainShape>;
using SamePassesBare = BareCourse<BulletWorldImpl, HeightfieldShape>;

void BM_BareBulletStep(benchmark::State& state)
{
    StockBare course;
    for (auto _ : state)
        course.Step();
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);

void BM_BareSamePassesStep(benchmark::State& state)
{
    SamePassesBare course;
    for (auto _ : state)
        course.Step();
    state.counters["passedObjects"] = course.world.WalkedCount();
}
BENCHMARK(BM_BareSamePassesStep)->Unit(benchmark::kMicrosecond);

void BM_StepRatio(benchmark::State& state)
{
    OurCourse ours;
    StockBare bare;
    SamePassesBare same;
    using Clock = std::chrono::steady_clock;
    double ourSeconds = 0.0, bareSeconds = 0.0, sameSeconds = 0.0, ourCpu = 0.0, bareCpu = 0.0, sameCpu = 0.0;
    // The thread's own clock beside the wall clock: on a shared machine the wall clock also counts
    // the time other processes held the core.
    auto cpuNow = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
    };
    auto time = [&](auto& course, double& wall, double& cpu) {
        const double c0 = cpuNow();
        const auto w0 = Clock::now();
        for (int i = 0; i < 50; ++i)
            course.Step();
        const double seconds = std::chrono::duration<double>(Clock::now() - w0).count();
        cpu += cpuNow() - c0;
        wall += seconds;
        return seconds;
    };
    for (auto _ : state) {
        const double mine = time(ours, ourSeconds, ourCpu);
        time(bare, bareSeconds, bareCpu);
        time(same, sameSeconds, sameCpu);
        state.SetIterationTime(mine); // one iteration is 50 steps of ours
    }
    const double steps = 50.0 * static_cast<double>(state.iterations());
    state.counters["ourStepUs"] = 1e6 * ourSeconds / steps;
    state.counters["bareStepUs"] = 1e6 * bareSeconds / steps;
    state.counters["bareSamePassesStepUs"] = 1e6 * sameSeconds / steps;
    state.counters["ratio"] = bareSeconds > 0.0 ? ourSeconds / bareSeconds : 0.0;
    state.counters["ratio_cpu"] = bareCpu > 0.0 ? ourCpu / bareCpu : 0.0;
    state.counters["ratio_same_passes"] = sameSeconds > 0.0 ? ourSeconds / sameSeconds : 0.0;
    state.counters["ratio_same_passes_cpu"] = sameCpu > 0.0 ? ourCpu / sameCpu : 0.0;
}
BENCHMARK(BM_StepRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Raycasts1000(benchmark::State& state)
{
    OurCourse course;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(-300.0f, 300.0f), z(0.0f, 1950.0f), tilt(-0.3f, 0.3f);
    std::vector<std::pair<Vector3, Vector3>> rays;
    // The rays are drawn before the timed loop. They start well above the highest ground, about
    // 271 m, and tilt up to about 17 degrees on each axis, so those near either end of the course
    // can miss.
    for (int i = 0; i < 1000; ++i)
        rays.push_back({{x(rng), 400.0f, z(rng)}, glm::normalize(Vector3(tilt(rng), -1.0f, tilt(rng)))});
    int hits = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter reports the hits of one pass of 1,000 rays.
        hits = 0;
        for (const auto& [origin, direction] : rays) {
            RaycastHit hit;
            hits += Physics::Raycast(origin, direction, hit, 1000.0f, Layers::DefaultRaycastLayers) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_Raycasts1000)->Unit(benchmark::kMicrosecond);

// What a wheel or a ground probe asks: 1,000 rays of 1.5 m starting 1 m above the ground.
void BM_ShortRaycasts1000(benchmark::State& state)
{
    OurCourse course;
    std::mt19937 rng(12);
    std::uniform_real_distribution<float> x(-300.0f, 300.0f), z(0.0f, 1950.0f);
    std::vector<Vector3> origins;
    for (int i = 0; i < 1000; ++i) {
        Vector3 above{x(rng), 400.0f, z(rng)};
        RaycastHit ground;
        // Finds the surface with a long ray straight down. If nothing is hit, the origin stays at
        // 400 m and its short ray will miss too.
        if (Physics::Raycast(above, {0.0f, -1.0f, 0.0f}, ground, 1000.0f))
            above.y = ground.point.y + 1.0f;
        origins.push_back(above);
    }
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const Vector3& origin : origins) {
            RaycastHit hit;
            // With 1 m to the surface and 1.5 m of length, the hit comes about two thirds of the
            // way along the ray.
            hits += Physics::Raycast(origin, {0.0f, -1.0f, 0.0f}, hit, 1.5f) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_ShortRaycasts1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
