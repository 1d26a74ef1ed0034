#pragma once
// One connection probe: a HEAD request to SERVER_URL, or, when the device reports no network at
// all, a short real-time wait and no request. Every failure becomes "not connected"; the probe
// never raises an error to its caller.
#include <functional>
#include <string>

#include "platform/core/Routine.h"
#include "startup/network/NetworkSettings.h"

namespace Kestova {

class NetworkConnection {
public:
    explicit NetworkConnection(std::string url, float requestTimeout = 5.0f /* s */, float unreachableDelay = 0.5f /* s */);
    explicit NetworkConnection(const NetworkSettings& settings);

    const std::string& SERVER_URL() const { return url; }

    // The callback receives `connected` exactly once, at the end of the routine (never, when the
    // routine is stopped first; the request is then cancelled). The routine does not refer back
    // to this object, so the probe may go before the routine ends.
    Platform::Routine CheckConnection(std::function<void(bool)> onConnectionChecked) const;

private:
    std::string url;
    float requestTimeout;
    float unreachableDelay;
};

} // namespace Kestova
