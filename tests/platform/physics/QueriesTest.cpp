/*
 * Checks what rays, sphere sweeps, line casts and overlaps report for a known row of boxes, for
 * terrain and mesh colliders, and for statics that have moved. The fixture builds the row before
 * each test, and expected colliders, distances and counts are read off those positions, so
 * shifting or resizing a box changes numbers in several tests. Queries go through the static
 * Physics calls and answer through a RaycastHit or a returned list. Moves of statics are followed
 * by Steps before the scene is queried again. The trigger setting belongs to Physics as a whole,
 * so the test that changes it puts it back.
 */
#include <cmath>

#include "platform/physics/HeightField.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/log/Log.h"
#include "tests/platform/physics/PhysicsTestSupport.h"

using namespace PhysicsTest;

namespace {

// Along +X from the origin: a trigger box at x = 3, a solid box at x = 6, a solid box at x = 9 on
// the obstacle layer.
class QueriesTest : public PhysicsFixture {
protected:
    void SetUp() override
    {
        PhysicsFixture::SetUp();
        // The boxes are 1 m wide, so their faces lie half a metre either side of the centre: 2.5
        // to 3.5 here, 5.5 to 6.5 for solid and 8.5 to 9.5 for far.
        trigger = StaticBox("trigger", {3.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f})->GetComponent<BoxCollider>();
        trigger->SetIsTrigger(true);
        solid = StaticBox("solid", {6.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f})->GetComponent<BoxCollider>();
        far = StaticBox("far", {9.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f})->GetComponent<BoxCollider>();
        far->gameObject().SetLayer(Layers::Obstacles);
    }
    BoxCollider* trigger = nullptr;
    BoxCollider* solid = nullptr;
    BoxCollider* far = nullptr;
};

} // namespace

TEST_F(QueriesTest, RayAndSphereCastsHitOrSkipTriggersPerOption)
{
    // UseGlobal must follow the global flag both ways. Ignore and Collide are each paired with the
    // opposite global value, so a query that read the flag instead of its own option would fail.
    struct Case {
        QueryTriggerInteraction q;
        bool global;
        bool hitsTrigger;
    } cases[] = {{QueryTriggerInteraction::UseGlobal, true, true},
                 {QueryTriggerInteraction::UseGlobal, false, false},
                 {QueryTriggerInteraction::Ignore, true, false},
                 {QueryTriggerInteraction::Collide, false, true}};
    for (const Case& c : cases) {
        Physics::SetQueriesHitTriggers(c.global);
        Collider* expected = c.hitsTrigger ? static_cast<Collider*>(trigger) : solid;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, hit, Physics::Infinity, Layers::AllLayers, c.q));
        EXPECT_EQ(hit.collider, expected);
        // A ray travels to the near face: 3 - 0.5 = 2.5 for the trigger, 6 - 0.5 = 5.5 for the
        // solid box.
        EXPECT_NEAR(hit.distance, c.hitsTrigger ? 2.5f : 5.5f, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
        RaycastHit sweep;
        ASSERT_TRUE(Physics::SphereCast({0.0f, 0.0f, 0.0f}, 0.25f, {1.0f, 0.0f, 0.0f}, sweep, Physics::Infinity, Layers::AllLayers, c.q));
        EXPECT_EQ(sweep.collider, expected);
        // A sweep measures how far the sphere's centre travels, so it stops one radius before the
        // ray does: 2.5 - 0.25 = 2.25. The tolerance is wider than the ray's.
        EXPECT_NEAR(sweep.distance, c.hitsTrigger ? 2.25f : 5.25f, 0.02f);
    }
    // The last case leaves the global flag false.
    Physics::SetQueriesHitTriggers(true);
}

