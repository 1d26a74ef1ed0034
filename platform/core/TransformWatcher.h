#pragma once
// Told when a watched transform's world pose may have changed, so a system that mirrors poses
// (the physics world's static colliders) visits only what moved instead of polling everything.
namespace Platform {

class Transform;

class TransformWatcher {
public:
    // The first change since the watcher last called Transform::TakeMove. Must not touch
    // transforms.
    virtual void TransformMoved(Transform& transform) = 0;
    // The transform is being destroyed while still watched.
    virtual void TransformGone(Transform& transform) = 0;

protected:
    ~TransformWatcher() = default;
};

} // namespace Platform
