#pragma once
// "Network Check": creates the persistent popup that watches the connection for the rest of
// the process. The popup is parented to the start-up object and dies with it.
#include "platform/core/Object.h"
#include "platform/core/Prefab.h"
#include "startup/InitModule.h"

namespace Kestova {

class NetworkCheckInitModule : public InitModule {
public:
    static constexpr RegisterModuleAttribute Registration{"Network Check", false, 0};
    static constexpr const char* POPUP_NAME = "[Network Check Popup]";

    // The popup's template; a template without a NetworkCheckPopup gives an engine-log error.
    Platform::Prefab popupPrefab;

    std::string ModuleName() const override { return "Network Check"; }
    Platform::Routine InitAsync(Platform::GameObject& owner) override;
    void Unload() override;

    Platform::GameObject* Popup() const { return popup.Get(); }

private:
    Platform::Ref<Platform::GameObject> popup;
};

} // namespace Kestova
