// The shortcuts the physics step takes give Bullet's results to the bit: the per-step passes that
// skip the resting statics, wheel casts that share one broadphase query per vehicle, and the
// height field's own triangle walk; and terrain contacts that pass over triangles out of reach.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include <btBulletCollisionCommon.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HeightfieldShapeImpl.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainContactAlgorithmImpl.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/physics/WheelCollider.h"

using namespace Platform;

namespace {

// Gets no Rigidbody, which is what makes it a static. The yaw is in degrees about the vertical
// axis.
GameObject* StaticBox(Vector3 position, Vector3 size, float yaw = 0.0f)
{
    auto* go = GameObject::Create("Prop");
    go->transform().SetPositionAndRotation(position, glm::angleAxis(glm::radians(yaw), Vector3(0, 1, 0)));
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

Rigidbody* Ball(Vector3 position)
{
    auto* go = GameObject::Create("Ball");
    go->transform().SetPosition(position);
    auto* body = go->AddComponent<Rigidbody>();
    go->AddComponent<SphereCollider>()->SetRadius(0.4f);
    return body;
}

// A rolling height field with props, pickups, falling balls, a kinematic mover carrying a
// trigger and a driving car; things are added, moved, woken, made kinematic and removed on the
// way, so the world's object array is reordered under the passes.
struct Course {
    // Holds the twelve balls first, then the mover, then the car. Events picks balls by index, and
    // the car stays last until step 80 appends another ball.
    std::vector<Rigidbody*> bodies;
    // Pointers stay in the list after their object is destroyed, so an index used for a removed
    // prop must not be read again.
    std::vector<GameObject*> props;
    std::vector<WheelCollider*> wheels;
    Rigidbody* mover = nullptr;

    // Apart: a listener of its own between the wheels' pre-steps, so each wheel steps alone.
    explicit Course(bool apart = false)
    {
        auto* ground = GameObject::Create("Ground");
        // The field is 120 m by 160 m and starts at this corner, so it covers x from -60 to 60 and
        // z from -20 to 140.
        ground->transform().SetPosition({-60.0f, -10.0f, -20.0f});
        HeightField field{33, 33, 120.0f, 20.0f, 160.0f, {}};
        // Base height 0.5 of 20 m cancels the object's -10, putting the start near y = 0. Along z
        // the ground drops 0.15 x 20 = 3 m over the whole length, with ripples of up to 0.2 m
        // across x.
        for (int z = 0; z < 33; ++z)
            for (int x = 0; x < 33; ++x)
                field.heights.push_back(0.5f - 0.15f * static_cast<float>(z) / 32.0f + 0.01f * std::sin(static_cast<float>(x)));
        ground->AddComponent<TerrainCollider>()->SetHeightField(field);

        // A fixed seed gives each Course built in this program the same layout. The runs compared
        // by the tests depend on that, so a change to the number or order of draws must apply to
        // both sides.
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> x(-20.0f, 20.0f), z(0.0f, 60.0f), extent(0.5f, 2.0f), yaw(0.0f, 90.0f);
        for (int i = 0; i < 120; ++i)
            props.push_back(StaticBox({x(rng), 0.0f, z(rng)}, {extent(rng), extent(rng), extent(rng)}, yaw(rng)));
        // Trigger spheres every 3 m from z = 5 to z = 62 on the line x = 0, where the car starts.
        // They have no body, so with the 120 props they make up the 140 resting statics.
        for (int i = 0; i < 20; ++i) {
            auto* coin = GameObject::Create("Coin");
            coin->transform().SetPosition({0.0f, 0.5f, 5.0f + 3.0f * static_cast<float>(i)});
            auto* sphere = coin->AddComponent<SphereCollider>();
            sphere->SetRadius(0.75f);
            sphere->SetIsTrigger(true);
        }
        // Starting heights rise by a metre per ball, from 4 to 15, so the balls do not land
        // together.
        for (int i = 0; i < 12; ++i)
            bodies.push_back(Ball({x(rng), 4.0f + static_cast<float>(i), z(rng)}));

        auto* moverObject = GameObject::Create("Mover");
        moverObject->transform().SetPosition({3.0f, 0.5f, 10.0f});
        mover = moverObject->AddComponent<Rigidbody>();
        mover->SetIsKinematic(true);
        moverObject->AddComponent<BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
        // The sensor is a child without a Rigidbody of its own. Its trigger travels with the
        // mover, and so has to be walked at each step although it is no body in the list.
        auto* sensor = GameObject::Create("Sensor", moverObject);
        auto* trigger = sensor->AddComponent<SphereCollider>();
        trigger->SetRadius(1.5f);
        trigger->SetIsTrigger(true);
        bodies.push_back(mover);

        auto* car = GameObject::Create("Car");
        car->transform().SetPosition({0.0f, 0.5f, 2.0f});
        auto* box = car->AddComponent<BoxCollider>();
        box->SetCenter({0.0f, 0.85f, 0.0f});
        box->SetSize({1.7f, 0.7f, 4.0f});
        auto* carBody = car->AddComponent<Rigidbody>();
        carBody->SetMass(1200.0f);
        carBody->SetCenterOfMass({0.0f, 0.45f, 0.0f});
        int index = 0;
        // The front pair comes first, as wheels 0 and 1, and is steered by 8 and 7; wheels 2 and 3
        // at the back get the motor torque.
        for (float wz : {1.25f, -1.25f})
            for (float wx : {-0.8f, 0.8f}) {
                auto* go = GameObject::Create("Wheel " + std::to_string(index), car);
                go->transform().SetLocalPosition({wx, 0.3f, wz});
                auto* wheel = go->AddComponent<WheelCollider>();
                // Added straight after its wheel, so that it falls between this wheel and the
                // next. It does nothing itself; its place in the list is what keeps the wheels
                // from being stepped together.
                if (apart)
                    PhysicsWorld::Get().AddPreStepListener([](float) {});
                wheels.push_back(wheel);
                wheel->SetRadius(0.35f);
                wheel->SetSuspensionSpring({30000.0f, 3000.0f, 0.5f});
                if (index >= 2)
                    wheel->SetMotorTorque(250.0f);
                else
                    wheel->SetSteerAngle(index == 0 ? 8.0f : 7.0f);
                ++index;
            }
        // Must stay the last body added here: the region cast test takes the car from the back of
        // the list.
        bodies.push_back(carBody);
    }

    // The changes made at some steps on the way.
    void Events(int step)
    {
        if (step == 40)
            Object::Destroy(props[5]); // the last object takes its index
        if (step == 60)
            props[7]->transform().SetPosition({1.0f, 0.2f, 30.0f}); // a static moves
        if (step == 80)
            bodies.push_back(Ball({0.5f, 6.0f, 20.0f}));
        // Ball 2 is kinematic for 20 steps and then dynamic again, so it changes kind while it is
        // in the world.
        if (step == 100)
            bodies[2]->SetIsKinematic(true);
        if (step == 120)
            bodies[2]->SetIsKinematic(false);
        if (step == 140)
            props.push_back(StaticBox({-2.0f, 0.0f, 25.0f}, {1.0f, 1.0f, 1.0f}));
        if (step == 150)
            bodies[3]->WakeUp();
        // Off for 20 steps and then back, so the prop leaves the simulation and returns to it
        // while the car is driving.
        if (step == 160)
            props[9]->SetActive(false);
        if (step == 180)
            props[9]->SetActive(true);
        // Runs at steps 5, 10 and so on up to 235, which makes 47 short moves in a 240-step drive.
        if (step > 0 && step % 5 == 0)
            mover->MovePosition(mover->position() + Vector3(0.1f, 0.0f, 0.2f));
    }
};

// Drives a fresh course for 240 steps and returns what its bodies and wheels did as raw float
// bits. Two calls that differ in one flag can then be compared value by value, and passed receives
// the number of objects the last step walked.
std::vector<std::uint32_t> Drive(bool bulletPasses, int& passed, bool wheelsApart = false)
{
    // The engine has to exist before the world is fetched or the course is built. A new one for
    // each run keeps state from an earlier drive out of the trace.
    Engine engine;
    // Chosen before the course exists, so the whole run uses one kind of pass.
    PhysicsWorld::Get().UseBulletPasses(bulletPasses);
    Course scene(wheelsApart);
    std::vector<std::uint32_t> trace;
    // Bits rather than floats: a zero of the other sign counts as a difference, and a NaN still
    // equals an identical NaN.
    auto record = [&](float v) { trace.push_back(std::bit_cast<std::uint32_t>(v)); };
    for (int step = 0; step < 240; ++step) {
        scene.Events(step);
        engine.Tick(0.02);
        // A body gives 14 values and a wheel 4. With 14 bodies and 4 wheels a step adds 212, and
        // from step 80, with one more ball, 226. Step 80 therefore begins at value 80 x 212 =
        // 16960, which helps to place a reported difference.
        for (Rigidbody* b : scene.bodies) {
            const Vector3 p = b->position(), v = b->velocity(), w = b->angularVelocity();
            const Quaternion r = b->rotation();
            for (float f : {p.x, p.y, p.z, r.w, r.x, r.y, r.z, v.x, v.y, v.z, w.x, w.y, w.z})
                record(f);
            record(b->IsSleeping() ? 1.0f : 0.0f);
        }
        for (WheelCollider* w : scene.wheels) {
            WheelHit hit;
            record(w->rotationSpeed());
            // -1 stands for a wheel off the ground, so contact lost in one run alone shows in the
            // trace.
            record(w->GetGroundHit(hit) ? hit.force : -1.0f);
            record(hit.forwardSlip);
            record(hit.sidewaysSlip);
        }
    }
    // By the last step the scene has 13 balls, the mover and the car, 15 bodies in all; the
    // mover's trigger makes 16.
    passed = PhysicsWorld::Get().PassedObjectCount();
    return trace;
}

} // namespace

TEST(StepPassesTest, SkippingTheRestingStaticsStepsExactlyAsBulletsOwnPasses)
{
    int bulletPassed = 0, ourPassed = 0;
    const auto bullet = Drive(true, bulletPassed);
    const auto ours = Drive(false, ourPassed);
    ASSERT_EQ(bullet.size(), ours.size());
    // The trace's size stands for no difference. Searching for the first mismatch gives one index
    // to report instead of two traces of some 53000 values.
    std::size_t firstDifference = bullet.size();
    for (std::size_t i = 0; i < bullet.size() && firstDifference == bullet.size(); ++i)
        if (bullet[i] != ours[i])
            firstDifference = i;
    EXPECT_EQ(firstDifference, bullet.size()) << "the traces part at value " << firstDifference;
    // Only the bodies and the mover's trigger are walked, not the 140 statics.
    EXPECT_EQ(ourPassed, 16);
}

TEST(StepPassesTest, WheelsSteppedSideBySideMatchWheelsSteppedOneByOne)
{
    // Both runs use the same passes, and the count is not looked at here; the extra listeners are
    // the one thing that differs.
    int passed = 0;
    const auto together = Drive(false, passed);
    const auto apart = Drive(false, passed, true);
    ASSERT_EQ(together.size(), apart.size());
    std::size_t firstDifference = together.size();
    for (std::size_t i = 0; i < together.size() && firstDifference == together.size(); ++i)
        if (together[i] != apart[i])
            firstDifference = i;
    EXPECT_EQ(firstDifference, together.size()) << "the traces part at value " << firstDifference;
}

namespace {

struct CastCase {
    Vector3 origin, direction;
    float length;
};

// Casts one ray twice, once alone and once through the region from lo to hi, and expects the same
// answer to the bit. A failed ASSERT leaves this helper but not the test that called it, so later
// casts still run.
void ExpectSameHit(PhysicsWorld& world, Vector3 lo, Vector3 hi, const CastCase& c, int mask, const Rigidbody* ignore, const std::string& what)
{
    RaycastHit plain, region;
    const bool a = world.Raycast(c.origin, c.direction, plain, c.length, mask, QueryTriggerInteraction::Ignore, ignore);
    const bool b = world.RaycastInRegion(lo, hi, c.origin, c.direction, region, c.length, mask, QueryTriggerInteraction::Ignore, ignore);
    ASSERT_EQ(a, b) << what;
    // After two misses there is no hit to compare.
    if (!a)
        return;
    // This is the check that settles ties: surfaces in one plane give equal distances and points,
    // and just the collider tells which was met first.
    EXPECT_EQ(plain.collider, region.collider) << what;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(plain.distance), std::bit_cast<std::uint32_t>(region.distance)) << what;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(plain.point[i]), std::bit_cast<std::uint32_t>(region.point[i])) << what;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(plain.normal[i]), std::bit_cast<std::uint32_t>(region.normal[i])) << what;
    }
}

} // namespace

