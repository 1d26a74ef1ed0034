#pragma once
// Position, rotation and scale relative to the parent, and the hierarchy itself. World values
// are derived on demand from the chain of parents and kept until something in the chain moves.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"

namespace Platform {

class TransformWatcher;

class Transform final : public Component {
public:
    Transform() = default;
    ~Transform() override;

    Vector3 localPosition() const { return localPos; }
    Quaternion localRotation() const { return localRot; }
    Vector3 localScale() const { return localScl; }
    void SetLocalPosition(Vector3 value)
    {
        localPos = value;
        Touch();
    }
    void SetLocalRotation(Quaternion value)
    {
        localRot = value;
        Touch();
    }
    void SetLocalScale(Vector3 value)
    {
        localScl = value;
        Touch();
    }

    // Grows whenever the world pose (position, rotation, scale) may have changed: a write to this
    // transform or to any parent, or a re-parent. Remember it to skip transforms that stayed put.
    std::uint64_t worldChangeCount() const
    {
        MarkObserved();
        return changeCount;
    }

    // One watcher at a time, counted per watch: it hears the first world change after each
    // TakeMove. False when another watcher already watches this transform.
    bool AddWatch(TransformWatcher& watcher);
    void RemoveWatch(TransformWatcher& watcher);
    bool WatchedBy(const TransformWatcher& watcher) const { return watcherOf == &watcher; }
    // Re-arms the notification; true when a change had been reported.
    bool TakeMove()
    {
        MarkObserved(); // the next change must reach this transform to be reported
        const bool was = moveReported;
        moveReported = false;
        return was;
    }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(Vector3 world);
    void SetRotation(Quaternion world);
    void SetPositionAndRotation(Vector3 world, Quaternion rotation);

    Vector3 forward() const; // +Z
    Vector3 right() const;   // +X
    Vector3 up() const;      // +Y

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const; // rotation only
    Vector3 InverseTransformDirection(Vector3 world) const;
    Vector3 TransformVector(Vector3 local) const;    // rotation and scale

    void Translate(Vector3 delta, bool worldSpace = false);
    void Rotate(Vector3 eulerDegrees, bool worldSpace = false);

    Transform* parent() const { return parentTransform; }
    // worldPositionStays keeps the world pose (as far as scale allows); otherwise the local values
    // are kept and the world pose follows the new parent.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();

    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* Find(std::string_view childName) const; // direct child by name, or path "a/b"
    bool IsChildOf(const Transform* ancestor) const;

    // A Transform goes only with its object.
    bool RefusesDestroy() const override;

private:
    friend class GameObject;
    friend class Scene;
    friend class SceneManager;
    // Bumps this transform's change count, and every descendant's that was read since its own
    // last bump: one that was not still holds a count nobody has seen, and caches already stale.
    void Touch();
    // Read at its current count (a cache filled, the count handed out): so are its parents, whose
    // counts a read of this one depends on. Stops at the first parent already marked.
    void MarkObserved() const
    {
        for (const Transform* t = this; t && !t->observed; t = t->parentTransform)
            t->observed = true;
    }
    // A world point or rotation in this transform's local frame, through its world inverse kept
    // per change count: a world write to a deep child costs one product, not a walk to the root.
    Vector3 WorldToLocalPoint(Vector3 world) const;
    Quaternion InverseRotation() const;
    Vector3 localPos{0.0f};
    Quaternion localRot{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScl{1.0f};
    Transform* parentTransform = nullptr;
    std::vector<std::shared_ptr<GameObject>> children;
    std::uint64_t changeCount = 0;
    // Read since the last bump. A marked transform's parents are marked too, so a Touch that
    // stops at an unmarked child skips no marked descendant.
    mutable bool observed = false;
    TransformWatcher* watcherOf = nullptr;
    std::uint32_t watches = 0;
    bool moveReported = false;
    mutable glm::mat4 cachedMatrix{1.0f};
    mutable std::uint64_t cachedMatrixChange = ~std::uint64_t(0);
    // World position and rotation, kept like the matrix until this transform or a parent changes.
    mutable Vector3 cachedPosition{0.0f};
    mutable Quaternion cachedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable std::uint64_t cachedPositionChange = ~std::uint64_t(0);
    mutable std::uint64_t cachedRotationChange = ~std::uint64_t(0);
    mutable glm::mat4 cachedInverse{1.0f};
    mutable Quaternion cachedInverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable std::uint64_t cachedInverseChange = ~std::uint64_t(0);
    mutable std::uint64_t cachedInverseRotationChange = ~std::uint64_t(0);
    mutable bool inverseUsable = false; // false for a singular (zero-scale) frame
    // The last two points mapped by TransformPoint at their change count: a wheel maps the same
    // two points of its own frame every substep while nothing moves.
    struct MappedPoint {
        std::uint64_t change = ~std::uint64_t(0);
        Vector3 local{0.0f}, world{0.0f};
    };
    mutable MappedPoint mappedPoints[2];
    mutable unsigned char nextMappedPoint = 0;
};

} // namespace Platform
