#pragma once
// Event lists with add and remove. A handler added as (owner, member function) is removed by
// the same pair, so a freshly built handler for the same method of the same object removes the
// earlier one. Raising works on a snapshot of the list: a handler may add or remove handlers
// (itself included) while it runs; changes apply from the next raise.
//
// A handler whose owner is an engine object ends with it: from the moment the owner's
// destruction takes effect it is not called again, not even later in a raise already under way,
// and it leaves the list at the next change. So a component never writes a removal list for its
// teardown; it removes a handler only to end the subscription earlier (disabled, re-targeted).
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"

namespace Platform {

using SimpleCallback = std::function<void()>;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    // Anonymous handler; removed with its token or, when an owner is given, by RemoveAll(owner).
    Token Add(Handler handler, const void* owner = nullptr)
    {
        return Insert(Entry{std::move(handler), owner, {}, false, 0, nullptr});
    }
    // With an owner that may be an engine object: the handler then ends with it.
    template <class O>
    Token Add(Handler handler, O* owner)
    {
        return Insert(Entry{std::move(handler), owner, {}, false, 0, LifeOf(owner)});
    }

    template <class T>
    Token Add(T* owner, void (T::*method)(Args...))
    {
        Entry entry{[owner, method](Args... args) { (owner->*method)(args...); }, owner, KeyOf(method), true, 0, LifeOf(owner)};
        return Insert(std::move(entry));
    }

    template <class T>
    void Remove(T* owner, void (T::*method)(Args...))
    {
        const auto key = KeyOf(method);
        RemoveIf([&](const Entry& e) { return e.hasKey && e.owner == owner && e.key == key; }, true);
    }

    void Remove(Token token)
    {
        RemoveIf([&](const Entry& e) { return e.token == token; }, true);
    }

    void RemoveAll(const void* owner)
    {
        RemoveIf([&](const Entry& e) { return e.owner == owner; }, false);
    }

    void Clear() { entries = std::make_shared<const std::vector<Entry>>(); }
    // Handlers whose owner still lives.
    std::size_t Count() const
    {
        std::size_t n = 0;
        if (entries)
            for (const Entry& e : *entries)
                n += e.Live() ? 1 : 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

    void Invoke(Args... args) const
    {
        // Copy-on-write: holding the snapshot keeps it alive even if handlers change the list.
        std::shared_ptr<const std::vector<Entry>> snapshot = entries;
        if (!snapshot)
            return;
        for (const Entry& e : *snapshot)
            if (e.Live())
                e.handler(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        Handler handler;
        const void* owner;
        Key key;
        bool hasKey;
        Token token;
        std::shared_ptr<const bool> life; // the owner's life flag; null for other owners
        bool Live() const { return !life || *life; }
    };

    template <class O>
    static std::shared_ptr<const bool> LifeOf(O* owner)
    {
        if constexpr (std::is_base_of_v<Object, O>)
            return owner ? static_cast<const Object*>(owner)->LifeFlag() : nullptr;
        else if constexpr (std::is_polymorphic_v<O>) {
            const auto* object = dynamic_cast<const Object*>(owner);
            return object ? object->LifeFlag() : nullptr;
        } else
            return nullptr;
    }

    template <class M>
    static Key KeyOf(M method)
    {
        static_assert(sizeof(M) <= sizeof(Key), "member function pointer too large");
        Key key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    Token Insert(Entry entry)
    {
        const Token token = nextToken++;
        entry.token = token;
        auto copy = entries ? std::vector<Entry>(*entries) : std::vector<Entry>();
        std::erase_if(copy, [](const Entry& e) { return !e.Live(); });
        copy.push_back(std::move(entry));
        entries = std::make_shared<const std::vector<Entry>>(std::move(copy));
        return token;
    }

    template <class Pred>
    void RemoveIf(Pred pred, bool firstOnly)
    {
        if (!entries)
            return;
        auto copy = std::vector<Entry>(*entries);
        // Handlers of destroyed owners leave with any change.
        bool removed = std::erase_if(copy, [](const Entry& e) { return !e.Live(); }) > 0;
        // The most recent matching handler goes first, as delegate removal does.
        for (auto it = copy.end(); it != copy.begin();) {
            --it;
            if (pred(*it)) {
                it = copy.erase(it);
                removed = true;
                if (firstOnly)
                    break;
            }
        }
        if (removed)
            entries = std::make_shared<const std::vector<Entry>>(std::move(copy));
    }

    std::shared_ptr<const std::vector<Entry>> entries;
    Token nextToken = 1;
};

} // namespace Platform