TEST(StepPassesTest, CastsSharingARegionHitWhatSingleCastsHitTiesIncluded)
{
    Engine engine;
    // Events is not called in this test, so the props and bodies are those the constructor made.
    Course scene;
    // Stacked twins: two props whose tops are the same plane, so a cast meets both at once and
    // the broadphase order decides.
    for (int i = 0; i < 6; ++i) {
        // Both tops lie at y = 1 + 1 = 2. In z the pair spans 11.5 to 12.5 and 11.7 to 12.7, so a
        // cast down at z = 12.1 is over both. Neighbours stand half a metre apart and are 1 m
        // wide, so they overlap too.
        StaticBox({-6.0f + 0.5f * static_cast<float>(i), 1.0f, 12.0f}, {1.0f, 2.0f, 1.0f});
        StaticBox({-6.0f + 0.5f * static_cast<float>(i), 1.0f, 12.2f}, {1.0f, 2.0f, 1.0f});
    }
    // 0.6 s of simulation sets the balls and the car moving before the casts; no step is run after
    // this.
    for (int i = 0; i < 30; ++i)
        engine.Tick(0.02);
    PhysicsWorld& world = PhysicsWorld::Get();

    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const Vector3 lo{-8.0f, -6.0f, 8.0f}, hi{4.0f, 4.0f, 16.0f};
    std::vector<CastCase> casts;
    for (int i = 0; i < 400; ++i) {
        const Vector3 o = lo + (hi - lo) * Vector3(u(rng), u(rng), u(rng));
        // Directions point downwards with some sideways lean and are not unit length. Origins fill
        // the region, so casts starting near its border can leave it.
        Vector3 d{u(rng) - 0.5f, -u(rng), u(rng) - 0.5f};
        if (i % 4 == 0)
            d = {0.0f, -1.0f, 0.0f}; // straight down: zero components take Bullet's large inverse
        casts.push_back({o, d, 0.5f + 4.0f * u(rng)});
    }
    // From y = 3 with a length of 2 these reach y = 1, passing the shared tops at y = 2 on the
    // way.
    for (int i = 0; i < 6; ++i) // onto the twins' shared tops
        casts.push_back({{-6.0f + 0.5f * static_cast<float>(i), 3.0f, 12.1f}, {0.0f, -1.0f, 0.0f}, 2.0f});
    casts.push_back({{-7.0f, 3.0f, 12.1f}, {1.0f, -0.2f, 0.0f}, 40.0f}); // leaves the region: cast alone

    const Rigidbody* car = scene.bodies.back();
    // The blocks below change the scene as the loop goes, so later casts run against what earlier
    // rounds left behind.
    for (std::size_t i = 0; i < casts.size(); ++i) {
        const CastCase& c = casts[i];
        const std::string what = "cast " + std::to_string(i);
        ExpectSameHit(world, lo, hi, c, Layers::DefaultRaycastLayers, nullptr, what);
        ExpectSameHit(world, lo, hi, c, Layers::DefaultRaycastLayers, car, what + " past the car");
        // What appears, moves or goes between casts into one region is seen by the next.
        if (i % 50 == 0) {
            // Puts one of props 0 to 8 on the ray's path. With no step between casts,
            // SyncTransforms has to carry the new pose into the world before the two casts are
            // compared.
            scene.props[static_cast<std::size_t>(i / 50)]->transform().SetPosition(c.origin + c.direction * 0.5f);
            world.SyncTransforms();
            ExpectSameHit(world, lo, hi, c, Layers::DefaultRaycastLayers, nullptr, what + " into a moved prop");
        }
        if (i % 50 == 20) {
            // Unlike the moved prop, a new collider gets no SyncTransforms: both casts must see it
            // as soon as it is created. The ball added at 30 is checked the same way.
            scene.props.push_back(StaticBox(c.origin + c.direction * 0.3f, {0.6f, 0.6f, 0.6f}));
            ExpectSameHit(world, lo, hi, c, Layers::DefaultRaycastLayers, nullptr, what + " into a new prop");
        }
        if (i % 50 == 30) {
            Ball(c.origin + c.direction * 0.6f);
            ExpectSameHit(world, lo, hi, c, Layers::DefaultRaycastLayers, nullptr, what + " into a new body");
        }
        if (i % 50 == 40) {
            // The last prop is the one added 20 casts earlier, so the cast it was built on is
            // repeated: at i = 40 that is cast 20. The dead pointer stays at the back until the
            // next round adds another prop, 30 casts on.
            Object::DestroyImmediate(scene.props.back());
            ExpectSameHit(world, lo, hi, casts[i - 20], Layers::DefaultRaycastLayers, nullptr, what + " where a prop went");
        }
    }
}

