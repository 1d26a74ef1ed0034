/*
 * Drops the registered settings and the change handlers when the component is destroyed.
 */
#include "devtools/DevPanelBehavior.h"

#include "devtools/DevPanelEnabler.h"

namespace Kestova {

void DevPanelBehavior::OnDestroy() { DevPanelEnabler::Unload(); }

} // namespace Kestova
