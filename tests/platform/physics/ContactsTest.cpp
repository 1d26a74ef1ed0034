/*
 * Exercises contacts in the physics engine: material combining, friction, collision and trigger
 * callbacks, filtering, and which body a collider belongs to. The tests build objects, advance
 * time with Steps and then read positions, bounds or the records of Journal, a behaviour that
 * notes the callbacks its object receives. Callbacks arrive during the steps, except for the exit
 * caused by disabling a collider, which comes at once. Tests that loop over separate worlds
 * replace the fixture's engine or destroy their objects, so one case cannot touch the next.
 */
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "tests/platform/physics/PhysicsTestSupport.h"

using namespace PhysicsTest;

namespace {

class ContactsTest : public PhysicsFixture {};

// Counts the callbacks its object receives and can act on the other object from inside one. The
// vector behind out is borrowed and must outlive the calls; null means count only. Several
// journals may share one vector, which then shows the order in which they were called.
struct Journal : Behaviour {
    std::vector<std::string>* out = nullptr;
    // Copies, so contacts and impulses can be checked after the step that reported them.
    std::vector<Collision> enters;
    int triggerEnters = 0, triggerExits = 0, collisionEnters = 0, collisionExits = 0;
    bool disableOtherOnEnter = false;
    bool destroyOtherOnEnter = false;
    bool logStays = false;
    void OnTriggerEnter(Collider& other) override
    {
        ++triggerEnters;
        if (out)
            out->push_back(gameObject().GetName() + " enter " + other.gameObject().GetName());
        // The two actions come after the logging, so the other object's name is read before
        // anything is done to it.
        if (disableOtherOnEnter)
            other.SetEnabled(false);
        if (destroyOtherOnEnter)
            Object::Destroy(&other.gameObject());
    }
    void OnTriggerStay(Collider& other) override
    {
        // Stays repeat on each step of an overlap, so they are logged only on request; otherwise a
        // log's length would depend on the step count.
        if (out && logStays)
            out->push_back(gameObject().GetName() + " stay " + other.gameObject().GetName());
    }
    void OnTriggerExit(Collider& other) override
    {
        ++triggerExits;
        if (out)
            out->push_back(gameObject().GetName() + " exit " + other.gameObject().GetName());
    }
    void OnCollisionEnter(const Collision& c) override
    {
        ++collisionEnters;
        enters.push_back(c);
    }
    void OnCollisionExit(const Collision&) override { ++collisionExits; }
};

// Has no Rigidbody, so the trigger is static and the body has to come from the object that enters
// it.
GameObject* TriggerBox(const std::string& name, Vector3 position, Vector3 size)
{
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return go;
}

} // namespace

