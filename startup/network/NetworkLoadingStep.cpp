#include "startup/network/NetworkLoadingStep.h"

#include "startup/LogManager.h"
#include "startup/network/NetworkCheck.h"
#include "startup/network/NetworkConnection.h"

namespace Kestova {

using namespace Platform;

Routine NetworkLoadingStep::Execute(Initializer&, std::function<void(bool)> onCompleted)
{
    if (NetworkCheck::IsOffline()) {
        LogManager::Log("[NetworkLoadingStep]: Offline, the connection check is skipped.", LogCategory::Systems);
        if (onCompleted)
            onCompleted(true);
        co_return;
    }
    // The probe lives in this routine's frame for as long as the check runs.
    const NetworkConnection probe(settings);
    co_await probe.CheckConnection(std::move(onCompleted));
}

} // namespace Kestova
