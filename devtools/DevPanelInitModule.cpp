/*
 * Passes the authored settings to DevPanelEnabler at start-up, or logs an error and registers
 * nothing when there are none.
 */
#include "devtools/DevPanelInitModule.h"

#include "devtools/DevPanelBehavior.h"
#include "devtools/DevPanelEnabler.h"
#include "platform/log/Log.h"

namespace Kestova {

Platform::Routine DevPanelInitModule::InitAsync(Platform::GameObject& owner)
{
    if (!settings) {
        Platform::Debug::LogError("Dev Panel settings is not set!");
        co_return;
    }
    DevPanelEnabler::Register(settings);
    // Running the module again on the same owner must not add a second component.
    if (!owner.GetComponent<DevPanelBehavior>())
        owner.AddComponent<DevPanelBehavior>();
    co_return;
}

} // namespace Kestova
