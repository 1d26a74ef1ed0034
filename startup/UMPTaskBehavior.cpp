/*
 * Gives the loading sequence a skipped consent task; the enabled flag only selects its message.
 */
#include "startup/UMPTaskBehavior.h"

#include "startup/LoadingTask.h"

namespace Kestova {

void UMPTaskBehavior::Init(SDKInitializer&)
{
    task = MakeSkippedTask(isUMPEnabled ? "[Loading]: UMP SDK is missing, skipping task." : "[Loading]: UMP is disabled, skipping task.");
}

} // namespace Kestova