namespace {

// Every triangle a walk hands over: its part and index, then its nine coordinates' bits.
struct TriangleLog final : btTriangleCallback {
    // Eleven values a triangle, so triangle n starts at 11n. Because they are appended in call
    // order, comparing two logs compares the order of the walk as well.
    std::vector<std::uint32_t> values;
    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override
    {
        values.push_back(static_cast<std::uint32_t>(partId));
        values.push_back(static_cast<std::uint32_t>(triangleIndex));
        // Takes x, y and z; the fourth component of a btVector3 is left out.
        for (int v = 0; v < 3; ++v)
            for (int i = 0; i < 3; ++i)
                values.push_back(std::bit_cast<std::uint32_t>(triangle[v][i]));
    }
};

} // namespace

TEST(StepPassesTest, TheHeightFieldWalkHandsOverBulletsTrianglesInBulletsOrder)
{
    // The two sides differ, so a walk that mixed up rows and columns would not match.
    constexpr int W = 37, L = 29;
    std::vector<float> heights;
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> h(0.0f, 40.0f);
    for (int i = 0; i < W * L; ++i)
        heights.push_back(i % 7 == 0 ? 20.0f : h(rng)); // some equal heights, for the min/max ties
    // Every way of cutting the cells, both windings, and an uneven scale.
    for (int variant = 0; variant < 16; ++variant) {
        // Each bit of the variant is one switch: variant 5 is binary 0101, which flips the edges
        // and uses the zigzag cut.
        const bool flipEdges = variant & 1, diamond = variant & 2, zigzag = variant & 4, winding = variant & 8;
        btHeightfieldTerrainShape bullet(W, L, heights.data(), 0.0f, 40.0f, 1, flipEdges);
        HeightfieldShape ours(W, L, heights.data(), 0.0f, 40.0f, 1, flipEdges);
        // The cast gives both list entries one pointer type, which the braced list needs. Both
        // shapes have to receive the same settings, or the walks would differ for that reason.
        for (btHeightfieldTerrainShape* s : {&bullet, static_cast<btHeightfieldTerrainShape*>(&ours)}) {
            s->setUseDiamondSubdivision(diamond);
            s->setUseZigzagSubdivision(zigzag);
            s->setFlipTriangleWinding(winding);
            s->setLocalScaling(btVector3(0.23f, 1.0f, 2.8f));
        }
        // Bullet centres the field, so it spans about 4.1 m either side in x, 20 in y and 39.2 in
        // z. The boxes range beyond that in each axis, which also tests clamping at the border and
        // boxes that miss.
        std::uniform_real_distribution<float> x(-6.0f, 6.0f), y(-25.0f, 25.0f), z(-45.0f, 45.0f), extent(0.0f, 4.0f);
        for (int box = 0; box < 300; ++box) {
            const btVector3 lo(x(rng), y(rng), z(rng));
            // One box in ten is eight times larger, up to 32 m a side, and so covers many cells at
            // once.
            const btVector3 hi = lo + btVector3(extent(rng), extent(rng), extent(rng)) * (box % 10 == 0 ? 8.0f : 1.0f);
            TriangleLog a, b;
            bullet.processAllTriangles(&a, lo, hi);
            ours.processAllTriangles(&b, lo, hi);
            ASSERT_EQ(a.values, b.values) << "variant " << variant << ", box " << box;
        }
        for (int i = 0; i < 50; ++i) {
            // Samples picked at random are compared directly as well, apart from any triangle
            // walk.
            const int gx = static_cast<int>(rng() % W), gz = static_cast<int>(rng() % L);
            btVector3 va, vb;
            bullet.getVertex(gx, gz, va);
            ours.getVertex(gx, gz, vb);
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(std::bit_cast<std::uint32_t>(va[c]), std::bit_cast<std::uint32_t>(vb[c]));
        }
    }
}

