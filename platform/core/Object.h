#pragma once
// Base of every engine object, and Ref<T>, the weak handle used for every reference that can
// outlive a frame. A Ref to an object whose destruction has taken effect tests empty; T may be an
// interface that the object implements.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace Platform {

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& GetName() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    std::uint64_t GetInstanceId() const { return instanceId; }

    // True once destruction has taken effect (at the end of the frame it was requested in).
    bool IsDestroyed() const { return destroyed; }
    bool IsDestroyRequested() const { return destroyRequested; }
    // Its teardown has begun: nothing on it may become live again.
    bool IsTearingDown() const { return tearingDown; }

    // Deferred to the end of the current frame, as engines do. Safe on null and on repeats.
    static void Destroy(Object* object);
    // At once; for teardown and tests. Must not be called on an object whose callback is running.
    static void DestroyImmediate(Object* object);

    // A flag that stays true until this object's destruction takes effect. Event subscriptions
    // owned by the object hold it, so they end with the object (the flag outlives it).
    std::shared_ptr<const bool> LifeFlag() const;

protected:
    explicit Object(std::string objectName);
    // Performs the teardown: lifecycle callbacks, unlinking, marking destroyed.
    virtual void DestroyNow() = 0;
    void MarkDestroyed();
    void MarkTearingDown() { tearingDown = true; }
    // Some objects cannot be destroyed on their own (an object's Transform); they say why.
    virtual bool RefusesDestroy() const { return false; }

private:
    friend class Engine;
    std::string name;
    std::uint64_t instanceId;
    bool destroyed = false;
    bool destroyRequested = false;
    bool tearingDown = false;
    // Made on first request: most objects never own a subscription.
    mutable std::shared_ptr<bool> lifeFlag;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // An interface pointer whose implementer is not an engine object (or one not yet owned by
    // the engine) gives an empty Ref: nothing could tell when it goes away.
    Ref(T* object)
    {
        if (!object)
            return;
        const Object* base = nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            base = static_cast<const Object*>(object);
        else
            base = dynamic_cast<const Object*>(object);
        if (base) {
            ptr = base->weak_from_this();
            if (!ptr.expired())
                raw = object;
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The object, or nullptr when it never was set or has been destroyed.
    T* Get() const
    {
        auto locked = ptr.lock();
        return locked && !locked->IsDestroyed() ? raw : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset()
    {
        ptr.reset();
        raw = nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::weak_ptr<const Object> ptr;
    T* raw = nullptr;
};

} // namespace Platform
