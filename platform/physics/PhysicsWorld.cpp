// The physics world of one engine.
// Sections: [registry] [filtering and materials] [registration] [sync] [step] [notifications]
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Guarded.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/math/Finite.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/TerrainContactAlgorithmImpl.h"

namespace Platform {

namespace {

// Bullet keeps points of objects that are near but not yet touching, so GatherContacts needs a
// cut-off. With 0.01 a gap of 0.008 m is reported as a collision and a gap of 0.02 m is not.
// Triggers use 0 instead.
constexpr float ContactOffset = 0.01f;  // m: a collision counts while its points are this close
constexpr float StaticFrictionSpeed = 0.05f; // m/s: slower sliding uses the static friction

// [registry] ---------------------------------------------------------------------------------
// Each engine owns its world; queries made with no engine at all go to one detached world.
const char worldKey = 0;

// Returns the holder itself by reference, so that Get can fill it while Find can look into it
// without creating a world.
std::unique_ptr<PhysicsWorld>& DetachedWorld()
{
    static std::unique_ptr<PhysicsWorld> world;
    return world;
}

// Stands in for a collider without a material: friction 0.6 both sliding and at rest, no bounce,
// and Average for both combine modes.
const PhysicsMaterial& DefaultMaterial()
{
    static const PhysicsMaterial material;
    return material;
}

Collider* ColliderOfWrap(const btCollisionObjectWrapper* wrap)
{
    // Inside a compound the wrapper carries the child's own shape, and BuildShape stored the
    // collider in that shape. This has to be tried first, because the object entry of a body has
    // no single collider.
    if (auto* c = static_cast<Collider*>(wrap->getCollisionShape()->getUserPointer()))
        return c;
    // Shapes without a user pointer, such as a single triangle Bullet cuts from a mesh, are traced
    // through the object they belong to.
    auto* e = static_cast<ObjectEntry*>(wrap->getCollisionObject()->getUserPointer());
    return e ? e->collider : nullptr;
}

// Bullet calls this for every contact point it adds or refreshes: the combined friction and
// bounciness of the two materials replace Bullet's product rule.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1, int, int)
{
    const Collider* c0 = ColliderOfWrap(w0);
    const Collider* c1 = ColliderOfWrap(w1);
    const PhysicsMaterial& m0 = c0 && c0->sharedMaterial() ? *c0->sharedMaterial() : DefaultMaterial();
    const PhysicsMaterial& m1 = c1 && c1->sharedMaterial() ? *c1->sharedMaterial() : DefaultMaterial();

    // Velocity of the first object minus that of the second at the contact point, spin included.
    // The upcast gives null for plain collision objects, so static colliders count as standing
    // still.
    btVector3 v(0, 0, 0);
    if (auto* rb = btRigidBody::upcast(w0->getCollisionObject()))
        v += rb->getVelocityInLocalPoint(cp.getPositionWorldOnA() - rb->getCenterOfMassPosition());
    if (auto* rb = btRigidBody::upcast(w1->getCollisionObject()))
        v -= rb->getVelocityInLocalPoint(cp.getPositionWorldOnB() - rb->getCenterOfMassPosition());
    // Removes the part along the normal and leaves the sliding part. With v = (3, -4, 0) and
    // normal (0, 1, 0) the dot product is -4, which leaves (3, 0, 0): 3 m/s is above 0.05, so the
    // dynamic friction applies.
    const btVector3 tangential = v - cp.m_normalWorldOnB * v.dot(cp.m_normalWorldOnB);
    const bool sliding = tangential.length() > StaticFrictionSpeed;

    // Friction and bounce settle their modes separately, so one pair may average its friction
    // while it takes the maximum of its bounciness.
    const auto fm = PhysicsMaterial::Precedence(m0.frictionCombine, m1.frictionCombine);
    const auto bm = PhysicsMaterial::Precedence(m0.bounceCombine, m1.bounceCombine);
    cp.m_combinedFriction = sliding ? PhysicsMaterial::Combine(m0.dynamicFriction, m1.dynamicFriction, fm)
                                    : PhysicsMaterial::Combine(m0.staticFriction, m1.staticFriction, fm);
    cp.m_combinedRestitution = PhysicsMaterial::Combine(m0.bounciness, m1.bounciness, bm);
    return true;
}

// Bullet asks this when two bounding boxes begin to overlap, in place of its own comparison of
// filter groups and masks. A refused pair gets no entry in the pair cache and so costs no narrow
// phase. The rules themselves are in PairAllowed.
struct PairFilter final : btOverlapFilterCallback {
    const PhysicsWorldImpl* impl;
    explicit PairFilter(const PhysicsWorldImpl* i) : impl(i) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
    {
        return impl->PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                 static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

// Layer and pair switches can change while a pair exists, so every step re-checks the pair
// before its narrow phase and empties its manifolds when it is now off.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
{
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    auto* e = static_cast<ObjectEntry*>(a->getUserPointer());
    if (e && e->world && !e->world->PairAllowed(a, b)) {
        // A pair that has not had a narrow phase yet has no algorithm and therefore no contacts to
        // empty. Otherwise, emptied manifolds are skipped by GatherContacts, so a pair switched
        // off while touching gets its exit through the normal comparison of steps.
        if (pair.m_algorithm) {
            auto& scratch = e->world->manifoldScratch;
            // getAllContactManifolds appends to the array. Without the reset, the manifolds of the
            // previous pair would be cleared along with these.
            scratch.resize(0);
            pair.m_algorithm->getAllContactManifolds(scratch);
            for (int i = 0; i < scratch.size(); ++i)
                scratch[i]->clearManifold();
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

} // namespace

// Creates the world on first use, so it suits callers that need one. Code that only wants to look,
// for example while things are being torn down, should use Find.
PhysicsWorld& PhysicsWorld::Get()
{
    Engine* engine = Engine::Current();
    if (!engine) {
        auto& detached = DetachedWorld();
        if (!detached)
            detached = std::make_unique<PhysicsWorld>(nullptr);
        return *detached;
    }
    // The address of worldKey is the identity here, and its value plays no part. Find must look up
    // the same address.
    if (EngineSystem* owned = engine->FindOwnedSystem(&worldKey))
        return static_cast<PhysicsWorld&>(*owned);
    return static_cast<PhysicsWorld&>(engine->AdoptSystem(&worldKey, std::make_unique<PhysicsWorld>(engine)));
}

// Does not create anything: the result is null until Get has made a world for the current engine,
// or the detached one when there is no engine.
PhysicsWorld* PhysicsWorld::Find()
{
    Engine* engine = Engine::Current();
    if (!engine)
        return DetachedWorld().get();
    return static_cast<PhysicsWorld*>(engine->FindOwnedSystem(&worldKey));
}

PhysicsWorld::PhysicsWorld(Engine* engine) : impl(std::make_unique<PhysicsWorldImpl>(*this, engine))
{
    if (engine)
        engine->AddSystem(this);
}

PhysicsWorld::~PhysicsWorld()
{
    // The stored engine pointer is compared before it is followed, so an engine that is no longer
    // the current one is left untouched.
    if (impl->engine && Engine::Current() == impl->engine)
        impl->engine->RemoveSystem(this);
}

// Bullet's default of 4,096 manifolds and algorithms, carved up front, is most of a world's memory.
// A 1,000-run session keeps at most 40 manifolds and 93 algorithms alive; these leave five times
// that before Bullet falls back to the allocator.
btDefaultCollisionConstructionInfo CollisionPools()
{
    btDefaultCollisionConstructionInfo info;
    // Five times the measured use is 5 x 40 = 200 manifolds and 5 x 93 = 465 algorithms, which fit
    // into 256 and 512.
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& o, Engine* e) : owner(o), engine(e)
{
    static_cast<void>(BulletMemoryPooled()); // links the pool in
    // This callback is a global of Bullet, shared by all worlds in the process. Setting it again
    // for each world does no harm because ContactAdded keeps no state and finds all it needs
    // through the objects it is given.
    gContactAddedCallback = &ContactAdded;
    filter = std::make_unique<PairFilter>(this);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    dispatcher.setNearCallback(&NearCallback);
    TerrainContactAlgorithm::Register(dispatcher);
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // From here on Bullet refreshes the bounding boxes of active objects only. Code that moves a
    // sleeping object must call updateSingleAabb itself, or the broadphase keeps looking for it at
    // its old place.
    world.setForceUpdateAllAabbs(false); // static colliders that did not move cost nothing
    btContactSolverInfo& info = world.getSolverInfo();
    info.m_numIterations = 6;
    // Contacts that close more slowly than this get no bounce: at 1.5 m/s even a bounciness of 1
    // has no effect, which lets objects come to rest.
    info.m_restitutionVelocityThreshold = 2.0f;
    // Bit y of layerMask[x] says whether layers x and y meet. All bits set means that at the start
    // each layer meets every layer.
    for (auto& m : layerMask)
        m = ~0u;
    // Room for a busy course's contacts up front, so a run does not grow them step by step.
    constexpr std::size_t ExpectedPairs = 256;
    current.reserve(ExpectedPairs);
    fresh.reserve(ExpectedPairs);
    events.reserve(ExpectedPairs);
    droppedPairs.reserve(ExpectedPairs);
    // A Bullet manifold holds at most four points, so 4 x 256 = 1,024 entries cover one full
    // manifold for each expected pair.
    contactBuffer.reserve(4 * ExpectedPairs);
}

PhysicsWorldImpl::~PhysicsWorldImpl()
{
    // The watched transforms can outlive this world and would otherwise report their moves to a
    // destroyed object.
    for (Collider* c : staticColliders)
        Unwatch(*c);
    // Whatever is still registered leaves the Bullet world before it goes.
    for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
        world.removeCollisionObject(world.getCollisionObjectArray()[i]);
}

// Gives the number of the running pass while listeners are being called and 0 at other times, so a
// caller can tell both whether it is inside a pass and which one.
std::uint64_t PhysicsWorld::PreStepPass() const { return impl->inPreStep ? impl->preStepPass : 0; }

// The returned id is what RemovePreStepListener needs. A listener added from inside another
// listener gets its first call in the next step, because Step fixes the count before its loop.
int PhysicsWorld::AddPreStepListener(std::function<void(float)> listener)
{
    const int id = impl->nextListenerId++;
    impl->listeners.emplace_back(id, std::move(listener));
    return id;
}

void PhysicsWorld::RemovePreStepListener(int id)
{
    for (auto& l : impl->listeners)
        if (l.first == id)
            l.second = nullptr; // compacted after the listeners ran: removal may happen inside one
}

Vector3 PhysicsWorld::gravity() const { return FromBt(impl->world.getGravity()); }

void PhysicsWorld::SetGravity(Vector3 value)
{
    // One NaN or infinite component would pass into the velocity of each falling body, so the
    // value is refused before Bullet sees it.
    if (!Finite(value)) {
        Debug::LogError("[Physics]: gravity must be finite; it stays as it was.");
        return;
    }
    impl->world.setGravity(ToBt(value));
    for (Rigidbody* b : impl->bodies)
        if (!b->useGravity())
            PhysicsWorldImpl::Data(*b).rb->setGravity(btVector3(0, 0, 0));
        else
            PhysicsWorldImpl::Data(*b).rb->activate(true);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore)
{
    if (a < 0 || a >= LayerCount || b < 0 || b >= LayerCount) {
        Debug::LogError(fmt::format("[Physics]: IgnoreLayerCollision needs layers 0-31, got {} and {}.", a, b));
        return;
    }
    // The mask is written in both directions because PairAllowed reads just the row of its first
    // object. For layers 3 and 5 this changes bit 5 of row 3 and bit 3 of row 5. The order in
    // which Bullet hands over two objects then makes no difference.
    auto set = [&](int x, int y) {
        if (ignore)
            impl->layerMask[x] &= ~(1u << y);
        else
            impl->layerMask[x] |= 1u << y;
    };
    set(a, b);
    set(b, a);
}

std::uint32_t PhysicsWorld::LayerCollisionMask(int layer) const
{
    // A layer out of range reports a full mask, in line with GetIgnoreLayerCollision, which
    // answers false for it.
    return layer < 0 || layer >= LayerCount ? ~0u : impl->layerMask[layer];
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const
{
    if (a < 0 || a >= LayerCount || b < 0 || b >= LayerCount)
        return false;
    return (impl->layerMask[a] & (1u << b)) == 0;
}

namespace {
// Puts the smaller id first, so (7, 3) and (3, 7) both become (3, 7) and a pair has one entry
// whichever way round it is named.
std::pair<std::uint64_t, std::uint64_t> Key(std::uint64_t a, std::uint64_t b) { return a < b ? std::pair{a, b} : std::pair{b, a}; }
} // namespace

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore)
{
    auto key = Key(a.GetInstanceId(), b.GetInstanceId());
    auto& v = impl->ignoredPairs;
    // The list must stay sorted, since Ignored searches it by halves. lower_bound gives both the
    // test for presence and the place to insert. Repeating a call changes nothing. Entries hold
    // instance ids, so the setting survives a collider leaving the world and coming back.
    auto it = std::lower_bound(v.begin(), v.end(), key);
    const bool present = it != v.end() && *it == key;
    if (ignore && !present)
        v.insert(it, key);
    else if (!ignore && present)
        v.erase(it);
    // Wake the bodies so a pair switched back on meets again.
    for (Collider* c : {&a, &b})
        if (Rigidbody* body = c->attachedRigidbody())
            body->WakeUp();
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const
{
    return impl->Ignored(a.GetInstanceId(), b.GetInstanceId());
}

int PhysicsWorld::BodyCount() const { return static_cast<int>(impl->bodies.size()); }
int PhysicsWorld::ColliderCount() const { return impl->colliderCount; }
std::uint64_t PhysicsWorld::StepCount() const { return impl->steps; }
void PhysicsWorld::UseBulletPasses(bool on) { impl->world.UseBulletWalks(on); }
int PhysicsWorld::PassedObjectCount() const { return impl->world.WalkedCount(); }
// Brings the Bullet world in line with the transforms without a step, for code that moves things
// and then queries at once. The rebuild comes before SyncBodies because that one places bodies by
// the centre of mass RebuildBody works out.
void PhysicsWorld::SyncTransforms()
{
    for (Rigidbody* b : impl->bodies)
        impl->MarkBodyDirty(*b); // child colliders moved inside a body are read on a rebuild
    impl->Flush();
    impl->SyncStatics();
    impl->SyncBodies();
}

// [filtering and materials] ------------------------------------------------------------------

bool PhysicsWorldImpl::Ignored(std::uint64_t a, std::uint64_t b) const
{
    if (ignoredPairs.empty())
        return false;
    return std::binary_search(ignoredPairs.begin(), ignoredPairs.end(), Key(a, b));
}

int PhysicsWorldImpl::LayerOf(const ObjectEntry& e) const
{
    // A body's compound takes the layer of the object with the Rigidbody, so the layers of the
    // child objects that hold its solid colliders have no say. Triggers and static colliders use
    // the layer of their own object.
    const int layer = e.collider ? e.collider->gameObject().layer() : e.body->gameObject().layer();
    // PairAllowed shifts by this number, so it has to stay within 0 to 31. Anything else counts as
    // layer 0.
    return layer >= 0 && layer < PhysicsWorld::LayerCount ? layer : 0;
}

// Which pairs meet: collisions need a dynamic body and no trigger; trigger overlaps need a
// trigger and a body on either side. Kinematic and static colliders never meet each other.
bool PhysicsWorldImpl::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const
{
    auto* ea = static_cast<const ObjectEntry*>(a->getUserPointer());
    auto* eb = static_cast<const ObjectEntry*>(b->getUserPointer());
    if (!ea || !eb)
        return true; // our own query objects
    // A trigger below a body is a separate object in Bullet and would otherwise overlap with the
    // compound of its own body all the time.
    if (ea->body && ea->body == eb->body)
        return false;
    // A body without solid colliders is still in the world, with the empty shape, so that it can
    // fall and be driven. It must not take part in pairs.
    if ((ea->isBodyObject && Data(*ea->body).colliders.empty()) || (eb->isBodyObject && Data(*eb->body).colliders.empty()))
        return false;
    const bool ta = ea->collider && ea->collider->isTrigger();
    const bool tb = eb->collider && eb->collider->isTrigger();
    // One trigger is enough to make the pair an overlap. A static trigger reports a dynamic or
    // kinematic body, but a static trigger against a static wall has no body on either side and is
    // refused.
    if (ta || tb) {
        if (!ea->body && !eb->body)
            return false;
    } else {
        const bool da = ea->body && !ea->body->isKinematic();
        const bool db = eb->body && !eb->body->isKinematic();
        if (!da && !db)
            return false;
    }
    // Looking at one direction is enough, as IgnoreLayerCollision writes both bits together.
    if (!(layerMask[LayerOf(*ea)] & (1u << LayerOf(*eb))))
        return false;
    if (!ignoredPairs.empty()) {
        // An object is filtered as a whole, so a body stands for all its colliders. If a body
        // holds colliders 4 and 9 and the pair (9, 20) is ignored, the body does not meet collider
        // 20 at all, not even with collider 4.
        auto ids = [](const ObjectEntry& e, auto&& visit) {
            if (e.collider)
                visit(e.collider->GetInstanceId());
            else
                for (Collider* c : Data(*e.body).colliders)
                    visit(c->GetInstanceId());
        };
        bool ignored = false;
        ids(*ea, [&](std::uint64_t x) { ids(*eb, [&](std::uint64_t y) { ignored = ignored || Ignored(x, y); }); });
        if (ignored)
            return false;
    }
    return true;
}

Collider* PhysicsWorldImpl::ColliderOf(const btCollisionObject* object, int childIndex) const
{
    auto* e = static_cast<const ObjectEntry*>(object->getUserPointer());
    if (!e)
        return nullptr;
    if (e->collider)
        return e->collider;
    // RebuildBody adds the children to the compound in the order of this list, so Bullet's child
    // index is also the index here. An index outside the list falls back to the first collider,
    // and a body without colliders gives null.
    const auto& children = Data(*e->body).colliders;
    if (children.empty())
        return nullptr;
    if (childIndex >= 0 && childIndex < static_cast<int>(children.size()))
        return children[static_cast<std::size_t>(childIndex)];
    return children.front();
}

// [registration] -----------------------------------------------------------------------------

namespace {

// Starts at the collider's own object and walks up through the parents. Disabled or destroyed
// bodies are passed over, so the collider belongs to the next usable one above, and null means it
// is static.
Rigidbody* NearestBody(Collider& c)
{
    for (GameObject* go = &c.gameObject(); go; go = go->ParentObject())
        for (const auto& comp : go->Components())
            if (auto* b = dynamic_cast<Rigidbody*>(comp.get()); b && !b->IsDestroyed() && b->isActiveAndEnabled())
                return b;
    return nullptr;
}

// Mirrored objects have negative scale, while shapes need positive sizes: (-2, 1, 1) becomes (2,
// 1, 1).
Vector3 AbsScale(const Transform& t)
{
    return glm::abs(t.lossyScale());
}

btTransform PoseOf(const Collider& c, Vector3 center, bool positionOnly)
{
    const Transform& t = c.transform();
    // Here the centre is added as it is, without rotation or scale. For an unrotated object at (5,
    // 0, 0) with scale 2 and centre (1, 0, 0) this gives (6, 0, 0), whereas the full transform
    // below gives (7, 0, 0).
    if (positionOnly)
        return btTransform(btQuaternion::getIdentity(), ToBt(t.position() + center));
    return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(center)));
}

} // namespace

// Shape and scale are replaced only on success. After a failure the collider still has its
// previous shape, if any, and callers that rescale a registered collider rely on that. Exceptions
// from CreateShape become ordinary error text.
bool PhysicsWorldImpl::BuildShape(Collider& c, Vector3 scale)
{
    std::string error;
    std::shared_ptr<btCollisionShape> shape;
    try {
        shape = c.CreateShape(scale, error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!shape) {
        if (error.empty())
            return false; // not set up yet (a mesh or terrain waiting for its data)
        Debug::LogError(fmt::format("[Physics]: {} on '{}' is left out of the physics: {}", c.GetName().empty() ? "collider" : c.GetName(),
                                    c.gameObject().GetName(), error));
        return false;
    }
    // ColliderOfWrap reads this pointer to find the child of a compound that was touched.
    shape->setUserPointer(&c);
    auto& d = Data(c);
    d.shape = std::move(shape);
    d.shapeScale = scale;
    return true;
}

// There are three outcomes. A solid collider below a body just joins the body's list and reaches
// Bullet when the body is rebuilt. A trigger below a body gets a kinematic object of its own that
// follows the body. Without a body it becomes a static object. If no shape can be made yet,
// d.world stays null, so a later call can try again.
void PhysicsWorldImpl::AddCollider(Collider& c)
{
    ColliderData& d = Data(c);
    if (d.world)
        return;
    Rigidbody* body = NearestBody(c);
    if (body && c.StaticOnly()) {
        Debug::LogError(fmt::format("[Physics]: a mesh or terrain collider cannot move with a Rigidbody; '{}' is left out of the physics.",
                                    c.gameObject().GetName()));
        return;
    }
    const Vector3 scale = c.PositionOnly() ? Vector3(1.0f) : AbsScale(c.transform());
    if (!BuildShape(c, scale))
        return;
    d.world = this;
    d.entry = ObjectEntry{this, nullptr, nullptr, false};
    ++colliderCount;
    if (body && !c.isTrigger()) {
        d.body = body;
        Data(*body).colliders.push_back(&c);
        MarkBodyDirty(*body);
        return;
    }
    d.body = body;
    d.entry.collider = &c;
    d.entry.body = body;
    d.object = std::make_unique<btCollisionObject>();
    d.object->setCollisionShape(d.shape.get());
    d.object->setUserPointer(&d.entry);
    // Bullet calls ContactAdded only for pairs where at least one object has this flag. Without it
    // the materials would have no effect.
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.isTrigger())
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (body) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // Bullet skips pairs in which both objects are inactive. Keeping the trigger awake lets it
        // go on reporting a body that has fallen asleep inside it.
        d.object->setActivationState(DISABLE_DEACTIVATION);
        Data(*body).triggers.push_back(&c);
        d.object->setWorldTransform(PoseOf(c, c.ShapeCenter(), false));
        world.addCollisionObject(d.object.get(), btBroadphaseProxy::KinematicFilter, btBroadphaseProxy::AllFilter);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        d.object->setWorldTransform(PoseOf(c, c.ShapeCenter(), c.PositionOnly()));
        world.addCollisionObject(d.object.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
        // Being asleep takes the object out of the box refresh of each step. PlaceStatic updates
        // the box by hand when the collider moves.
        d.object->setActivationState(ISLAND_SLEEPING);
        d.poseSeen = c.transform().worldChangeCount();
        staticColliders.push_back(&c);
        d.inStaticList = true;
        // SyncStatics sorts by this number, which keeps the order of placement independent of the
        // order in which transforms reported their moves.
        d.staticOrder = nextStaticOrder++;
        // A watched transform reports its moves through TransformMoved. When no watch can be had,
        // the collider goes on a list that is compared on each sync instead.
        d.watched = c.transform().AddWatch(*this);
        if (!d.watched)
            polledStatics.push_back(&c);
    }
    d.object->setCollisionFlags(flags);
}

void PhysicsWorldImpl::RemoveCollider(Collider& c)
{
    ColliderData& d = Data(c);
    if (d.world != this)
        return;
    // This must come first: the exit callbacks run here, and ForReceivers still needs d.body to
    // reach the body's object.
    DropPairsOf(c);
    if (d.object) {
        world.removeCollisionObject(d.object.get());
        d.object.reset();
    }
    if (d.inStaticList) {
        staticColliders.erase(std::find(staticColliders.begin(), staticColliders.end(), &c));
        Unwatch(c);
        d.inStaticList = false;
    }
    if (d.body) {
        BodyData& bd = Data(*d.body);
        auto drop = [&](std::vector<Collider*>& v) {
            if (auto it = std::find(v.begin(), v.end(), &c); it != v.end())
                v.erase(it);
        };
        drop(bd.colliders);
        drop(bd.triggers);
        // RebuildBody clears shapeDirty, so the entry MarkBodyDirty may have queued is later taken
        // off by Flush without a second rebuild.
        MarkBodyDirty(*d.body);
        // The compound still points at the shape: rebuild now so it never outlives it.
        RebuildBody(*d.body);
    }
    // The shape may go only now, after its own object was removed and the body's compound was
    // rebuilt without it.
    d.shape.reset();
    d.body = nullptr;
    d.childIndex = -1;
    d.world = nullptr;
    --colliderCount;
}

// Creates the Bullet body with the empty shape and a provisional inertia, but does not put it into
// the world. That happens at the next Flush, when RebuildBody sets the real shape and mass and
// ApplyBodyFlags adds it.
void PhysicsWorldImpl::AddBody(Rigidbody& b)
{
    BodyData& d = Data(b);
    if (d.world)
        return;
    // Has to be set before the colliders are taken over, because MarkBodyDirty queues only bodies
    // that are registered.
    d.world = this;
    d.entry = ObjectEntry{this, nullptr, &b, true};
    btRigidBody::btRigidBodyConstructionInfo info(b.mass(), nullptr, &emptyShape, btVector3(1, 1, 1));
    d.rb = std::make_unique<btRigidBody>(info);
    d.rb->setUserPointer(&d.entry);
    d.rb->setSleepingThresholds(0.05f, 0.05f);
    const Transform& t = b.transform();
    // With all poses equal to the transform, the first sync sees no move by game code and the
    // first frame has nothing to blend.
    d.writtenPos = d.prevPos = d.currPos = t.position();
    d.writtenRot = d.prevRot = d.currRot = t.rotation();
    d.hasTarget = false;
    bodies.push_back(&b);
    d.shapeDirty = true;
    MarkBodyDirty(b);
    RehomeColliders(b.gameObject());
    UpdateSolverIterations();
}

// By the time of this call the body must be disabled or destroyed. Otherwise NearestBody would
// find it again below and hand the colliders back to a body that is no longer registered.
void PhysicsWorldImpl::RemoveBody(Rigidbody& b)
{
    BodyData& d = Data(b);
    if (d.world != this)
        return;
    // Copies, because RemoveCollider takes entries out of the body's own lists while these loops
    // run.
    const auto owned = d.colliders;
    const auto triggers = d.triggers;
    for (Collider* c : owned)
        RemoveCollider(*c);
    for (Collider* c : triggers)
        RemoveCollider(*c);
    // Tested after the colliders are gone, since each removal rebuilds the body and puts it back
    // into the Bullet world.
    if (d.inWorld)
        world.removeRigidBody(d.rb.get());
    d.inWorld = false;
    d.rb.reset();
    d.compound.reset();
    bodies.erase(std::find(bodies.begin(), bodies.end(), &b));
    if (d.inDirtyList) {
        dirtyBodies.erase(std::find(dirtyBodies.begin(), dirtyBodies.end(), &b));
        d.inDirtyList = false;
    }
    d.world = nullptr;
    // Its colliders go to the next body up, or become static.
    for (Collider* c : owned)
        if (c->isActiveAndEnabled() && !c->IsTearingDown())
            AddCollider(*c);
    for (Collider* c : triggers)
        if (c->isActiveAndEnabled() && !c->IsTearingDown())
            AddCollider(*c);
    UpdateSolverIterations();
}

// A body that appears takes over the colliders below it that now belong to it.
void PhysicsWorldImpl::RehomeColliders(GameObject& root)
{
    auto colliders = root.GetComponentsInChildren<Collider>(false);
    for (Collider* c : colliders) {
        ColliderData& d = Data(*c);
        // Colliders that are not registered look for their body themselves when AddCollider is
        // called for them.
        if (!d.world || !c->isActiveAndEnabled())
            continue;
        // A collider below a nested active body stays with that one. For the others, removal and
        // adding end the running pairs with an exit, and a contact that persists is announced as a
        // new enter.
        if (NearestBody(*c) == d.body)
            continue;
        RemoveCollider(*c);
        AddCollider(*c);
    }
}

// Marking is cheap and may be repeated: a body is queued at most once, and the rebuild waits for
// the next Flush, so ten changes to one body cost one rebuild.
void PhysicsWorldImpl::MarkBodyDirty(Rigidbody& b)
{
    BodyData& d = Data(b);
    d.shapeDirty = true;
    if (!d.inDirtyList && d.world) {
        d.inDirtyList = true;
        dirtyBodies.push_back(&b);
    }
}

void PhysicsWorldImpl::UpdateSolverIterations()
{
    // Bullet has one iteration count for the whole world, so the most demanding body decides: with
    // bodies asking for 6 and 12 all are solved with 12. The result is at least 1, and 6 when
    // there are no bodies.
    int n = 6;
    if (!bodies.empty()) {
        n = 1;
        for (Rigidbody* b : bodies)
            n = std::max(n, b->solverIterations());
    }
    world.getSolverInfo().m_numIterations = n;
}

// Compound shape, centre of mass and inertia from the body's colliders (mass spread by volume).
void PhysicsWorldImpl::RebuildBody(Rigidbody& b)
{
    BodyData& d = Data(b);
    if (!d.world)
        return;
    d.shapeDirty = false;
    const Transform& t = b.transform();
    const Vector3 bodyPos = t.position();
    const Quaternion bodyRot = t.rotation();
    // For a unit quaternion the conjugate is the inverse, so this turns world directions into the
    // body's own.
    const Quaternion inv = glm::conjugate(bodyRot);

    // The body leaves the world while its shape and mass change, because Bullet holds cached pairs
    // for the old shape. ApplyBodyFlags at the end puts it back.
    if (d.inWorld) {
        world.removeRigidBody(d.rb.get());
        d.inWorld = false;
    }
    struct Child {
        btTransform local;
        float volume;
    };
    std::vector<Child> children;
    children.reserve(d.colliders.size());
    float totalVolume = 0.0f;
    for (std::size_t i = 0; i < d.colliders.size(); ++i) {
        Collider& c = *d.colliders[i];
        ColliderData& cd = Data(c);
        const Vector3 scale = AbsScale(c.transform());
        if (scale != cd.shapeScale)
            BuildShape(c, scale); // keeps the old shape when the new scale is refused
        cd.childIndex = static_cast<int>(i);
        const Vector3 p = inv * (c.transform().TransformPoint(c.ShapeCenter()) - bodyPos);
        const Quaternion r = inv * c.transform().rotation();
        const float v = std::max(c.Volume(cd.shapeScale), 0.0f);
        totalVolume += v;
        children.push_back({btTransform(ToBt(r), ToBt(p)), v});
    }
    const float mass = b.mass();
    Vector3 com(0.0f);
    btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Volumes 3 and 1 with a mass of 8 give the children 6 and 2. With their centres at x = 0
        // and x = 4 the centre of mass is 0.75 x 0 + 0.25 x 4 = 1. If no child has a volume, they
        // share equally instead of dividing by zero.
        const float share = totalVolume > 0.0f ? children[i].volume / totalVolume : 1.0f / static_cast<float>(children.size());
        com += FromBt(children[i].local.getOrigin()) * share;
    }
    // A centre of mass set explicitly wins. A computed one is stored, because the syncs and
    // WriteBack convert between object pose and Bullet pose with d.com.
    if (d.comSet)
        com = d.com;
    else
        d.com = com;
    float minExtent = 1e30f;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const float share = totalVolume > 0.0f ? children[i].volume / totalVolume : 1.0f / static_cast<float>(children.size());
        const float m = mass * share;
        btCollisionShape* shape = Data(*d.colliders[i]).shape.get();
        btVector3 local(0, 0, 0);
        shape->calculateLocalInertia(m, local);
        // The child's inertia is turned into the body's axes and then shifted to the common centre
        // of mass by the parallel axis theorem. A child of mass 2 at offset (3, 0, 0) has oo = 9
        // and adds 2 x (9 - 9) = 0 about x and 2 x 9 = 18 about both y and z.
        const btMatrix3x3& r = children[i].local.getBasis();
        const btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
        btMatrix3x3 rotated = r * diag * r.transpose();
        const btVector3 o = children[i].local.getOrigin() - ToBt(com);
        const btScalar oo = o.dot(o);
        const btMatrix3x3 parallel(m * (oo - o.x() * o.x()), -m * o.x() * o.y(), -m * o.x() * o.z(), -m * o.y() * o.x(), m * (oo - o.y() * o.y()),
                                   -m * o.y() * o.z(), -m * o.z() * o.x(), -m * o.z() * o.y(), m * (oo - o.z() * o.z()));
        for (int row = 0; row < 3; ++row)
            inertia[row] += rotated[row] + parallel[row];
        btVector3 lo, hi;
        // Measured in the shape's own axes, so a turned child does not seem thicker than it is.
        // The smallest side of all children limits the sweep sphere.
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 size = hi - lo;
        minExtent = std::min({minExtent, size.x(), size.y(), size.z()});
    }

    if (children.empty()) {
        d.compound.reset();
        d.rb->setCollisionShape(&emptyShape);
        inertia = btMatrix3x3(mass, 0, 0, 0, mass, 0, 0, 0, mass);
        minExtent = 0.0f;
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(children.size()));
        for (std::size_t i = 0; i < children.size(); ++i) {
            btTransform local = children[i].local;
            // Bullet turns a body about its origin, so the children are shifted until the origin
            // lies at the centre of mass.
            local.setOrigin(local.getOrigin() - ToBt(com));
            compound->addChildShape(local, Data(*d.colliders[i]).shape.get());
        }
        d.rb->setCollisionShape(compound.get());
        d.compound = std::move(compound); // the old compound goes after the body stopped using it
    }
    // Products of inertia are dropped: the body spins about the frame of its object.
    btVector3 diagonal(std::max(inertia[0][0], 1e-6f), std::max(inertia[1][1], 1e-6f), std::max(inertia[2][2], 1e-6f));
    // Bullet treats a mass of 0 as immovable, which is what a kinematic body needs. It also reads
    // an inertia of 0 about an axis as no rotation about it, so the floor of 1e-6 keeps very thin
    // or tiny bodies able to spin.
    d.rb->setMassProps(b.isKinematic() ? 0.0f : mass, b.isKinematic() ? btVector3(0, 0, 0) : diagonal);
    // Bullet's pose is that of the centre of mass, not of the object. WriteBack undoes this same
    // offset.
    PlaceRigidBody(*d.rb, btTransform(ToBt(bodyRot), ToBt(bodyPos + bodyRot * com)));
    // Fast bodies sweep a sphere well inside their smallest extent, so they stop at a surface
    // instead of passing through it within one step.
    if (minExtent > 0.0f && minExtent < 1e29f) {
        // For a smallest side of 0.2 m the sweep starts once a step moves the body more than 0.05
        // m, with a sphere of radius 0.08 m. Its width of 0.16 m still fits inside the body.
        d.ccdThreshold = minExtent * 0.25f;
        d.ccdRadius = minExtent * 0.4f;
    } else {
        d.ccdThreshold = d.ccdRadius = 0.0f;
    }
    ApplyBodyFlags(b);
    for (Collider* c : d.triggers)
        PlaceTrigger(*c);
}

// Kinematic state, gravity, damping and constraints; (re)adds the rigid body to the world.
void PhysicsWorldImpl::ApplyBodyFlags(Rigidbody& b)
{
    BodyData& d = Data(b);
    if (!d.rb)
        return;
    // Bullet sorts bodies by their flags when they are added, so a change between kinematic and
    // dynamic takes effect only through removing and adding again.
    if (d.inWorld) {
        world.removeRigidBody(d.rb.get());
        d.inWorld = false;
    }
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (b.isKinematic())
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    d.rb->setCollisionFlags(flags);
    if (b.isKinematic()) {
        d.rb->setMassProps(0.0f, btVector3(0, 0, 0));
        d.rb->updateInertiaTensor();
        d.rb->setActivationState(DISABLE_DEACTIVATION);
    } else {
        // setActivationState refuses to leave DISABLE_DEACTIVATION, so a body that was kinematic
        // has to be forced out of it or it could not fall asleep again.
        if (d.rb->getActivationState() == DISABLE_DEACTIVATION)
            d.rb->forceActivationState(ACTIVE_TAG);
    }
    // No step length is known before the first step, so 0.02 s is assumed until then. Step calls
    // this method again when the real length differs.
    const float dt = lastDt > 0.0f ? lastDt : 0.02f;
    d.rb->setDamping(BulletDamping(b.drag(), dt), BulletDamping(b.angularDrag(), dt));
    const auto c = b.constraints();
    using namespace RigidbodyConstraints;
    // A factor of 0 blocks movement along that world axis, or rotation about it in the line below,
    // and 1 leaves it free.
    d.rb->setLinearFactor(btVector3(c & FreezePositionX ? 0.0f : 1.0f, c & FreezePositionY ? 0.0f : 1.0f, c & FreezePositionZ ? 0.0f : 1.0f));
    d.rb->setAngularFactor(btVector3(c & FreezeRotationX ? 0.0f : 1.0f, c & FreezeRotationY ? 0.0f : 1.0f, c & FreezeRotationZ ? 0.0f : 1.0f));
    const bool hasShape = d.compound != nullptr;
    world.addRigidBody(d.rb.get(), b.isKinematic() ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter,
                       hasShape ? btBroadphaseProxy::AllFilter : 0);
    d.inWorld = true;
    // This has to follow addRigidBody, which gives the world's gravity to any dynamic body not yet
    // flagged against it. It must also follow the mass, because Bullet stores gravity as a force,
    // acceleration times mass.
    if (b.useGravity()) {
        d.rb->setFlags(d.rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        d.rb->setGravity(world.getGravity());
    } else {
        d.rb->setFlags(d.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        d.rb->setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorldImpl::PlaceStatic(Collider& c)
{
    ColliderData& d = Data(c);
    const Vector3 scale = c.PositionOnly() ? Vector3(1.0f) : AbsScale(c.transform());
    if (scale != d.shapeScale) {
        std::shared_ptr<btCollisionShape> keep = d.shape; // the object holds it until it switches
        // Removing and adding again makes Bullet drop its cached pairs, whose algorithms were
        // chosen for the old shape. If the new scale is refused, the collider moves to its new
        // pose with the shape it had.
        if (BuildShape(c, scale)) {
            world.removeCollisionObject(d.object.get());
            d.object->setCollisionShape(d.shape.get());
            world.addCollisionObject(d.object.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
            d.object->setActivationState(ISLAND_SLEEPING);
        }
    }
    d.object->setWorldTransform(PoseOf(c, c.ShapeCenter(), c.PositionOnly()));
    world.updateSingleAabb(d.object.get());
    // Recorded even when the new shape was refused, so the same error is not logged on each sync
    // but at most once per further move.
    d.poseSeen = c.transform().worldChangeCount();
}

void PhysicsWorldImpl::PlaceTrigger(Collider& c)
{
    ColliderData& d = Data(c);
    if (!d.object)
        return;
    d.object->setWorldTransform(PoseOf(c, c.ShapeCenter(), false));
    world.updateSingleAabb(d.object.get());
}

void PhysicsWorldImpl::Flush()
{
    // The body is taken off the list before its rebuild, so one that is marked again meanwhile is
    // queued again and handled by this same loop.
    while (!dirtyBodies.empty()) {
        Rigidbody* b = dirtyBodies.back();
        dirtyBodies.pop_back();
        Data(*b).inDirtyList = false;
        if (Data(*b).shapeDirty)
            RebuildBody(*b);
    }
}

// [sync] -------------------------------------------------------------------------------------

void PhysicsWorldImpl::TransformMoved(Transform& t) { movedStatics.push_back(&t); }

// Takes the pointer off the list, so that SyncStatics does not follow a transform that no longer
// exists.
void PhysicsWorldImpl::TransformGone(Transform& t) { std::erase(movedStatics, &t); }

void PhysicsWorldImpl::Unwatch(Collider& c)
{
    ColliderData& d = Data(c);
    if (!d.watched) {
        std::erase(polledStatics, &c);
        return;
    }
    d.watched = false;
    Transform& t = c.transform();
    t.RemoveWatch(*this);
    // Several colliders may sit on one object and share its transform. Its pending move is dropped
    // only when none of them watches it any more.
    if (!t.WatchedBy(*this))
        std::erase(movedStatics, &t); // it may go before the next step
}

void PhysicsWorldImpl::SyncStatics()
{
    if (movedStatics.empty() && polledStatics.empty())
        return;
    placeScratch.clear();
    // A report of a move is only a hint. The change count decides, so a collider already placed at
    // its present pose is not placed again.
    auto consider = [&](Collider* c) {
        const ColliderData& d = Data(*c);
        if (d.world == this && d.inStaticList && d.poseSeen != c->transform().worldChangeCount())
            placeScratch.push_back(c);
    };
    for (Transform* t : movedStatics) {
        t->TakeMove();
        for (const auto& component : t->gameObject().Components())
            if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->data && Data(*c).watched)
                consider(c);
    }
    movedStatics.clear();
    for (Collider* c : polledStatics)
        consider(c);
    // In registration order, as a pass over every static would place them.
    std::sort(placeScratch.begin(), placeScratch.end(), [](const Collider* a, const Collider* b) { return Data(*a).staticOrder < Data(*b).staticOrder; });
    for (Collider* c : placeScratch)
        PlaceStatic(*c);
}

// Game code that moved a body's transform teleports a dynamic body and drives a kinematic one.
void PhysicsWorldImpl::SyncBodies()
{
    for (Rigidbody* b : bodies) {
        BodyData& d = Data(*b);
        const Transform& t = b->transform();
        const Vector3 p = t.position();
        const Quaternion r = t.rotation();
        // The written pose is the last one this world gave to the transform, or took from it, so
        // any difference comes from game code. The comparison can be exact because the value was
        // read back from the transform after writing.
        const bool moved = p != d.writtenPos || r != d.writtenRot;
        if (b->isKinematic()) {
            if (moved) {
                d.hasTarget = true;
                d.targetPos = p;
                d.targetRot = r;
            }
            if (d.hasTarget) {
                d.hasTarget = false;
                // Only the world transform changes, not the interpolation transform. Bullet
                // derives a kinematic body's velocity from the gap between the two, so a move of
                // 0.1 m in a step of 0.02 s pushes other bodies at 5 m/s. Placing it like a
                // teleported body would lose that push.
                d.rb->setWorldTransform(btTransform(ToBt(d.targetRot), ToBt(d.targetPos + d.targetRot * d.com)));
                d.writtenPos = d.targetPos;
                d.writtenRot = d.targetRot;
            }
        } else if (moved || d.hasTarget) {
            // A pending target goes through the transform first and wins over a pose the game
            // wrote there. From then on both cases are the same teleport.
            if (d.hasTarget) {
                d.hasTarget = false;
                b->transform().SetPositionAndRotation(d.targetPos, d.targetRot);
            }
            const Vector3 np = b->transform().position();
            const Quaternion nr = b->transform().rotation();
            PlaceRigidBody(*d.rb, btTransform(ToBt(nr), ToBt(np + nr * d.com)));
            d.rb->activate(true);
            world.updateSingleAabb(d.rb.get());
            // With previous and current pose equal, FrameUpdate does not show the body gliding
            // from its old place to the new one.
            d.writtenPos = d.prevPos = d.currPos = np;
            d.writtenRot = d.prevRot = d.currRot = nr;
        }
        for (Collider* c : d.triggers)
            PlaceTrigger(*c);
    }
}

// [step] -------------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) { impl->Step(dt); }

void PhysicsWorldImpl::Step(float dt)
{
    // Written as a negation so that NaN is turned away together with zero and negative steps.
    if (!(dt > 0.0f))
        return;
    if (dt != lastDt) {
        lastDt = dt;
        for (Rigidbody* b : bodies)
            ApplyBodyFlags(*b); // damping depends on the step
    }
    // The order counts: bodies get their shapes and centres of mass first, then everything is
    // placed by them. The listeners below therefore meet a world that matches the transforms.
    Flush();
    SyncStatics();
    SyncBodies();

    // The count is fixed here, so listeners added during the pass wait for the next step. Removed
    // ones stay as empty slots until the pass is over, which keeps the indexes valid.
    const std::size_t n = listeners.size();
    ++preStepPass;
    inPreStep = true;
    passListeners = n;
    for (std::size_t i = 0; i < n; ++i) {
        if (!listeners[i].second)
            continue;
        listenerIndex = i;
        // A copy: the listener may add listeners (moving the list) or remove itself.
        const std::function<void(float)> call = listeners[i].second;
        Guarded("a physics pre-step listener", [&] { call(dt); });
    }
    inPreStep = false;
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(), [](const auto& l) { return !l.second; }), listeners.end());
    // Listeners may have changed colliders or bodies, and those need their rebuild before Bullet
    // steps.
    Flush();

    for (Rigidbody* b : bodies) {
        BodyData& d = Data(*b);
        if (b->isKinematic() || !d.rb->isActive())
            continue;
        const btVector3 w = d.rb->getAngularVelocity();
        const float maxW = b->maxAngularVelocity();
        // Scales the vector down to the limit and keeps its axis: (0, 30, 40) has length 50, and a
        // limit of 7 gives (0, 4.2, 5.6).
        if (w.length2() > maxW * maxW)
            d.rb->setAngularVelocity(w * (maxW / w.length()));
        // The solver overwrites these values. SweepFastBody needs the starting point, and
        // GatherContacts needs the velocities to tell how fast two colliders approached each
        // other.
        d.preCom = d.rb->getCenterOfMassPosition();
        d.preLinear = d.rb->getLinearVelocity();
        d.preAngular = d.rb->getAngularVelocity();
    }

    // With 0 as the number of substeps Bullet advances by exactly dt and keeps no time of its own.
    // Dividing frames into fixed steps is up to the caller.
    world.stepSimulation(dt, 0, dt);
    ++steps;
    // Transforms are written before any callback runs, so callbacks see the poses of this step.
    // The contacts are gathered completely before Dispatch, since callbacks may change the world
    // they come from.
    WriteBack(dt);
    GatherContacts();
    Dispatch();
}

void PhysicsWorldImpl::WriteBack(float)
{
    for (Rigidbody* b : bodies) {
        BodyData& d = Data(*b);
        if (!d.inWorld)
            continue;
        // Comes before the pose is read, because it may pull the body back to the surface it flew
        // through.
        if (d.ccdRadius > 0.0f && !b->isKinematic() && d.rb->isActive())
            SweepFastBody(*b);
        const btTransform& pose = d.rb->getWorldTransform();
        Quaternion r = FromBt(pose.getRotation());
        // From the centre of mass back to the object: an unrotated body with its origin at (0, 5,
        // 0) and centre of mass (0, 1, 0) belongs at (0, 4, 0).
        Vector3 p = FromBt(pose.getOrigin()) - r * d.com;
        if (!Finite(p) || !Finite(r)) {
            // Never let one body's blow-up spread: put it back where it was, at rest.
            Debug::LogError(fmt::format("[Physics]: the body of '{}' left the finite world and was put back at rest.", b->gameObject().GetName()));
            d.rb->setLinearVelocity(btVector3(0, 0, 0));
            d.rb->setAngularVelocity(btVector3(0, 0, 0));
            d.rb->clearForces();
            PlaceRigidBody(*d.rb, btTransform(ToBt(d.currRot), ToBt(d.currPos + d.currRot * d.com)));
            p = d.currPos;
            r = d.currRot;
        }
        d.prevPos = d.currPos;
        d.prevRot = d.currRot;
        d.currPos = p;
        d.currRot = r;
        // A body that did not move leaves its transform alone, which spares everything that
        // depends on the transform's changes.
        if (p != d.writtenPos || r != d.writtenRot) {
            b->transform().SetPositionAndRotation(p, r);
            // Read back instead of copying p, because the transform may round the pose when it
            // stores it. SyncBodies would take even the smallest difference for a move by game
            // code and teleport the body.
            d.writtenPos = b->transform().position();
            d.writtenRot = b->transform().rotation();
        }
        for (Collider* c : d.triggers)
            PlaceTrigger(*c);
    }
}

namespace {

// The first solid surface the body's swept sphere meets on its way through the step.
struct FastBodySweep final : btCollisionWorld::ClosestConvexResultCallback {
    const PhysicsWorldImpl& impl;
    const btCollisionObject* self;
    FastBodySweep(const PhysicsWorldImpl& i, const btCollisionObject* me, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), impl(i), self(me) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The body itself and triggers do not stop a sweep, nor does anything the body would pass
        // through under the rules of PairAllowed.
        return other != self && other->hasContactResponse() && impl.PairAllowed(self, other);
    }
};

} // namespace

void PhysicsWorldImpl::SweepFastBody(Rigidbody& b)
{
    BodyData& d = Data(b);
    btTransform pose = d.rb->getWorldTransform();
    const btVector3 motion = pose.getOrigin() - d.preCom;
    // Slow bodies are left to ordinary contacts. With a threshold of 0.05 m and a step of 0.02 s
    // the sweep starts above 2.5 m/s.
    if (motion.length2() <= d.ccdThreshold * d.ccdThreshold)
        return;
    btSphereShape sphere(d.ccdRadius);
    const btTransform from(btQuaternion::getIdentity(), d.preCom), to(btQuaternion::getIdentity(), pose.getOrigin());
    FastBodySweep sweep(*this, d.rb.get(), d.preCom, pose.getOrigin());
    world.convexSweepTest(&sphere, from, to, sweep);
    // A fraction of 0 means the sphere already touched at the start. Stopping there would pin the
    // body to the spot, so the solver's result stands. A hit at 0.3 of a 1 m motion places the
    // body 0.3 m along.
    if (!sweep.hasHit() || sweep.m_closestHitFraction <= 0.0f)
        return;
    // Stop at the surface; the next step's contact takes the velocity out, as with a slow body.
    pose.setOrigin(d.preCom + motion * sweep.m_closestHitFraction);
    d.rb->setWorldTransform(pose);
    d.rb->setInterpolationWorldTransform(pose);
    world.updateSingleAabb(d.rb.get());
}

// The blend shown between steps is for the eye only: the fixed updates of a step read the pose
// the step starts from, or where the frames fall would change what the physics does.
void PhysicsWorld::BeginFixedSteps()
{
    for (Rigidbody* b : impl->bodies) {
        if (b->interpolation() != RigidbodyInterpolation::Interpolate || b->isKinematic())
            continue;
        BodyData& d = PhysicsWorldImpl::Data(*b);
        if (!d.inWorld)
            continue;
        Transform& t = b->transform();
        // A pose a script wrote since is the body's new pose: the step's sync takes it.
        if (t.position() != d.writtenPos || t.rotation() != d.writtenRot)
            continue;
        // The transform already shows the physics pose, so there is no blend to undo.
        if (d.writtenPos == d.currPos && d.writtenRot == d.currRot)
            continue;
        t.SetPositionAndRotation(d.currPos, d.currRot);
        // Marks the pose as the world's own, or the following sync would take it for a teleport.
        d.writtenPos = t.position();
        d.writtenRot = t.rotation();
    }
}

// Interpolated bodies show the blend of the last two physics poses between steps.
void PhysicsWorld::FrameUpdate(float, float)
{
    Engine* e = impl->engine;
    if (!e)
        return;
    const double fdt = e->Settings().fixedDeltaTime;
    // The share of a step that has passed since the last one. At time 1.05 with 52 steps of 0.02 s
    // done, 0.01 s is left over and alpha is 0.5. The clamp keeps the blend between the two poses
    // when the clock is ahead or behind.
    const float alpha = static_cast<float>(std::clamp((e->time - static_cast<double>(e->fixedStepCount) * fdt) / fdt, 0.0, 1.0));
    for (Rigidbody* b : impl->bodies) {
        if (b->interpolation() != RigidbodyInterpolation::Interpolate || b->isKinematic())
            continue;
        BodyData& d = PhysicsWorldImpl::Data(*b);
        if (d.prevPos == d.currPos && d.prevRot == d.currRot)
            continue;
        const Vector3 p = glm::mix(d.prevPos, d.currPos, alpha);
        const Quaternion r = glm::slerp(d.prevRot, d.currRot, alpha);
        b->transform().SetPositionAndRotation(p, r);
        // The blended pose counts as written by the world, so that neither BeginFixedSteps nor
        // SyncBodies mistakes it for a change by a script.
        d.writtenPos = b->transform().position();
        d.writtenRot = b->transform().rotation();
    }
}

// [notifications] ----------------------------------------------------------------------------

void PhysicsWorldImpl::GatherContacts()
{
    // Builds the sorted list of pairs touching now and compares it with the one of the last step
    // to find exits, stays and enters. It only fills the events list and calls no game code.
    fresh.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0)
            continue;
        auto* e0 = static_cast<const ObjectEntry*>(m->getBody0()->getUserPointer());
        auto* e1 = static_cast<const ObjectEntry*>(m->getBody1()->getUserPointer());
        if (!e0 || !e1)
            continue;
        const bool trigger = (e0->collider && e0->collider->isTrigger()) || (e1->collider && e1->collider->isTrigger());
        // A trigger needs a real touch or overlap: a gap of 0.005 m counts for a collision but not
        // for a trigger.
        const float reach = trigger ? 0.0f : ContactOffset;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > reach)
                continue;
            Collider* c0 = ColliderOf(m->getBody0(), pt.m_index0);
            Collider* c1 = ColliderOf(m->getBody1(), pt.m_index1);
            if (!c0 || !c1)
                continue;
            PairState s;
            // The smaller id goes first, so the pair has the same key in each step, whichever
            // object Bullet lists first.
            const bool order = c0->GetInstanceId() < c1->GetInstanceId();
            s.a = order ? c0 : c1;
            s.b = order ? c1 : c0;
            s.idA = s.a->GetInstanceId();
            s.idB = s.b->GetInstanceId();
            s.manifold = i;
            s.trigger = trigger;
            fresh.push_back(s);
        }
    }
    // A pair may appear once for each point and in several manifolds. Sorting by manifold within a
    // pair makes the kept entry the one with the lowest manifold index, so the result does not
    // depend on how the sort treats equals.
    std::sort(fresh.begin(), fresh.end(), [](const PairState& x, const PairState& y) { return x < y || (x.SameKey(y) && x.manifold < y.manifold); });
    fresh.erase(std::unique(fresh.begin(), fresh.end(), [](const PairState& x, const PairState& y) { return x.SameKey(y); }), fresh.end());

    // Exits first, then trigger stays, then enters, each in the order of the pairs' instance ids.
    events.clear();
    staying.clear();
    contactBuffer.clear();
    std::size_t i = 0, j = 0;
    std::vector<PairState>& old = current;
    auto addExit = [&](const PairState& s) {
        // A pair whose enter was not delivered gets no exit either, so receivers see the two
        // balanced.
        if (!s.announced)
            return;
        Event ev;
        ev.enter = false;
        ev.trigger = s.trigger;
        ev.a = s.a;
        ev.b = s.b;
        ev.idA = s.idA;
        ev.idB = s.idB;
        events.push_back(std::move(ev));
    };
    // Walks both sorted lists side by side. With (1,2), (3,4) before and (3,4), (5,6) now, (1,2)
    // gets an exit, (3,4) carries on, and (5,6) is left for the enter loop below.
    while (i < old.size() || j < fresh.size()) {
        if (j == fresh.size() || (i < old.size() && old[i] < fresh[j])) {
            addExit(old[i++]);
        } else if (i == old.size() || fresh[j] < old[i]) {
            ++j;
        } else {
            // If the enter has not been delivered so far, the flag stays false and the pair is
            // offered as an enter again.
            fresh[j].announced = old[i].announced;
            if (fresh[j].announced && fresh[j].trigger)
                staying.push_back(j);
            ++i;
            ++j;
        }
    }
    for (std::size_t k : staying) {
        const PairState& s = fresh[k];
        Event ev;
        ev.stay = true;
        ev.trigger = true;
        ev.a = s.a;
        ev.b = s.b;
        ev.idA = s.idA;
        ev.idB = s.idB;
        events.push_back(std::move(ev));
    }
    for (PairState& s : fresh) {
        if (s.announced)
            continue;
        Event ev;
        ev.enter = true;
        ev.trigger = s.trigger;
        ev.a = s.a;
        ev.b = s.b;
        ev.idA = s.idA;
        ev.idB = s.idB;
        if (!s.trigger) {
            // Copy the contact now: a callback may change the bodies and with them the manifolds.
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(s.manifold);
            // Stored as an index rather than a pointer, because the buffer may move as it grows.
            // All enters of the step share it, each with its own range.
            ev.contactFirst = static_cast<int>(contactBuffer.size());
            bool relSet = false;
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                Collider* c0 = ColliderOf(m->getBody0(), pt.m_index0);
                Collider* c1 = ColliderOf(m->getBody1(), pt.m_index1);
                // Two bodies with several colliders each share one manifold, so points of other
                // collider pairs have to be left out.
                const bool aIs0 = c0 == s.a && c1 == s.b;
                if (!aIs0 && !(c0 == s.b && c1 == s.a))
                    continue;
                if (pt.getDistance() > ContactOffset)
                    continue;
                // Bullet's normal points from its second object to its first. It is turned round
                // when a is the second, and the impulse below follows the same direction.
                const btVector3 n = aIs0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB; // towards a
                const btVector3 mid = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
                contactBuffer.push_back({FromBt(mid), FromBt(n), pt.getDistance(), s.a, s.b});
                ev.impulseOnA += FromBt(n * pt.getAppliedImpulse());
                // The relative velocity is taken at the first point that belongs to the pair,
                // while the impulse is summed over all of them.
                if (!relSet) {
                    relSet = true;
                    // The approach speed: velocities before this step's solve.
                    auto before = [&](const btCollisionObject* o) {
                        auto* e = static_cast<const ObjectEntry*>(o->getUserPointer());
                        // Static colliders and triggers have no velocity of their own here.
                        if (!e->isBodyObject)
                            return btVector3(0, 0, 0);
                        const BodyData& bd = Data(*e->body);
                        if (e->body->isKinematic())
                            return bd.rb->getVelocityInLocalPoint(mid - bd.rb->getCenterOfMassPosition());
                        // Linear velocity plus spin cross arm: with (0, -3, 0), spin (0, 0, 2) and
                        // arm (1, 0, 0) the spin adds (0, 2, 0), so the point moved at (0, -1, 0).
                        return bd.preLinear + bd.preAngular.cross(mid - bd.preCom);
                    };
                    const btCollisionObject* oa = aIs0 ? m->getBody0() : m->getBody1();
                    const btCollisionObject* ob = aIs0 ? m->getBody1() : m->getBody0();
                    ev.relativeVelocityA = FromBt(before(oa) - before(ob));
                }
            }
            ev.contactCount = static_cast<int>(contactBuffer.size()) - ev.contactFirst;
        }
        events.push_back(std::move(ev));
    }
    // The new list must be in place before Dispatch, which looks pairs up in it and sets their
    // announced flags. Swapping also keeps the storage of both lists for the next step.
    std::swap(current, fresh);
}