namespace {

// One collision world over a height field cut like level 1's (narrow, long cells), holding a car
// body (box, capsule and sphere in a compound) and a lone box.
struct TerrainScene {
    static constexpr int W = 65, L = 41;
    // Bullet's height field keeps a pointer to these samples and does not copy them, so the vector
    // must be filled before the shape is made and must not be resized afterwards.
    std::vector<float> heights;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    // Members are built in the order they are declared. The dispatcher needs a finished config,
    // and the world needs all three before it, so this order has to stay.
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::unique_ptr<HeightfieldShape> terrain;
    // Bullet takes half extents, so the chassis is 1.8 x 0.7 x 4.2 m and the crate a 1 m cube.
    btBoxShape chassis{btVector3(0.9f, 0.35f, 2.1f)};
    // Radius, then the distance between the end spheres' centres: the whole capsule is 1.2 + 2 x
    // 0.3 = 1.8 m long, along Y until it is turned.
    btCapsuleShape skid{0.3f, 1.2f};
    btSphereShape ground{0.35f};
    btBoxShape crate{btVector3(0.5f, 0.5f, 0.5f)};
    btCompoundShape car{true};
    btCollisionObject terrainObject, carObject, crateObject;

    // Stays within 9 m of zero, well inside the -20 to 20 range given to the shape.
    static float Height(float x, float z) { return 3.0f * std::sin(0.11f * x + 0.05f * z) + 6.0f * std::sin(0.013f * z); }

