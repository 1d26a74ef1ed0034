/*
 * Reuses objects made from one prefab, holding a handle to each one whether in use or not. There
 * is no separate free list: an inactive object is free, so Get scans for one and makes a new
 * object only when the scan fails. Return and ReturnAll park objects by deactivating them and
 * moving them under the container. Handles of destroyed objects are weeded out by DropDead before
 * the pool hands out, prewarms or returns in bulk.
 */
#include "platform/services/ObjectPool.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace Platform {

namespace {

// Pending destruction counts as gone: the object vanishes at the end of this frame.
bool Usable(const Ref<GameObject>& ref)
{
    const GameObject* go = ref.Get();
    return go && !go->IsDestroyRequested();
}

} // namespace

// hasContainer remembers that a container was given, because the handle alone can't tell "none
// wanted" from "since destroyed".
ObjectPool::ObjectPool(std::string name, Prefab source, Transform* parent)
    : poolName(std::move(name)), prefab(std::move(source)), container(parent), hasContainer(parent != nullptr)
{
}

ObjectPool::~ObjectPool() { Clear(); }

Transform* ObjectPool::Container() const { return container.Get(); }

void ObjectPool::DropDead()
{
    std::erase_if(objects, [](const Ref<GameObject>& ref) { return !Usable(ref); });
}

bool ObjectPool::CanMake() const
{
    if (!prefab) {
        Debug::LogError("Object pool '" + poolName + "' has no prefab; nothing to get.");
        return false;
    }
    // Without this test, a pool that lost its container would instantiate with a null parent, as
    // if none had been asked for.
    if (hasContainer && !container) {
        Debug::LogError("Object pool '" + poolName + "' has lost its container; nothing to get.");
        return false;
    }
    if (!Engine::Current()) {
        Debug::LogError("Object pool '" + poolName + "' needs a running engine to make objects.");
        return false;
    }
    return true;
}

GameObject* ObjectPool::Make()
{
    GameObject* made = Instantiate(prefab, container.Get());
    if (made)
        objects.emplace_back(made);
    return made;
}

GameObject* ObjectPool::Get()
{
    // Also guarantees that ref.Get() in the loop is not null.
    DropDead();
    for (const auto& ref : objects) {
        GameObject* go = ref.Get();
        if (!go->activeSelf()) {
            go->SetActive(true);
            return go;
        }
    }
    return CanMake() ? Make() : nullptr;
}

void ObjectPool::Park(GameObject& object)
{
    object.SetActive(false);
    Transform* home = container.Get();
    // For a pool made without a container, home is null and parked objects go back to having no
    // parent.
    if (object.transform().parent() != home)
        object.transform().SetParent(home, false);
}

void ObjectPool::Return(GameObject* object)
{
    if (!object || object->IsDestroyed() || object->IsDestroyRequested())
        return;
    // Returning a free object again just parks it once more; with no free list, it can't be
    // entered twice.
    if (!Owns(object)) {
        Debug::LogWarning("Object pool '" + poolName + "': '" + object->GetName() + "' was not made by it; not returned.");
        return;
    }
    Park(*object);
}

void ObjectPool::ReturnAll()
{
    DropDead();
    // Deactivation callbacks may destroy objects; the walk works on a copy of the handles.
    const auto snapshot = objects;
    // Each handle is tested just before use, since parking an earlier object may have destroyed
    // this one.
    for (const auto& ref : snapshot)
        if (Usable(ref))
            Park(*ref.Get());
}

void ObjectPool::Prewarm(int count)
{
    DropDead();
    // Objects in use count too: with 3 held, Prewarm(5) makes 2. CanMake comes second, so a pool
    // already large enough logs no error.
    if (static_cast<int>(objects.size()) >= count || !CanMake())
        return;
    while (static_cast<int>(objects.size()) < count) {
        GameObject* made = Make();
        // A failed make adds nothing to the list, so going on would loop forever.
        if (!made)
            return;
        Park(*made);
    }
}

void ObjectPool::Clear()
{
    // Moved out first, so the pool already reads as empty while its objects are being destroyed.
    const auto doomed = std::move(objects);
    objects.clear();
    for (const auto& ref : doomed)
        Object::Destroy(ref.Get());
}

int ObjectPool::Count() const
{
    // Being const, this filters dead handles instead of dropping them, so the result can be
    // smaller than the list.
    return static_cast<int>(std::count_if(objects.begin(), objects.end(), Usable));
}

int ObjectPool::FreeCount() const
{
    return static_cast<int>(std::count_if(objects.begin(), objects.end(), [](const Ref<GameObject>& ref) {
        return Usable(ref) && !ref->activeSelf();
    }));
}

bool ObjectPool::Owns(const GameObject* object) const
{
    // The null test matters: a dead handle also yields null and would otherwise match.
    return object && std::any_of(objects.begin(), objects.end(), [&](const Ref<GameObject>& ref) { return ref.Get() == object; });
}

} // namespace Platform