namespace {

template <class F>
void ForBehaviours(GameObject& go, F&& call)
{
    const auto& comps = go.Components();
    // Goes by index and reads the size anew each time, because a callback may add or remove
    // components. The shared pointer keeps the component alive during its own call.
    for (std::size_t i = 0; i < comps.size(); ++i) {
        std::shared_ptr<Component> keep = comps[i];
        if (keep->IsDestroyed())
            continue;
        if (auto* b = dynamic_cast<Behaviour*>(keep.get()))
            Guarded("a physics notification", [&] { call(*b); });
    }
}

// The collider's object, then its body's object when that is another one.
template <class F>
void ForReceivers(Collider& c, F&& call)
{
    GameObject& own = c.gameObject();
    ForBehaviours(own, call);
    // Looked up after the first round of calls, as those may have taken the collider off its body.
    // The comparison of objects prevents a second delivery when both sit on the same one.
    if (Rigidbody* body = PhysicsWorldImpl::Data(c).body; body && !body->IsDestroyed() && &body->gameObject() != &own)
        ForBehaviours(body->gameObject(), call);
}

} // namespace

void PhysicsWorldImpl::DeliverTrigger(Collider& self, Collider& other, bool enter)
{
    ForReceivers(self, [&](Behaviour& b) {
        if (enter)
            b.OnTriggerEnter(other);
        else
            b.OnTriggerExit(other);
    });
}

