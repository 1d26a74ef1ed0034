#pragma once
// Whether the device could reach a network at all, from its own interface state: no request is
// made. Tests and tools pin the answer with SetOverride.
#include <optional>
#include <string>
#include <vector>

namespace Platform {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork, // a mobile data link; not reported by desktop Linux
    ReachableViaLocalAreaNetwork,
};

// One address of one interface, as the operating system lists it.
struct NetworkInterfaceAddress {
    enum class Family { None, IPv4, IPv6, Other };
    std::string name;
    bool up = false;
    bool running = false;  // link detected
    bool loopback = false;
    Family family = Family::None;
    bool linkLocal = false; // 169.254/16 or fe80::/10: present even with no network behind it
};

class Reachability {
public:
    // The override when one is set, otherwise the live interface state. Never throws.
    static NetworkReachability Get();
    static void SetOverride(std::optional<NetworkReachability> value);
    static std::optional<NetworkReachability> Override();

    // Reachable when some interface is up and running, not loopback, and has an IPv4 or IPv6
    // address that is not link-local.
    static NetworkReachability Classify(const std::vector<NetworkInterfaceAddress>& addresses);
    // The device's addresses now (empty when they cannot be read).
    static std::vector<NetworkInterfaceAddress> ListAddresses();
};

} // namespace Platform
