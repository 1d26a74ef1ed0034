/*
 * Publishes the new object as the current instance, then collects providers in one walk; a null
 * root leaves the list empty.
 */
#include "startup/ConsentData.h"

#include "platform/core/GameObject.h"

namespace Kestova {

ConsentData::ConsentData(Platform::GameObject* sdkRoot)
{
    instance = this;
    if (!sdkRoot)
        return;
    sdkRoot->Walk(true, [&](const Platform::GameObject& go) {
        for (const auto& c : go.Components())
            if (dynamic_cast<IConsentProvider*>(c.get()))
                providers.emplace_back(c.get());
        return true;
    });
}

ConsentData::~ConsentData()
{
    // Destroying an older object must not clear the pointer to a newer one.
    if (instance == this)
        instance = nullptr;
}

void ConsentData::Unload()
{
    if (instance == this)
        instance = nullptr;
}

} // namespace Kestova
