#pragma once
// The authored settings of the connection check (content/data/NetworkSettings.json holds the
// probe URL; the timings are fixed by the game and only tests change them).
#include <string>

namespace Kestova {

struct NetworkSettings {
    static constexpr const char* DEFAULT_PROBE_URL = "https://www.google.com/";

    // Any endpoint that answers HEAD with 200 when the internet is there.
    std::string probeUrl = DEFAULT_PROBE_URL;
    float requestTimeout = 5.0f;   // s, the whole HEAD exchange
    float unreachableDelay = 0.5f; // s of real time before "no reachability" is reported
    float watchInterval = 5.0f;    // s of real time between the popup's checks
};

} // namespace Kestova