    explicit TerrainScene(bool ours)
    {
        // Done before any pair is tested, so the terrain's contacts come from this algorithm from
        // the first detection on. Without it the world uses Bullet's own.
        if (ours)
            TerrainContactAlgorithm::Register(dispatcher);
        // Turns sample indices into the centred, scaled coordinates Bullet uses: column 0 is (0 -
        // 32) x 0.23 = -7.36 m. Height can then be asked for the ground at a world x and z.
        for (int j = 0; j < L; ++j)
            for (int i = 0; i < W; ++i)
                heights.push_back(Height((i - (W - 1) / 2.0f) * 0.23f, (j - (L - 1) / 2.0f) * 2.8f));
        // The range is symmetric about zero, so Bullet's centring adds no vertical offset and
        // heights are world heights.
        terrain = std::make_unique<HeightfieldShape>(W, L, heights.data(), 1.0f, -20.0f, 20.0f, 1, PHY_FLOAT, false);
        terrain->setLocalScaling(btVector3(0.23f, 1.0f, 2.8f));
        terrainObject.setCollisionShape(terrain.get());
        btTransform t;
        t.setIdentity();
        car.addChildShape(t, &chassis);
        t.setOrigin(btVector3(0, -0.3f, 0));
        // A quarter turn about X lays the capsule along the car's length. The transform is reset
        // afterwards so the sphere does not inherit the turn.
        t.setRotation(btQuaternion(btVector3(1, 0, 0), SIMD_HALF_PI));
        car.addChildShape(t, &skid);
        t.setIdentity();
        t.setOrigin(btVector3(0, -0.5f, 0.8f));
        car.addChildShape(t, &ground);
        carObject.setCollisionShape(&car);
        crateObject.setCollisionShape(&crate);
        world.addCollisionObject(&terrainObject);
        world.addCollisionObject(&carObject);
        world.addCollisionObject(&crateObject);
    }