void PhysicsWorldImpl::DeliverTriggerStay(Collider& self, Collider& other)
{
    ForReceivers(self, [&](Behaviour& b) { b.OnTriggerStay(other); });
}

void PhysicsWorldImpl::DeliverCollision(const Collision& collision, bool enter)
{
    ForReceivers(*collision.thisCollider, [&](Behaviour& b) {
        if (enter)
            b.OnCollisionEnter(collision);
        else
            b.OnCollisionExit(collision);
    });
}

namespace {

// Fills `c` in place, so a dispatch reuses the contact storage of the previous one.
void FillCollision(Collision& c, Collider& self, Collider& other, Vector3 relative, Vector3 impulse, const ContactPoint* points, int count,
                   bool flip)
{
    // Exits pass a null pointer with a count of 0, so the points must not be touched outside the
    // loop.
    c.contacts.clear();
    c.thisCollider = &self;
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    c.relativeVelocity = relative;
    c.impulse = impulse;
    c.contacts.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        ContactPoint p = points[i];
        // The stored normals point towards a. For the delivery to b they are reversed, so that
        // each receiver gets normals pointing towards its own collider.
        if (flip)
            p.normal = -p.normal;
        p.thisCollider = &self;
        p.otherCollider = &other;
        c.contacts.push_back(p);
    }
}

