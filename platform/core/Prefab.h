#pragma once
// A template object: a named builder that creates a fresh hierarchy under a new root. Builders
// create the components and wire the references between them; Awake and OnEnable run once the
// whole hierarchy exists.
#include <functional>
#include <string>

#include "platform/math/MathTypes.h"

namespace Platform {

class GameObject;
class Transform;

struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

// A missing prefab gives an engine-log error and nullptr.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

} // namespace Platform
