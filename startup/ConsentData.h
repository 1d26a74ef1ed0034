/*
 * Gives static access to the consent providers found at construction. The latest object built
 * becomes the instance that GetProvider searches.
 */
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "startup/IConsentProvider.h"

namespace Platform {
class GameObject;
}

namespace Kestova {

class ConsentData {
public:
    // Registers every consent provider under the SDK root, inactive ones included.
    explicit ConsentData(Platform::GameObject* sdkRoot);
    ~ConsentData();
    ConsentData(const ConsentData&) = delete;
    ConsentData& operator=(const ConsentData&) = delete;

    // Withdraws the static instance only; the provider list lives until destruction.
    void Unload();
    static ConsentData* Instance() { return instance; }

    template <class T> static T* GetProvider()
    {
        if (!instance)
            return nullptr;
        // The first match in registration order wins. A reference that yields null fails the cast
        // and is passed over.
        for (const auto& ref : instance->providers)
            if (auto* t = dynamic_cast<T*>(ref.Get()))
                return t;
        return nullptr;
    }

    std::size_t ProviderCount() const { return providers.size(); }

private:
    static inline ConsentData* instance = nullptr;
    std::vector<Platform::Ref<Platform::Component>> providers;
};

} // namespace Kestova