// Returns a separate object for DropPairsOf, which can run inside a callback of Dispatch. Using
// dispatchCollision there would overwrite the data that callback is still reading.
Collision MakeCollision(Collider& self, Collider& other, Vector3 relative, Vector3 impulse, const ContactPoint* points, int count, bool flip)
{
    Collision c;
    FillCollision(c, self, other, relative, impulse, points, count, flip);
    return c;
}

} // namespace

void PhysicsWorldImpl::Dispatch()
{
    if (events.empty())
        return;
    dispatching = true;
    for (std::size_t i = 0; i < events.size(); ++i) {
        Event ev = events[i]; // the list may grow while callbacks run
        Collider* a = ev.a.Get();
        Collider* b = ev.b.Get();
        if (!a || !b)
            continue;
        if (ev.enter) {
            PairState key;
            key.idA = ev.idA;
            key.idB = ev.idB;
            // An earlier callback in this loop may have removed one of the colliders, and
            // DropPairsOf then took the pair out of the list. Looking it up again avoids
            // announcing a contact that has already ended.
            auto it = std::lower_bound(current.begin(), current.end(), key);
            if (it == current.end() || !it->SameKey(key) || it->announced)
                continue; // one of the two left the world since the step
            // Set before the callbacks. If one of them removes a collider, DropPairsOf then knows
            // that the enter went out and delivers the matching exit.
            it->announced = true;
        } else if (ev.stay) {
            PairState key;
            key.idA = ev.idA;
            key.idB = ev.idB;
            auto it = std::lower_bound(current.begin(), current.end(), key);
            if (it == current.end() || !it->SameKey(key) || !it->announced)
                continue; // the pair ended during this dispatch
            DeliverTriggerStay(*a, *b);
            // The first delivery may have destroyed either collider, so both are fetched again
            // before the other side is told.
            if ((b = ev.b.Get()) != nullptr && (a = ev.a.Get()) != nullptr)
                DeliverTriggerStay(*b, *a);
            continue;
        }
        if (ev.trigger) {
            DeliverTrigger(*a, *b, ev.enter);
            if ((b = ev.b.Get()) != nullptr && (a = ev.a.Get()) != nullptr)
                DeliverTrigger(*b, *a, ev.enter);
            continue;
        }
        const ContactPoint* points = contactBuffer.data() + ev.contactFirst;
        FillCollision(dispatchCollision, *a, *b, ev.relativeVelocityA, ev.impulseOnA, points, ev.contactCount, false);
        DeliverCollision(dispatchCollision, ev.enter);
        if ((b = ev.b.Get()) != nullptr && (a = ev.a.Get()) != nullptr) {
            // The same contact seen from b: velocity, impulse and normals change sign. If a saw a
            // relative velocity of (0, -4, 0), b sees (0, 4, 0).
            FillCollision(dispatchCollision, *b, *a, -ev.relativeVelocityA, -ev.impulseOnA, contactBuffer.data() + ev.contactFirst,
                          ev.contactCount, true);
            DeliverCollision(dispatchCollision, ev.enter);
        }
    }
    dispatching = false;
    events.clear();
}

