#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "NetworkTestSupport.h"
#include "platform/core/GameObject.h"
#include "startup/network/NetworkConnection.h"

using namespace Kestova;
using namespace KestovaTest;
using namespace Platform;

namespace {

class NetworkConnectionTest : public ::testing::Test {
protected:
    // Runs one probe to completion and returns every value its callback received.
    std::vector<bool> Probe(const NetworkConnection& probe, double wallLimit = 10.0)
    {
        auto results = std::make_shared<std::vector<bool>>();
        auto* host = GameObject::Create("Host")->AddComponent<RoutineHost>();
        const RoutineHandle handle = host->StartRoutine(probe.CheckConnection([results, this](bool ok) {
            results->push_back(ok);
            reportedAt = engine.realtimeSinceStartup();
        }));
        EXPECT_TRUE(handle);
        EXPECT_TRUE(TickUntil(engine, [&] { return !results->empty(); }, wallLimit));
        engine.RunFor(0.1); // a second report would show up here
        return *results;
    }

    ProbeServer server;
    Engine engine;
    PinnedReachability reachability{NetworkReachability::ReachableViaLocalAreaNetwork};
    double reportedAt = -1.0;
};

} // namespace

TEST_F(NetworkConnectionTest, OnlyAFinal200CountsAsConnected)
{
    struct Case {
        const char* path;
        bool connected;
    };
    const Case cases[] = {
        {"/ok", true},
        {"/moved", true},    // the redirect is followed to the 200
        {"/empty", false},   // 204: an answer, but not the one the probe wants
        {"/missing", false}, // 404: protocol error
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const int before = server.heads.load();
        EXPECT_EQ(Probe(NetworkConnection(server.Url(c.path))), std::vector<bool>{c.connected});
        EXPECT_GE(server.heads.load(), before + 1); // a real HEAD went out
    }
}

TEST_F(NetworkConnectionTest, ConnectionErrorsAreNotConnected)
{
    // A port nobody listens on: the server is bound, then its port is given up.
    std::string refused;
    {
        ProbeServer gone;
        refused = gone.Url("/ok");
    }
    EXPECT_EQ(Probe(NetworkConnection(refused)), std::vector<bool>{false});
    EXPECT_EQ(Probe(NetworkConnection("not a url")), std::vector<bool>{false});
}

TEST_F(NetworkConnectionTest, AServerThatNeverAnswersFailsAfterTheTimeOut)
{
    const NetworkConnection probe(server.Url("/silent"), 0.3f);
    EXPECT_EQ(Probe(probe, 5.0), std::vector<bool>{false});
    EXPECT_EQ(server.heads.load(), 1);
}

TEST_F(NetworkConnectionTest, NoReachabilityFailsAfterHalfASecondWithoutARequest)
{
    reachability.Set(NetworkReachability::NotReachable);
    const double start = engine.realtimeSinceStartup();
    EXPECT_EQ(Probe(NetworkConnection(server.Url("/ok"))), std::vector<bool>{false});
    EXPECT_GE(reportedAt - start, 0.5);
    EXPECT_LT(reportedAt - start, 0.5 + 2.0 / 60.0);
    EXPECT_EQ(server.heads.load(), 0);
}

TEST_F(NetworkConnectionTest, AProbeStoppedEarlyNeverReportsAndOutlivesItsConnection)
{
    bool reported = false;
    auto* host = GameObject::Create("Host")->AddComponent<RoutineHost>();
    RoutineHandle handle;
    {
        const NetworkConnection probe(server.Url("/silent"));
        handle = host->StartRoutine(probe.CheckConnection([&reported](bool) { reported = true; }));
    } // the probe object is gone; its routine must not need it
    ASSERT_TRUE(TickUntil(engine, [&] { return server.heads.load() == 1; }));
    host->StopRoutine(handle);
    engine.RunFor(0.2);
    EXPECT_FALSE(reported);
}
