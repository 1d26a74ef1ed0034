#pragma once
// The template of the network-check popup: a full-screen canvas (hidden until the connection is
// lost) with a dimmed backdrop that blocks input, the missing-connection message, a busy
// indicator and a retry button.
#include "platform/core/Prefab.h"
#include "startup/network/NetworkSettings.h"

namespace Kestova {

// Above the game's pages and the loading screen: while it shows, nothing else may be pressed.
constexpr int NETWORK_CHECK_POPUP_SORTING_ORDER = 2000;

Platform::Prefab NetworkCheckPopupPrefab(const NetworkSettings& settings);

} // namespace Kestova
