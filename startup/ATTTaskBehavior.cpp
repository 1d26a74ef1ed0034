/*
 * Init only stores a skipped task, and isATTEnabled merely picks the message it carries.
 */
#include "startup/ATTTaskBehavior.h"

#include "startup/LoadingTask.h"

namespace Kestova {

void ATTTaskBehavior::Init(SDKInitializer&)
{
    task = MakeSkippedTask(isATTEnabled ? "[Loading] ATT package has not been imported. Skipping task." : "[Loading]: ATT is disabled, skipping task.");
}

} // namespace Kestova
