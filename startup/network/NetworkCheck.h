#pragma once
// The process-wide offline switch, for machines without internet (`kestova --offline`).
// While offline, the connection check of the loading sequence passes at once without a request
// and the network-check popup never probes, so the start never blocks on a network that is not
// there.
//
// SetOffline(true) itself writes the one line
//     kestova: offline: the connection check is skipped
// to standard error, once per process; callers (the command-line runner) print nothing more.

namespace Kestova::NetworkCheck {

void SetOffline(bool offline);
bool IsOffline();

} // namespace Kestova::NetworkCheck
