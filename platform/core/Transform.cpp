/*
 * Computes world positions, rotations, scales and matrices from stored local values, and edits the
 * parent and sibling links. The setters here store local values and call Touch, which raises
 * changeCount on this transform and on children marked as read. Cached results carry the count
 * they were computed at and are reused while it matches. A reader therefore calls MarkObserved
 * before filling a cache, since Touch skips unmarked children.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TransformWatcher.h"
#include "platform/log/Log.h"
#include "platform/math/QuaternionMath.h"

namespace Platform {

Vector3 Transform::position() const
{
    if (!parentTransform)
        return localPos;
    if (cachedPositionChange != changeCount) {
        // Without the mark, a later move of the parent would skip this child in Touch, the count
        // would still match and the old position would come back.
        MarkObserved();
        cachedPosition = parentTransform->TransformPoint(localPos);
        cachedPositionChange = changeCount;
    }
    return cachedPosition;
}

Quaternion Transform::rotation() const
{
    if (!parentTransform)
        return localRot;
    if (cachedRotationChange != changeCount) {
        MarkObserved();
        cachedRotation = parentTransform->rotation() * localRot;
        cachedRotationChange = changeCount;
    }
    return cachedRotation;
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate for a rotated
// child under an unevenly scaled parent.
Vector3 Transform::lossyScale() const
{
    return parentTransform ? parentTransform->lossyScale() * localScl : localScl;
}

Vector3 Transform::WorldToLocalPoint(Vector3 world) const
{
    if (cachedInverseChange != changeCount) {
        MarkObserved();
        const glm::mat4 m = localToWorldMatrix();
        const float det = glm::determinant(m);
        // Besides a zero or non-finite determinant, a tiny one can overflow the inverse, so its
        // elements are checked below as well.
        inverseUsable = det != 0.0f && std::isfinite(det);
        if (inverseUsable) {
            cachedInverse = glm::inverse(m);
            for (int c = 0; c < 4 && inverseUsable; ++c)
                for (int r = 0; r < 4; ++r)
                    inverseUsable = inverseUsable && std::isfinite(cachedInverse[c][r]);
        }
        cachedInverseChange = changeCount;
    }
    // A zero scale has no inverse: the walk up the parents maps its axis to 0.
    return inverseUsable ? Vector3(cachedInverse * glm::vec4(world, 1.0f)) : InverseTransformPoint(world);
}

Quaternion Transform::InverseRotation() const
{
    if (cachedInverseRotationChange != changeCount) {
        MarkObserved();
        cachedInverseRotation = glm::inverse(rotation());
        cachedInverseRotationChange = changeCount;
    }
    return cachedInverseRotation;
}

// Only local values are stored, so the world point goes through the parent's inverse first. An
// axis on which the parent's own scale is 0 ends up as 0.
void Transform::SetPosition(Vector3 world)
{
    localPos = parentTransform ? parentTransform->WorldToLocalPoint(world) : world;
    Touch();
}

void Transform::SetRotation(Quaternion world)
{
    localRot = parentTransform ? parentTransform->InverseRotation() * world : world;
    Touch();
}

Transform::~Transform()
{
    if (watcherOf)
        watcherOf->TransformGone(*this);
}

// One watcher may register several times and must call RemoveWatch as often; a different watcher
// is refused meanwhile.
bool Transform::AddWatch(TransformWatcher& watcher)
{
    if (watcherOf && watcherOf != &watcher)
        return false;
    watcherOf = &watcher;
    ++watches;
    MarkObserved(); // its next change must be reported
    return true;
}

void Transform::RemoveWatch(TransformWatcher& watcher)
{
    if (watcherOf != &watcher || watches == 0)
        return;
    if (--watches == 0) {
        watcherOf = nullptr;
        moveReported = false;
    }
}

void Transform::Touch()
{
    ++changeCount;
    observed = false;
    if (watcherOf && !moveReported) {
        // Set before the call, so a change made from inside TransformMoved is not reported again.
        moveReported = true;
        watcherOf->TransformMoved(*this);
    }
    // An unread child is skipped with its subtree: a watched transform whose change is not yet
    // reported is marked (TakeMove, AddWatch), and so are its parents.
    for (const auto& child : children) {
        Transform& t = child->transform();
        if (t.observed)
            t.Touch();
    }
}

// Both local values are written before one Touch, so the watcher is not called with the new
// position and the old rotation.
void Transform::SetPositionAndRotation(Vector3 world, Quaternion worldRotation)
{
    localPos = parentTransform ? parentTransform->WorldToLocalPoint(world) : world;
    localRot = parentTransform ? parentTransform->InverseRotation() * worldRotation : worldRotation;
    Touch();
}

Vector3 Transform::forward() const { return rotation() * Vector3(0, 0, 1); }
Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }

glm::mat4 Transform::localToWorldMatrix() const
{
    // Kept until this transform or a parent changes (the change count covers both).
    if (cachedMatrixChange == changeCount)
        return cachedMatrix;
    MarkObserved();
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPos) * glm::mat4_cast(localRot) * glm::scale(glm::mat4(1.0f), localScl);
    cachedMatrix = parentTransform ? parentTransform->localToWorldMatrix() * local : local;
    cachedMatrixChange = changeCount;
    return cachedMatrix;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::TransformPoint(Vector3 local) const
{
    // The same point by its bits (a -0 or a NaN is not another point's answer).
    const auto same = [](Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; };
    for (const MappedPoint& m : mappedPoints)
        if (m.change == changeCount && same(m.local, local))
            return m.world;
    MarkObserved(); // a parent's move must reach this count
    Vector3 p = local;
    // Each level scales, rotates, then moves: local (1,0,0) on an unrotated root with scale 2 at
    // (5,0,0) gives (7,0,0).
    for (const Transform* t = this; t; t = t->parentTransform)
        p = t->localPos + t->localRot * (t->localScl * p);
    // Two slots are filled in turn, so a caller that alternates between two points is served from
    // the cache.
    MappedPoint& m = mappedPoints[nextMappedPoint];
    nextMappedPoint ^= 1;
    m = {changeCount, local, p};
    return p;
}

// Undoes the levels from the root down: (7,0,0) minus (5,0,0), divided by scale 2, gives (1,0,0).
// An axis with scale 0 gives 0 in place of infinity or NaN.
Vector3 Transform::InverseTransformPoint(Vector3 world) const
{
    Vector3 p = parentTransform ? parentTransform->InverseTransformPoint(world) : world;
    Vector3 unrotated = glm::inverse(localRot) * (p - localPos);
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(unrotated.x, localScl.x), safeDiv(unrotated.y, localScl.y), safeDiv(unrotated.z, localScl.z)};
}

Vector3 Transform::TransformDirection(Vector3 local) const { return rotation() * local; }
Vector3 Transform::InverseTransformDirection(Vector3 world) const { return glm::inverse(rotation()) * world; }

// Adds no position at any level, so it suits offsets; unlike TransformDirection it applies scale.
Vector3 Transform::TransformVector(Vector3 local) const
{
    Vector3 v = localRot * (localScl * local);
    return parentTransform ? parentTransform->TransformVector(v) : v;
}

void Transform::Translate(Vector3 delta, bool worldSpace)
{
    // A local delta is rotated but not scaled: (0,0,1) moves one world unit along forward.
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 eulerDegrees, bool worldSpace)
{
    const Quaternion q = QuaternionMath::Euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z);
    // The side of the product picks the axes: q on the left turns about the world's, on the right
    // about the object's own.
    if (worldSpace)
        SetRotation(q * rotation());
    else
        SetLocalRotation(localRot * q);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays)
{
    if (newParent == parentTransform)
        return;
    // A cycle would make the loops that climb parentTransform run forever.
    if (newParent && (newParent == this || newParent->IsChildOf(this))) {
        Debug::LogError("Cannot make '" + gameObject().GetName() + "' a child of itself or of its own descendant.");
        return;
    }
    // Read before the links change; afterwards these would be computed through the new parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    GameObject& self = gameObject();
    // The list entry may be the last owner, so keep holds the object from the erase until the new
    // list takes it.
    std::shared_ptr<GameObject> keep;
    if (parentTransform) {
        auto& siblings = parentTransform->children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &self; });
        keep = *it;
        siblings.erase(it);
    } else if (self.owningScene) {
        keep = self.owningScene->RemoveRoot(&self);
    }
    if (!keep)
        keep = std::static_pointer_cast<GameObject>(self.shared_from_this());

    parentTransform = newParent;
    if (newParent) {
        newParent->children.push_back(keep);
        // The whole subtree joins the new parent's scene; a detached object returns to its own
        // scene's roots.
        self.SetSceneRecursive(newParent->gameObject().owningScene);
    } else if (self.owningScene) {
        self.owningScene->AddRoot(keep);
    }

    // Converts the saved world pose into local values under the new parent; with false the local
    // values stay and the world pose changes. World scale 2 under parent scale 4 gives local 0.5.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3(1.0f);
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        localScl = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y), safeDiv(worldScale.z, parentScale.z)};
    }
    // localScl was written directly after the setters' own Touch calls, so cached matrices must
    // expire once more.
    Touch();
    self.RefreshActivation(newParent ? newParent->gameObject().activeInHierarchy() : true);
}

bool Transform::RefusesDestroy() const
{
    Debug::LogWarning("Destroying the Transform of '" + gameObject().GetName() + "' is not allowed; destroy the object instead.");
    return true;
}

Transform* Transform::root()
{
    Transform* t = this;
    while (t->parentTransform)
        t = t->parentTransform;
    return t;
}

Transform* Transform::GetChild(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    return &children[static_cast<std::size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const
{
    const auto* self = &gameObject();
    if (parentTransform) {
        const auto& s = parentTransform->children;
        for (std::size_t i = 0; i < s.size(); ++i)
            if (s[i].get() == self)
                return static_cast<int>(i);
    } else if (self->owningScene) {
        const auto& r = self->owningScene->roots;
        for (std::size_t i = 0; i < r.size(); ++i)
            if (r[i].get() == self)
                return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index)
{
    auto* self = &gameObject();
    std::vector<std::shared_ptr<GameObject>>* list = parentTransform ? &parentTransform->children
                                                   : self->owningScene ? &self->owningScene->roots : nullptr;
    if (!list)
        return;
    auto it = std::find_if(list->begin(), list->end(), [&](const auto& c) { return c.get() == self; });
    if (it == list->end())
        return;
    auto keep = *it;
    list->erase(it);
    // Clamped after the removal, so the limit is the last place: with 3 siblings, index 5 becomes
    // 2.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, keep);
}

// Relies on the clamp in SetSiblingIndex to turn the huge index into the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Walks down one name per slash: "A/B" takes child A, then B under it. The first matching name
// wins with no going back, so a B under a second A is not found. An empty path gives nullptr.
Transform* Transform::Find(std::string_view path) const
{
    const Transform* node = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& c : node->children)
            if (c->GetName() == part) {
                next = &c->transform();
                break;
            }
        if (!next)
            return nullptr;
        node = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node == this ? nullptr : const_cast<Transform*>(node);
}

// A transform counts as a child of itself here, which SetParent's callers need not rely on; a null
// ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const
{
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == ancestor)
            return true;
    return false;
}

} // namespace Platform
