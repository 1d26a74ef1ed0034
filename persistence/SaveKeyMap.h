#pragma once
// The process-wide map from record type to persisted key, filled once before the first scene
// (GeneratedSaveKeyRegistration) and read by every request that gives no key.
#include <string>
#include <string_view>
#include <typeindex>

#include "persistence/ISaveObject.h"

namespace Kestova {

template <class T>
concept SaveRecord = std::is_base_of_v<ISaveObject, T> && std::is_default_constructible_v<T> && requires {
    { T::SaveTypeName } -> std::convertible_to<std::string_view>;
};

class SaveKeyMap {
public:
    // Adds or replaces the key of a type. Main thread, before the first scene.
    static void Register(std::type_index type, std::string key);
    template <class T>
    static void Register(std::string key)
    {
        Register(std::type_index(typeid(T)), std::move(key));
    }
    static bool TryGet(std::type_index type, std::string& key);
    // Drops every entry (tests).
    static void Clear();

    // The key of a request without a key: the registered key; else the type's own SaveKey;
    // else its SaveTypeName (the fully qualified name the stored format would use).
    template <SaveRecord T>
    static std::string KeyOf()
    {
        std::string key;
        if (TryGet(std::type_index(typeid(T)), key))
            return key;
        if constexpr (requires { T::SaveKey; })
            return std::string(T::SaveKey);
        else
            return std::string(T::SaveTypeName);
    }
};

} // namespace Kestova