// A collider that leaves the world ends its pairs at once; the exits that were announced are
// delivered right away, the other side first seeing it still enabled.
void PhysicsWorldImpl::DropPairsOf(Collider& c)
{
    // A shared list kept between calls: the exits delivered here may drop further colliders,
    // whose calls stack their pairs above this call's and take them off again.
    const std::size_t first = droppedPairs.size();
    // All pairs of the collider leave the list before the first callback runs, so nested calls and
    // Dispatch no longer find them. Erasing keeps the rest sorted, which the binary searches need.
    for (auto it = current.begin(); it != current.end();) {
        if (it->a == &c || it->b == &c) {
            if (it->announced)
                droppedPairs.push_back(*it);
            it = current.erase(it);
        } else {
            ++it;
        }
    }
    // Fixes the end of this call's own share. Nested calls add above it and cut back to it: if
    // this call holds entries 0 and 1, a nested one starts at 2 and leaves the size at 2 again.
    const std::size_t last = droppedPairs.size();
    for (std::size_t i = first; i < last; ++i) {
        // A copy, because a nested call may grow the list and move its entries.
        const PairState s = droppedPairs[i];
        Ref<Collider> ra(s.a), rb(s.b);
        if (s.trigger) {
            if (ra && rb)
                DeliverTrigger(*s.a, *s.b, false);
            // Tested again, since the delivery just before may have destroyed one of the two.
            if (ra && rb)
                DeliverTrigger(*s.b, *s.a, false);
        } else {
            if (ra && rb)
                DeliverCollision(MakeCollision(*s.a, *s.b, Vector3(0.0f), Vector3(0.0f), nullptr, 0, false), false);
            if (ra && rb)
                DeliverCollision(MakeCollision(*s.b, *s.a, Vector3(0.0f), Vector3(0.0f), nullptr, 0, false), false);
        }
    }
    droppedPairs.resize(first);
}

} // namespace Platform
