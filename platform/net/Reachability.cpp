/*
 * Decides reachability by listing the interface addresses with getifaddrs and looking for one that
 * could carry traffic beyond this machine and its link. Get first looks at a process-wide override
 * and, when none is set, feeds ListAddresses into Classify. Classify works on plain data, so it
 * can be called with a made-up list. Nothing is cached: each Get without an override reads the
 * interfaces again.
 */
#include "platform/net/Reachability.h"

#include <atomic>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace Platform {

namespace {

// -1: no override; otherwise the enumerator's value. Atomic so a worker may read it safely.
constinit std::atomic<int> overrideValue{-1};

// Address bytes are in network order, so bytes[0] is the leading one on any host. For IPv6 the
// prefix is 10 bits long, hence the mask on the second byte: 0xbf & 0xc0 is 0x80 and matches,
// while 0xc0 does not.
bool IsLinkLocal(const sockaddr* address)
{
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&v4->sin_addr.s_addr);
        return bytes[0] == 169 && bytes[1] == 254;
    }
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        const unsigned char* bytes = v6->sin6_addr.s6_addr;
        return bytes[0] == 0xfe && (bytes[1] & 0xc0) == 0x80;
    }
    return false;
}

} // namespace

NetworkReachability Reachability::Get()
{
    // Read once into a local, so the test and the cast use the same value even if SetOverride runs
    // in between. NotReachable is 0, so it can be pinned as well.
    const int pinned = overrideValue.load();
    if (pinned >= 0)
        return static_cast<NetworkReachability>(pinned);
    return Classify(ListAddresses());
}

void Reachability::SetOverride(std::optional<NetworkReachability> value)
{
    overrideValue.store(value ? static_cast<int>(*value) : -1);
}

std::optional<NetworkReachability> Reachability::Override()
{
    const int pinned = overrideValue.load();
    if (pinned < 0)
        return std::nullopt;
    return static_cast<NetworkReachability>(pinned);
}

NetworkReachability Reachability::Classify(const std::vector<NetworkInterfaceAddress>& addresses)
{
    // One fitting address is enough. The answer is local network or nothing; the carrier value can
    // come only from an override.
    for (const NetworkInterfaceAddress& a : addresses) {
        const bool routable = a.family == NetworkInterfaceAddress::Family::IPv4 || a.family == NetworkInterfaceAddress::Family::IPv6;
        if (a.up && a.running && !a.loopback && routable && !a.linkLocal)
            return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    return NetworkReachability::NotReachable;
}

std::vector<NetworkInterfaceAddress> Reachability::ListAddresses()
{
    std::vector<NetworkInterfaceAddress> out;
    ifaddrs* list = nullptr;
    // A failed listing gives an empty vector, which Classify turns into NotReachable.
    if (getifaddrs(&list) != 0)
        return out;
    for (const ifaddrs* it = list; it; it = it->ifa_next) {
        NetworkInterfaceAddress a;
        a.name = it->ifa_name ? it->ifa_name : "";
        a.up = (it->ifa_flags & IFF_UP) != 0;
        a.running = (it->ifa_flags & IFF_RUNNING) != 0;
        a.loopback = (it->ifa_flags & IFF_LOOPBACK) != 0;
        // An interface may be listed without an address. Its family then stays None, which
        // Classify does not count.
        if (it->ifa_addr) {
            switch (it->ifa_addr->sa_family) {
            case AF_INET:
                a.family = NetworkInterfaceAddress::Family::IPv4;
                break;
            case AF_INET6:
                a.family = NetworkInterfaceAddress::Family::IPv6;
                break;
            default:
                a.family = NetworkInterfaceAddress::Family::Other;
                break;
            }
            a.linkLocal = IsLinkLocal(it->ifa_addr);
        }
        out.push_back(std::move(a));
    }
    // The names were copied into std::string, so nothing in `out` points into the freed list.
    freeifaddrs(list);
    return out;
}

} // namespace Platform
