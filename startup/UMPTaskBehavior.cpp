#include "startup/UMPTaskBehavior.h"

#include "startup/LoadingTask.h"
#include "startup/LogManager.h"

namespace Kestova {

void UMPTaskBehavior::Init(SDKInitializer&)
{
    const bool enabledSetting = isUMPEnabled;
    task = std::make_shared<CallbackLoadingTask>([enabledSetting](LoadingTask& t) {
        LogManager::Log(enabledSetting ? "[Loading]: UMP SDK is missing, skipping task." : "[Loading]: UMP is disabled, skipping task.",
                        LogCategory::Services);
        t.CompleteTask(CompleteStatus::Skipped);
    });
}

} // namespace Kestova