    // Every contact point of every manifold, as bits.
    std::vector<std::uint32_t> Contacts()
    {
        // A manifold gives its point count and then 19 values a point, so one with two points
        // takes 1 + 38 = 39. Manifolds are read in the dispatcher's order, which must match as
        // well.
        std::vector<std::uint32_t> out;
        const auto put = [&](const btVector3& v) {
            for (int i = 0; i < 3; ++i)
                out.push_back(std::bit_cast<std::uint32_t>(v[i]));
        };
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            out.push_back(static_cast<std::uint32_t>(manifold->getNumContacts()));
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                const btManifoldPoint& cp = manifold->getContactPoint(p);
                put(cp.m_positionWorldOnA);
                put(cp.m_positionWorldOnB);
                put(cp.m_localPointA);
                put(cp.m_localPointB);
                put(cp.m_normalWorldOnB);
                out.push_back(std::bit_cast<std::uint32_t>(cp.m_distance1));
                // The indices show which triangle a point came from, and the lifetime whether it
                // was kept from earlier steps or newly made.
                out.push_back(static_cast<std::uint32_t>(cp.m_index0));
                out.push_back(static_cast<std::uint32_t>(cp.m_index1));
                out.push_back(static_cast<std::uint32_t>(cp.m_lifeTime));
            }
        }
        return out;
    }
};

} // namespace