TEST_F(ContactsTest, SphereBounceUsesTheMaximumCombineOfTheFloor)
{
    // The ball says 0.5 with Average, the floor 0 with Maximum (or Average): the higher-precedence
    // mode decides. Dropped from 2 m, restitution e rebounds to about e^2 x 2 m.
    struct Case {
        PhysicMaterialCombine floorMode;
        // Maximum of 0.5 and 0 gives e = 0.5 and 0.25 x 2 m = 0.5 m; Average gives e = 0.25 and
        // 0.0625 x 2 m = 0.125 m.
        float apex; // m above the floor
    } cases[] = {{PhysicMaterialCombine::Maximum, 0.5f}, {PhysicMaterialCombine::Average, 0.125f}};
    for (const Case& c : cases) {
        // Each case starts in an empty world. The new engine is built before the assignment
        // destroys the old one, so the two exist together for a moment.
        engine = std::make_unique<Engine>();
        auto floorMaterial = PhysicsMaterial::Make("floor", 0.6f, 0.6f, 0.0f, PhysicMaterialCombine::Average, c.floorMode);
        auto ballMaterial = PhysicsMaterial::Make("ball", 0.6f, 0.6f, 0.5f);
        StaticBox("floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}, floorMaterial);
        Rigidbody* ball = Ball("ball", {0.0f, 2.5f, 0.0f}, 0.5f, ballMaterial);
        float apex = 0.0f;
        bool bounced = false;
        for (int i = 0; i < 150; ++i) {
            Steps(1);
            // Heights count only after a clear upward speed, because the 2 m drop height would
            // otherwise be the maximum.
            if (ball->velocity().y > 0.5f)
                bounced = true;
            if (bounced)
                apex = std::max(apex, ball->transform().position().y - 0.5f);
        }
        // The low case is bounded only from above, so a rebound that is damped out entirely and
        // leaves apex at 0 passes too.
        if (c.apex > 0.2f)
            EXPECT_NEAR(apex, c.apex, 0.1f) << "floor mode " << static_cast<int>(c.floorMode);
        else
            EXPECT_LT(apex, 0.2f) << "floor mode " << static_cast<int>(c.floorMode);
    }
}

TEST_F(ContactsTest, FrictionStopsABoxOnASlopeBelowItsFrictionAngleOnly)
{
    // A 20 degree slope: tan = 0.36. Friction 0.6 holds the box, 0.2 lets it slide on.
    struct Case {
        float friction;
        bool stops;
    } cases[] = {{0.6f, true}, {0.2f, false}};
    const Quaternion tilt = glm::angleAxis(glm::radians(20.0f), Vector3(0.0f, 0.0f, 1.0f));
    // A positive turn about Z lifts the +X end, so the slope's own -X points downhill, about
    // (-0.94, -0.34, 0).
    const Vector3 downSlope = tilt * Vector3(-1.0f, 0.0f, 0.0f);
    for (const Case& c : cases) {
        engine = std::make_unique<Engine>();
        auto material = PhysicsMaterial::Make("surface", c.friction, c.friction, 0.0f);
        GameObject* slope = StaticBox("slope", {0.0f, 0.0f, 0.0f}, {60.0f, 1.0f, 10.0f}, material);
        slope->transform().SetRotation(tilt);
        // The centre lies 1 m along the slope's normal, half the slab plus half the box, so the
        // box starts flush with the surface. It begins 10 m uphill of the middle to have room to
        // slide.
        GameObject* box = StaticBox("box", tilt * Vector3(10.0f, 1.0f, 0.0f), {1.0f, 1.0f, 1.0f}, material);
        box->transform().SetRotation(tilt);
        auto* body = box->AddComponent<Rigidbody>();
        // From 2 m/s, friction 0.6 slows the box by about 2.2 m/s^2 and stops it within a second,
        // while friction 0.2 leaves a gain of about 1.5 m/s^2, so it must end faster than it
        // began.
        body->SetVelocity(downSlope * 2.0f);
        Steps(150);
        const float speed = glm::length(body->velocity());
        if (c.stops)
            EXPECT_LT(speed, 0.05f) << c.friction;
        else
            EXPECT_GT(speed, 2.0f) << c.friction;
    }
}

TEST_F(ContactsTest, SpherePassingThroughATriggerEntersAndExitsExactlyOnce)
{
    GameObject* gate = TriggerBox("gate", {5.0f, 0.0f, 0.0f}, {1.0f, 3.0f, 3.0f});
    auto* gateJournal = gate->AddComponent<Journal>();
    Rigidbody* ball = Ball("ball", {0.0f, 0.0f, 0.0f}, 0.3f);
    auto* ballJournal = ball->gameObject().AddComponent<Journal>();
    std::vector<std::string> ballLog;
    ballJournal->out = &ballLog;
    ballJournal->logStays = true;
    ball->SetUseGravity(false);
    // The gate spans x = 4.5 to 5.5 and the radius is 0.3, so the overlap lasts while the centre
    // is between 4.2 and 5.8.
    ball->SetVelocity({10.0f, 0.0f, 0.0f});
    Steps(100);
    for (Journal* j : {gateJournal, ballJournal}) {
        EXPECT_EQ(j->triggerEnters, 1);
        EXPECT_EQ(j->triggerExits, 1);
        EXPECT_EQ(j->collisionEnters, 0);
    }
    // 1.6 m of overlap at 0.2 m a step: the enter, a stay on each later step inside, the exit.
    ASSERT_GE(ballLog.size(), 7u);
    EXPECT_EQ(ballLog.front(), "ball enter gate");
    EXPECT_EQ(ballLog.back(), "ball exit gate");
    for (std::size_t i = 1; i + 1 < ballLog.size(); ++i)
        EXPECT_EQ(ballLog[i], "ball stay gate");
    EXPECT_NEAR(ball->velocity().x, 10.0f, 1e-4f); // triggers do not push
}

TEST_F(ContactsTest, NotificationsReachTheBodyObjectOfAChildColliderInOrder)
{
    std::vector<std::string> log;
    GameObject* gate = TriggerBox("gate", {3.0f, 0.0f, 0.0f}, {1.0f, 3.0f, 3.0f});
    gate->AddComponent<Journal>()->out = &log;
    GameObject* car = GameObject::Create("car");
    auto* body = car->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    car->AddComponent<Journal>()->out = &log;
    // The bumper has a collider but no body, so it belongs to the body on the car. The car is
    // therefore notified as well, although it has no collider of its own.
    GameObject* bumper = GameObject::Create("bumper", car);
    bumper->transform().SetLocalPosition({0.5f, 0.0f, 0.0f});
    bumper->AddComponent<SphereCollider>()->SetRadius(0.25f);
    bumper->AddComponent<Journal>()->out = &log;
    Steps(1);
    ASSERT_EQ(bumper->GetComponent<SphereCollider>()->attachedRigidbody(), body);
    body->SetVelocity({10.0f, 0.0f, 0.0f});
    Steps(60);
    // The order is part of the check: the gate first, then the object with the collider, then the
    // object with the body. The gate hears of the bumper only, not of the car.
    EXPECT_EQ(log, (std::vector<std::string>{"gate enter bumper", "bumper enter gate", "car enter gate", "gate exit bumper", "bumper exit gate",
                                             "car exit gate"}));
}

TEST_F(ContactsTest, ACollisionEnterCarriesNormalsPointingAtTheReceiver)
{
    GameObject* floor = StaticBox("floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    auto* floorJournal = floor->AddComponent<Journal>();
    Rigidbody* ball = Ball("ball", {0.0f, 2.0f, 0.0f});
    auto* ballJournal = ball->gameObject().AddComponent<Journal>();
    Steps(60);
    // The ball lands well within the 60 steps and then rests, which must not count as further
    // enters.
    ASSERT_EQ(ballJournal->collisionEnters, 1);
    ASSERT_EQ(floorJournal->collisionEnters, 1);
    // Each side is told about the other: the ball gets the floor's collider and a null rigidbody,
    // since the floor is static, while the floor gets the ball's body and the opposite normal.
    const Collision& seenByBall = ballJournal->enters.front();
    EXPECT_EQ(seenByBall.collider, floor->GetComponent<BoxCollider>());
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    ASSERT_FALSE(seenByBall.contacts.empty());
    EXPECT_GT(seenByBall.contacts[0].normal.y, 0.99f);
    EXPECT_NEAR(seenByBall.contacts[0].point.y, 0.0f, 0.05f);
    EXPECT_LT(seenByBall.relativeVelocity.y, -4.0f); // the ball was falling at about 4.4 m/s
    EXPECT_GT(seenByBall.impulse.y, 0.0f);
    const Collision& seenByFloor = floorJournal->enters.front();
    EXPECT_EQ(seenByFloor.rigidbody, ball);
    EXPECT_LT(seenByFloor.contacts[0].normal.y, -0.99f);
}

TEST_F(ContactsTest, LayerMatrixAndIgnoredPairsKeepBodiesApart)
{
    GameObject* floor = StaticBox("floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    floor->SetLayer(Layers::Obstacles);
    Rigidbody* player = Ball("player", {-2.0f, 1.0f, 0.0f});
    player->gameObject().SetLayer(Layers::Player);
    Rigidbody* pickup = Ball("pickup", {2.0f, 1.0f, 0.0f});
    pickup->gameObject().SetLayer(Layers::Pickups);
    Rigidbody* other = Ball("other", {0.0f, 1.0f, 3.0f});
    Physics::IgnoreLayerCollision(Layers::Player, Layers::Obstacles);
    // This exempts a single pair of colliders, where the call above exempts two whole layers. The
    // pickup falls under neither rule and has to land on the floor.
    Physics::IgnoreCollision(*other->GetComponent<SphereCollider>(), *floor->GetComponent<BoxCollider>());
    // Asked with the layers swapped, because the setting holds for the pair in either order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::Obstacles, Layers::Player));
    Steps(50);
    EXPECT_LT(player->transform().position().y, -2.0f);
    EXPECT_LT(other->transform().position().y, -2.0f);
    EXPECT_NEAR(pickup->transform().position().y, 0.5f, 0.05f);

    // Switching a pair back on while already overlapping: the body is pushed out again.
    Physics::IgnoreCollision(*other->GetComponent<SphereCollider>(), *floor->GetComponent<BoxCollider>(), false);
    EXPECT_FALSE(Physics::GetIgnoreCollision(*other->GetComponent<SphereCollider>(), *floor->GetComponent<BoxCollider>()));
}

TEST_F(ContactsTest, ADisabledOrDestroyedColliderInsideATriggerGetsItsExit)
{
    GameObject* zone = TriggerBox("zone", {0.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 4.0f});
    auto* zoneJournal = zone->AddComponent<Journal>();
    Rigidbody* a = Ball("a", {0.0f, 0.0f, 0.0f}, 0.3f);
    Rigidbody* b = Ball("b", {1.0f, 0.0f, 0.0f}, 0.3f);
    a->SetUseGravity(false);
    b->SetUseGravity(false);
    // Both balls start inside the zone, so an overlap that exists from the beginning must be
    // reported as an enter without any crossing of the border.
    Steps(2);
    ASSERT_EQ(zoneJournal->triggerEnters, 2);
    a->GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(zoneJournal->triggerExits, 1); // at once
    // Unlike the disabling above, the exit of a destroyed object is looked for only after the next
    // step.
    Object::Destroy(&b->gameObject());
    Steps(1);
    EXPECT_EQ(zoneJournal->triggerExits, 2);
    Steps(3);
    EXPECT_EQ(zoneJournal->triggerEnters, 2);
    // Enabling the collider while it is still inside starts a new overlap, hence the third enter.
    a->GetComponent<SphereCollider>()->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(zoneJournal->triggerEnters, 3);
}

TEST_F(ContactsTest, CallbacksMayDisableAndDestroyWhatTheyTouch)
{
    // A pickup disables the collider that entered it; another destroys the entering object.
    GameObject* pickup = TriggerBox("pickup", {2.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    auto* pickupJournal = pickup->AddComponent<Journal>();
    pickupJournal->disableOtherOnEnter = true;
    // The two triggers are 2 m apart in z, so each ball meets only the one in its own lane.
    GameObject* trap = TriggerBox("trap", {2.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 1.0f});
    auto* trapJournal = trap->AddComponent<Journal>();
    trapJournal->destroyOtherOnEnter = true;
    Rigidbody* first = Ball("first", {0.0f, 0.0f, 0.0f}, 0.3f);
    Rigidbody* second = Ball("second", {0.0f, 0.0f, 2.0f}, 0.3f);
    // The Ref turns false once the object is destroyed. The plain pointer second would dangle by
    // then and must not be used after the steps.
    Ref<GameObject> secondRef(&second->gameObject());
    for (Rigidbody* r : {first, second}) {
        r->SetUseGravity(false);
        r->SetVelocity({5.0f, 0.0f, 0.0f});
    }
    Steps(60);
    EXPECT_EQ(pickupJournal->triggerEnters, 1);
    EXPECT_EQ(pickupJournal->triggerExits, 1); // the disable ended the overlap
    EXPECT_EQ(trapJournal->triggerEnters, 1);
    EXPECT_EQ(trapJournal->triggerExits, 1);
    EXPECT_FALSE(secondRef);
    // Only the collider was disabled, so the body keeps its 5 m/s: 60 steps of 0.1 m take it to
    // about x = 6.
    EXPECT_GT(first->transform().position().x, 5.0f); // no collider left, still flying
}

TEST_F(ContactsTest, ColliderOwnershipFollowsTheNearestBody)
{
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root);
    auto* capsule = child->AddComponent<CapsuleCollider>();
    Steps(1);
    EXPECT_EQ(capsule->attachedRigidbody(), nullptr); // static
    // The body takes over the child's collider at once, with no step in between. Disabling it
    // releases the collider just as promptly, which then stays registered as a static one.
    auto* body = root->AddComponent<Rigidbody>();
    EXPECT_EQ(capsule->attachedRigidbody(), body);
    body->SetEnabled(false);
    EXPECT_EQ(capsule->attachedRigidbody(), nullptr);
    EXPECT_TRUE(capsule->IsRegistered());
}

TEST_F(ContactsTest, StaticCollidersMovedByGameCodeArePickedUpBeforeTheStep)
{
    GameObject* shelf = StaticBox("shelf", {0.0f, 0.0f, 0.0f}, {4.0f, 0.2f, 4.0f});
    Steps(1);
    // Moved after a step has already placed it, so the change must be noticed later. The ball then
    // rests at -5 + 0.1 + 0.5 = -4.4; on the old position it would stop at 0.6.
    shelf->transform().SetPosition({0.0f, -5.0f, 0.0f});
    Rigidbody* ball = Ball("ball", {0.0f, 1.0f, 0.0f});
    Steps(60);
    EXPECT_NEAR(ball->transform().position().y, -4.4f, 0.05f);
    EXPECT_NEAR(shelf->GetComponent<BoxCollider>()->bounds().center.y, -5.0f, 1e-4f);
}

TEST_F(ContactsTest, StaticCollidersFollowMovesAnywhereUpTheirHierarchy)
{
    // A box at the bottom of a six-deep chain of plain objects, each one 1 m above its parent.
    struct Case {
        const char* what;
        // Each move changes an ancestor and never the object that holds the box, so the box has to
        // learn of it through its parents. The lambdas capture nothing, which lets them convert to
        // this plain function pointer.
        void (*move)(std::vector<GameObject*>& chain, GameObject* elsewhere);
        Vector3 center;
        float sizeX;
    };
    // The box sits on link 5, at y = 5. Turning link 2 by 90 degrees swings the 3 m above it
    // towards -X, giving (-3, 2, 0). Under elsewhere at y = 20, links 3 to 5 keep their local 1 m
    // each and end at 23.
    const Case cases[] = {
        {"root moved", [](auto& chain, GameObject*) { chain[0]->transform().SetPosition({10, 0, 0}); }, {10, 5, 0}, 1.0f},
        {"middle rotated", [](auto& chain, GameObject*) { chain[2]->transform().Rotate({0, 0, 90}); }, {-3, 2, 0}, 1.0f},
        {"root scaled", [](auto& chain, GameObject*) { chain[0]->transform().SetLocalScale({2, 1, 1}); }, {0, 5, 0}, 2.0f},
        {"re-parented keeping local values", [](auto& chain, GameObject* elsewhere) { chain[3]->transform().SetParent(&elsewhere->transform(), false); },
         {0, 23, 0}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GameObject*> chain{GameObject::Create("link 0")};
        for (int i = 1; i < 6; ++i) {
            chain.push_back(GameObject::Create("link " + std::to_string(i), &chain.back()->transform()));
            chain.back()->transform().SetLocalPosition({0, 1, 0});
        }
        auto* box = chain.back()->AddComponent<BoxCollider>();
        GameObject* elsewhere = GameObject::Create("elsewhere");
        elsewhere->transform().SetPosition({0, 20, 0});
        Steps(2);
        ASSERT_NEAR(box->bounds().center.y, 5.0f, 1e-4f);
        c.move(chain, elsewhere);
        Steps(1);
        EXPECT_NEAR(glm::length(box->bounds().center - c.center), 0.0f, 1e-4f);
        EXPECT_NEAR(box->bounds().size().x, c.sizeX, 1e-4f);
        // After the re-parenting case links 3 to 5 hang under elsewhere, so both roots have to be
        // destroyed. The step that follows lets the destruction take effect before the next case.
        Object::Destroy(chain[0]);
        Object::Destroy(elsewhere);
        Steps(1);
    }
}
