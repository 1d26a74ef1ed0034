#include "startup/ATTTaskBehavior.h"

#include "startup/LoadingTask.h"
#include "startup/LogManager.h"

namespace Kestova {

void ATTTaskBehavior::Init(SDKInitializer&)
{
    const bool enabledSetting = isATTEnabled;
    task = std::make_shared<CallbackLoadingTask>([enabledSetting](LoadingTask& t) {
        LogManager::Log(enabledSetting ? "[Loading] ATT package has not been imported. Skipping task." : "[Loading]: ATT is disabled, skipping task.",
                        LogCategory::Services);
        t.CompleteTask(CompleteStatus::Skipped);
    });
}

} // namespace Kestova