TEST(StepPassesTest, TerrainContactsSkipOnlyTrianglesBulletsAlgorithmFindsNothingOn)
{
    // Both worlds live through the whole test, so contacts carried from one pose to the next have
    // to agree too.
    TerrainScene bullet(false), ours(true);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> x(-6.0f, 6.0f), z(-50.0f, 50.0f), lift(-0.6f, 1.2f), tilt(-0.6f, 0.6f), yaw(-3.1f, 3.1f);
    std::size_t touching = 0;
    for (int pose = 0; pose < 200; ++pose) {
        // The car's origin goes from 0.6 m below the ground to 1.2 m above it, which covers deep
        // overlap, light touching and no contact.
        const float px = x(rng), pz = z(rng), py = TerrainScene::Height(px, pz) + lift(rng);
        const btQuaternion turn(yaw(rng), tilt(rng), tilt(rng));
        const btVector3 drift(x(rng) * 0.01f, lift(rng) * 0.02f, z(rng) * 0.001f);
        // A few steps at each pose drifting slowly, so points persist, refresh and drop.
        for (int step = 0; step < 4; ++step) {
            const btTransform carPose(turn, btVector3(px, py, pz) + drift * static_cast<float>(step));
            const btTransform cratePose(turn.inverse(), btVector3(-px, py - 0.3f, -pz) + drift * static_cast<float>(step));
            for (TerrainScene* s : {&bullet, &ours}) {
                s->carObject.setWorldTransform(carPose);
                s->crateObject.setWorldTransform(cratePose);
                // Manifolds stay in the world between calls, so each detection also updates the
                // points left by the previous one.
                s->world.performDiscreteCollisionDetection();
            }
            const std::vector<std::uint32_t> expected = bullet.Contacts();
            ASSERT_EQ(expected, ours.Contacts()) << "pose " << pose << ", step " << step;
            // Adds up trace values, not contact points.
            touching += expected.size();
        }
    }
    EXPECT_GT(touching, 2000u); // the poses do reach the ground
}

