// The content suites boot the authored start-up, whose first loading step probes the internet.
// Test machines may have none, so the whole program runs offline, as `kestova --offline` does;
// a test that wants the connection check switches it back on for its own duration.
#include "startup/network/NetworkCheck.h"

namespace {
const bool offlineForContentTests = [] {
    Kestova::NetworkCheck::SetOffline(true);
    return true;
}();
} // namespace
