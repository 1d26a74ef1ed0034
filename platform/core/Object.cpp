/*
 * Numbers objects from 1 and destroys them: Destroy hands the request to the running engine, or
 * without one falls through to DestroyImmediate, which ends in the subclass's DestroyNow.
 */
#include "platform/core/Object.h"

#include <atomic>

#include "platform/core/Engine.h"

namespace Platform {

namespace {
std::atomic<std::uint64_t> nextInstanceId{1};
}

Object::Object(std::string objectName) : name(std::move(objectName)), instanceId(nextInstanceId++) {}

Object::~Object()
{
    if (lifeFlag)
        *lifeFlag = false;
}

std::shared_ptr<const bool> Object::LifeFlag() const
{
    // An object already destroyed gets a flag that starts false, so a late subscription never
    // counts as alive.
    if (!lifeFlag)
        lifeFlag = std::make_shared<bool>(!destroyed);
    return lifeFlag;
}

void Object::MarkDestroyed()
{
    destroyed = true;
    if (lifeFlag)
        *lifeFlag = false;
}

void Object::Destroy(Object* object)
{
    if (!object || object->destroyed || object->RefusesDestroy())
        return;
    if (Engine* engine = Engine::Current())
        engine->RequestDestroy(*object);
    else
        DestroyImmediate(object);
}

void Object::DestroyImmediate(Object* object)
{
    // The tearingDown test keeps a callback from starting the same teardown twice.
    if (!object || object->destroyed || object->tearingDown || object->RefusesDestroy())
        return;
    auto keepAlive = object->shared_from_this(); // the teardown unlinks the last owner
    object->destroyRequested = true;
    object->DestroyNow();
}

} // namespace Platform