TEST(StepPassesTest, SphereSweepsOverTheHeightFieldHitWhatBulletsHeightFieldHits)
{
    constexpr int W = TerrainScene::W, L = TerrainScene::L;
    TerrainScene scene(true);
    // Reads the same samples as the scene's own shape, so the scene must outlive it, and uses the
    // same scaling and cell cut.
    btHeightfieldTerrainShape bulletTerrain(W, L, scene.heights.data(), 1.0f, -20.0f, 20.0f, 1, PHY_FLOAT, false);
    bulletTerrain.setLocalScaling(btVector3(0.23f, 1.0f, 2.8f));
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld bullet(&dispatcher, &broadphase, &config);
    btCollisionObject terrainObject;
    terrainObject.setCollisionShape(&bulletTerrain);
    bullet.addCollisionObject(&terrainObject);
    // With the car and the crate gone, the terrain is the one object either world can hit.
    scene.world.removeCollisionObject(&scene.carObject);
    scene.world.removeCollisionObject(&scene.crateObject);

    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(-6.0f, 6.0f), z(-50.0f, 50.0f), lift(-0.2f, 1.5f), step(-2.0f, 2.0f), radius(0.1f, 0.6f);
    int hits = 0;
    for (int sweep = 0; sweep < 2000; ++sweep) {
        const float px = x(rng), pz = z(rng);
        const btVector3 from(px, TerrainScene::Height(px, pz) + lift(rng), pz);
        // Up to 2 m in x and 8 m in z. Cells are 0.23 m by 2.8 m, so a long sweep crosses several
        // cells along both axes.
        const btVector3 to = from + btVector3(step(rng), step(rng) * 0.5f, step(rng) * 4.0f);
        btSphereShape sphere(radius(rng));
        const btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
        // A callback keeps its closest hit so far, so each world gets a fresh one for each sweep.
        btCollisionWorld::ClosestConvexResultCallback expected(from, to), got(from, to);
        bullet.convexSweepTest(&sphere, a, b, expected);
        scene.world.convexSweepTest(&sphere, a, b, got);
        ASSERT_EQ(expected.hasHit(), got.hasHit()) << "sweep " << sweep;
        // On a miss Bullet leaves the hit point and normal unset, so they must not be compared.
        if (!expected.hasHit())
            continue;
        ++hits;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(expected.m_closestHitFraction), std::bit_cast<std::uint32_t>(got.m_closestHitFraction)) << "sweep " << sweep;
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(std::bit_cast<std::uint32_t>(expected.m_hitNormalWorld[i]), std::bit_cast<std::uint32_t>(got.m_hitNormalWorld[i]));
            ASSERT_EQ(std::bit_cast<std::uint32_t>(expected.m_hitPointWorld[i]), std::bit_cast<std::uint32_t>(got.m_hitPointWorld[i]));
        }
    }
    // Sweeps that miss in both worlds agree trivially; this makes sure that enough of the 2000
    // really compare a hit.
    EXPECT_GT(hits, 300);
}
