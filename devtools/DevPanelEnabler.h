#pragma once
// Whether the developer panel may be shown: the settings the "Dev Panel" module registered say
// so, or the build does (`kestova --dev`). Shared by the module and the panel.
#include <memory>

#include "platform/core/Event.h"

namespace Kestova {

struct DevPanelSettings;

class DevPanelEnabler {
public:
    static void Register(std::shared_ptr<const DevPanelSettings> settings);
    static const DevPanelSettings* Settings();
    // A build made for testing shows the panel whatever the asset says.
    static void SetDevBuild(bool devBuild);
    static bool IsDevBuild();

    static bool IsActive();
    // Raises StateChanged with IsActive() when settings are registered; nothing otherwise.
    static void UpdateState();
    // Clears the settings and every StateChanged handler (the build flag stays: it is the process's).
    static void Unload();

    static Platform::Event<bool>& StateChanged();
};

} // namespace Kestova
