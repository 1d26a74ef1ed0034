/*
 * Holds the registered settings and the build flag as process-wide state. Register and SetDevBuild
 * only store their value; handlers hear of it when UpdateState is called.
 */
#include "devtools/DevPanelEnabler.h"

#include "devtools/DevPanelSettings.h"

namespace Kestova {

namespace {
std::shared_ptr<const DevPanelSettings> registered;
bool devBuild = false;
} // namespace

void DevPanelEnabler::Register(std::shared_ptr<const DevPanelSettings> settings) { registered = std::move(settings); }
const DevPanelSettings* DevPanelEnabler::Settings() { return registered.get(); }
void DevPanelEnabler::SetDevBuild(bool value) { devBuild = value; }
bool DevPanelEnabler::IsDevBuild() { return devBuild; }

// The build flag wins even over settings that say no; without it, missing settings count as off.
bool DevPanelEnabler::IsActive() { return devBuild || (registered && registered->isEnabled); }

void DevPanelEnabler::UpdateState()
{
    if (registered)
        StateChanged().Invoke(IsActive());
}

void DevPanelEnabler::Unload()
{
    registered.reset();
    StateChanged().Clear();
}

Platform::Event<bool>& DevPanelEnabler::StateChanged()
{
    // Built on first use, so handlers can be added at any point of start-up.
    static Platform::Event<bool> event;
    return event;
}

} // namespace Kestova