TEST_F(QueriesTest, LayerMasksDistancesAndAllHits)
{
    RaycastHit hit;
    // Ignoring the trigger, the nearest face is at 5.5, half a metre past this ray's reach.
    EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, hit, 5.0f, Layers::AllLayers, QueryTriggerInteraction::Ignore));
    // A mask holds one bit per layer, so this one lets the ray pass both nearer boxes.
    ASSERT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, hit, 100.0f, 1 << Layers::Obstacles));
    EXPECT_EQ(hit.collider, far);
    // A linecast takes an end point, not a direction. Ending at x = 6 it has crossed the face at
    // 5.5; ending at x = 5 it stops short.
    EXPECT_TRUE(Physics::Linecast({0.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, hit, Layers::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_FALSE(Physics::Linecast({0.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, hit, Layers::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, hit)); // no direction

    // The hits come back nearest first, and the trigger counts because no option is passed and the
    // global flag is on.
    const auto all = Physics::RaycastAll({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider, trigger);
    EXPECT_EQ(all[1].collider, solid);
    EXPECT_EQ(all[2].collider, far);
    EXPECT_EQ(Physics::RaycastAll({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, Physics::Infinity, ~(1 << Layers::Obstacles)).size(), 2u);

    // Casts left to their default mask skip the ignore-raycast layer; overlaps still see it.
    solid->gameObject().SetLayer(Layers::IgnoreRaycast);
    // From x = 4 the trigger is already behind, so with solid skipped the next box is far.
    ASSERT_TRUE(Physics::Raycast({4.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, hit));
    EXPECT_EQ(hit.collider, far);
    EXPECT_EQ(Physics::RaycastAll({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}).size(), 2u);
    // This span crosses solid alone: far begins at 8.5, beyond the end at 7.
    EXPECT_FALSE(Physics::Linecast({4.0f, 0.0f, 0.0f}, {7.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Physics::SphereCast({4.0f, 0.0f, 0.0f}, 0.2f, {1.0f, 0.0f, 0.0f}, hit));
    EXPECT_EQ(hit.collider, far);
    EXPECT_EQ(Physics::OverlapSphere({6.0f, 0.0f, 0.0f}, 0.2f).size(), 1u);
}

TEST_F(QueriesTest, ARayStartingInsideAColliderDoesNotReportIt)
{
    RaycastHit hit;
    // The ray starts at the centre of solid. Neither that box nor its exit face at 6.5 may be
    // reported, so the first hit is far.
    ASSERT_TRUE(Physics::Raycast({6.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, hit));
    EXPECT_EQ(hit.collider, far);
}

TEST_F(QueriesTest, OverlapSphereAndIgnoringAVehiclesOwnBody)
{
    // The sphere spans x = 3.3 to 5.7, reaching 0.2 m into the trigger and 0.2 m into the solid
    // box. The checks below also rely on the order of the returned list.
    auto touching = Physics::OverlapSphere({4.5f, 0.0f, 0.0f}, 1.2f);
    ASSERT_EQ(touching.size(), 2u);
    EXPECT_EQ(touching[0], trigger);
    EXPECT_EQ(touching[1], solid);
    EXPECT_EQ(Physics::OverlapSphere({4.5f, 0.0f, 0.0f}, 1.2f, Layers::AllLayers, QueryTriggerInteraction::Ignore).size(), 1u);

    Rigidbody* car = Ball("car", {0.0f, 0.0f, 0.0f});
    car->SetUseGravity(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-3.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, hit));
    EXPECT_EQ(hit.rigidbody, car);
    // The last argument names a body whose colliders the ray passes through, as a vehicle needs
    // when it casts from within itself. The same ray then goes on to the trigger at x = 3.
    ASSERT_TRUE(Physics::Raycast({-3.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, hit, Physics::Infinity, Layers::AllLayers,
                                 QueryTriggerInteraction::UseGlobal, car));
    EXPECT_EQ(hit.collider, trigger);
}

TEST_F(QueriesTest, TerrainAndMeshCollidersAreHitWhereTheirSurfaceIs)
{
    GameObject* ground = GameObject::Create("terrain");
    ground->transform().SetPosition({-50.0f, -10.0f, -50.0f});
    HeightField field;
    // 33 samples a side make 32 cells, hence the division by 32 below, which takes the last column
    // to exactly 1. Heights are fractions of sizeY, stored row by row with x running fastest.
    field.resolutionX = field.resolutionZ = 33;
    field.sizeX = field.sizeZ = 100.0f;
    field.sizeY = 20.0f;
    for (int z = 0; z < 33; ++z)
        for (int x = 0; x < 33; ++x)
            field.heights.push_back(static_cast<float>(x) / 32.0f); // rising along +X
    auto* terrain = ground->AddComponent<TerrainCollider>();
    terrain->SetHeightField(field);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-25.0f, 100.0f, 20.0f}, {0.0f, -1.0f, 0.0f}, hit));
    EXPECT_EQ(hit.collider, terrain);
    // x = -25 is 25 m into a terrain 100 m wide that starts at -50, so the fraction is 0.25 and
    // the surface lies at -10 + 5 = -5.
    EXPECT_NEAR(hit.point.y, -10.0f + 0.25f * 20.0f, 1e-2f);
    EXPECT_NEAR(hit.point.y, terrain->SampleHeight(hit.point), 1e-2f);

    GameObject* ramp = GameObject::Create("ramp");
    ramp->transform().SetPosition({0.0f, 20.0f, 0.0f});
    auto* mesh = ramp->AddComponent<MeshCollider>();
    // Two triangles share the diagonal from vertex 0 to 2, wound so that their normals point up,
    // towards the ray. Vertices are local, so the object's position puts the sheet at y = 20.
    mesh->SetMesh({{-1.0f, 0.0f, -1.0f}, {-1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, -1.0f}}, {0, 1, 2, 0, 2, 3});
    ASSERT_TRUE(Physics::Raycast({0.5f, 30.0f, 0.5f}, {0.0f, -1.0f, 0.0f}, hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);

    // A fast ball dropped onto the terrain stays above it.
    Rigidbody* ball = Ball("ball", {25.0f, 30.0f, 0.0f}, 0.3f);
    // 45 m/s is 0.9 m per step, three times the ball's radius. The ground at x = 25 is at y = 5,
    // so the ball lands about half way through the 50 steps.
    ball->SetVelocity({0.0f, -45.0f, 0.0f});
    Steps(50);
    EXPECT_GT(ball->transform().position().y, terrain->SampleHeight(ball->transform().position()));
}

TEST_F(QueriesTest, DegenerateMeshesAndHeightFieldsAreRefusedByName)
{
    LogCapture log;
    GameObject* go = GameObject::Create("Broken Prop");
    auto* mesh = go->AddComponent<MeshCollider>();
    // Three points on one line span no area. The next call names vertices 1 and 2 of a mesh that
    // has one.
    mesh->SetMesh({{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}}, {0, 1, 2});
    mesh->SetMesh({{0.0f, 0.0f, 0.0f}}, {0, 1, 2});
    auto* terrain = go->AddComponent<TerrainCollider>();
    // The first field has no vertical size; the second declares 4 x 4 samples but brings one. With
    // the two meshes that makes the four errors counted below.
    terrain->SetHeightField(HeightField{2, 2, 10.0f, 0.0f, 10.0f, {0.0f, 0.0f, 0.0f, 0.0f}});
    terrain->SetHeightField(HeightField{4, 4, 10.0f, 1.0f, 10.0f, {0.0f}});
    EXPECT_TRUE(log.Contains(LogType::Error, "[Physics]: MeshCollider mesh refused on 'Broken Prop': triangle 0 has no area; the collider keeps its mesh."));
    EXPECT_EQ(log.Count(LogType::Error), 4);
    for (const LogEntry& e : log.Entries())
        EXPECT_NE(e.message.find("'Broken Prop'"), std::string::npos) << e.message;
    EXPECT_FALSE(mesh->IsRegistered());
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({20.0f, 5.0f, 20.0f}, {0.0f, -1.0f, 0.0f}, hit)); // nothing was built there
}

// Statics are placed again only when their transform reports a move: every way a pose changes
// (its own write, a parent's write, a move while switched off) must reach the next query, and an
// object destroyed right after it moved must not be visited (ASan).
TEST_F(QueriesTest, MovedStaticsReachTheNextQuery)
{
    // Returns the first non-trigger collider within 2 m along +X, or null. Callers start 1.5 m
    // before a box's centre, so its face is 1 m away.
    auto hitFrom = [](Vector3 from) -> Collider* {
        RaycastHit hit;
        return Physics::Raycast(from, {1.0f, 0.0f, 0.0f}, hit, 2.0f, Layers::AllLayers, QueryTriggerInteraction::Ignore) ? hit.collider : nullptr;
    };
    solid->transform().SetPosition({6.0f, 0.0f, 20.0f});
    Steps(1);
    EXPECT_EQ(hitFrom({4.5f, 0.0f, 20.0f}), solid);
    EXPECT_EQ(hitFrom({4.5f, 0.0f, 0.0f}), nullptr);

    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetPosition({0.0f, 0.0f, 40.0f});
    // With false the child keeps its local pose, so far goes to z = 40 at its old x of 9.
    far->transform().SetParent(&parent->transform(), false);
    Steps(1);
    EXPECT_EQ(hitFrom({7.5f, 0.0f, 40.0f}), far);
    // Nothing is written to far itself here; its collider has to follow the parent's new pose.
    parent->transform().SetPosition({0.0f, 0.0f, 60.0f});
    Steps(1);
    EXPECT_EQ(hitFrom({7.5f, 0.0f, 60.0f}), far);
    EXPECT_EQ(hitFrom({7.5f, 0.0f, 40.0f}), nullptr);

    // One move is made and stepped while the collider is off, another right after it is on again.
    // The query must find the last pose, z = 90.
    solid->SetEnabled(false);
    solid->transform().SetPosition({6.0f, 0.0f, 80.0f});
    Steps(1);
    solid->SetEnabled(true);
    solid->transform().SetPosition({6.0f, 0.0f, 90.0f});
    Steps(1);
    EXPECT_EQ(hitFrom({4.5f, 0.0f, 90.0f}), solid);

    // Two colliders on one object both follow it; the object then goes right after a move.
    GameObject* pair = StaticBox("pair", {0.0f, 0.0f, 100.0f}, {1.0f, 1.0f, 1.0f});
    auto* inner = pair->AddComponent<SphereCollider>();
    inner->SetRadius(0.2f);
    // Three metres up, the sphere is clear of the box, so a ray at y = 3 can meet the sphere
    // alone.
    inner->SetCenter({0.0f, 3.0f, 0.0f});
    pair->transform().SetPosition({0.0f, 0.0f, 110.0f});
    Steps(1);
    EXPECT_EQ(hitFrom({-1.5f, 0.0f, 110.0f}), pair->GetComponent<BoxCollider>());
    EXPECT_EQ(hitFrom({-1.5f, 3.0f, 110.0f}), inner);
    // No step runs between this move and the destruction; the steps afterwards are the ones that
    // would visit the dead object.
    pair->transform().SetPosition({0.0f, 0.0f, 120.0f});
    Object::DestroyImmediate(pair);
    Steps(2);
    EXPECT_EQ(hitFrom({-1.5f, 0.0f, 120.0f}), nullptr);
}
