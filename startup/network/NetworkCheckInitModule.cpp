/*
 * Creates the network popup from its prefab under the start-up object, starts it, and destroys it
 * on unload. With no prefab or no created object the routine ends early and leaves no popup
 * behind.
 */
#include "startup/network/NetworkCheckInitModule.h"

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "startup/LogManager.h"
#include "startup/network/NetworkCheckPopup.h"

namespace Kestova {

using namespace Platform;

Routine NetworkCheckInitModule::InitAsync(GameObject& owner)
{
    if (!popupPrefab) {
        LogManager::LogWarning("[NetworkCheckInitModule]: Popup prefab is not assigned — the connection is not watched.", LogCategory::Systems);
        co_return;
    }
    GameObject* created = Instantiate(popupPrefab, &owner.transform());
    if (!created)
        co_return;
    created->SetName(POPUP_NAME);
    // Stored before the component lookup, so Unload also destroys a popup that has no
    // NetworkCheckPopup.
    popup = created;
    if (auto* component = created->GetComponent<NetworkCheckPopup>())
        component->Init();
    else
        Debug::LogError("[NetworkCheckInitModule]: The popup prefab has no NetworkCheckPopup component.");
    co_return;
}

void NetworkCheckInitModule::Unload()
{
    if (GameObject* p = popup.Get())
        Object::Destroy(p);
    popup = nullptr;
}

} // namespace Kestova
