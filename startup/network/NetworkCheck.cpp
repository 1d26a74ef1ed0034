/*
 * Keeps the offline switch and a separate announced flag, both atomic so that threads may share
 * them.
 */
#include "startup/network/NetworkCheck.h"

#include <atomic>
#include <cstdio>

namespace Kestova::NetworkCheck {

namespace {
constinit std::atomic<bool> offlineFlag{false};
constinit std::atomic<bool> announced{false};
} // namespace

void SetOffline(bool offline)
{
    // The exchange below returns the old value, so only the first true call prints, even after a
    // switch back to false.
    offlineFlag.store(offline);
    if (offline && !announced.exchange(true))
        std::fputs("kestova: offline: the connection check is skipped\n", stderr);
}

bool IsOffline() { return offlineFlag.load(); }

} // namespace Kestova::NetworkCheck
