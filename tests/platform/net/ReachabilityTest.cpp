/*
 * Checks how a list of interface addresses becomes a reachability state and how a forced state
 * replaces the live one. Classify takes the list as an argument, so the first test can describe
 * machines of its own; the others go through Get, which reads the device unless an override is
 * set. The override is static and outlives a test, so it has to be cleared before the live state
 * is read again.
 */
#include <gtest/gtest.h>

#include "platform/net/Reachability.h"

namespace Platform {
namespace {

using Family = NetworkInterfaceAddress::Family;

NetworkInterfaceAddress Address(std::string name, bool up, bool running, bool loopback, Family family, bool linkLocal = false)
{
    return {std::move(name), up, running, loopback, family, linkLocal};
}

TEST(Reachability, ANetworkNeedsAnInterfaceThatIsUpRunningAndRoutable)
{
    // Goes into each list beside the address under test, so the NotReachable rows also show that a
    // working loopback does not count as a network.
    const auto loopback = Address("lo", true, true, true, Family::IPv4);
    struct Case {
        const char* what;
        NetworkInterfaceAddress other;
        NetworkReachability expected;
    };
    const Case cases[] = {
        {"IPv4 on a live link", Address("eth0", true, true, false, Family::IPv4), NetworkReachability::ReachableViaLocalAreaNetwork},
        {"IPv6 only", Address("wlan0", true, true, false, Family::IPv6), NetworkReachability::ReachableViaLocalAreaNetwork},
        {"up without a link", Address("eth0", true, false, false, Family::IPv4), NetworkReachability::NotReachable},
        {"down", Address("eth0", false, false, false, Family::IPv4), NetworkReachability::NotReachable},
        {"link-level entry only", Address("eth0", true, true, false, Family::Other), NetworkReachability::NotReachable},
        {"no address", Address("tun0", true, true, false, Family::None), NetworkReachability::NotReachable},
        {"link-local only", Address("eth0", true, true, false, Family::IPv6, true), NetworkReachability::NotReachable},
        {"a second loopback", Address("lo2", true, true, true, Family::IPv6), NetworkReachability::NotReachable},
    };
    EXPECT_EQ(Reachability::Classify({}), NetworkReachability::NotReachable);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Reachability::Classify({loopback, c.other}), c.expected);
    }
}

TEST(Reachability, AnOverrideWinsUntilItIsCleared)
{
    // The live state depends on the machine, so it is read first and compared with itself at the
    // end instead of with a fixed value.
    const NetworkReachability live = Reachability::Get();
    Reachability::SetOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(Reachability::Get(), NetworkReachability::NotReachable);
    Reachability::SetOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Reachability::Get(), NetworkReachability::ReachableViaCarrierDataNetwork);
    Reachability::SetOverride(std::nullopt);
    EXPECT_EQ(Reachability::Override(), std::nullopt);
    EXPECT_EQ(Reachability::Get(), live);
}

TEST(Reachability, TheLiveStateIsReadFromTheDevice)
{
    // Every machine that runs the tests has at least its loopback interface.
    const auto addresses = Reachability::ListAddresses();
    bool loopback = false;
    for (const auto& a : addresses)
        loopback = loopback || (a.loopback && a.up);
    EXPECT_TRUE(loopback);
    // Holds only while no override is set and the interfaces stay the same between the two reads.
    EXPECT_EQ(Reachability::Get(), Reachability::Classify(addresses));
}

} // namespace
} // namespace Platform
