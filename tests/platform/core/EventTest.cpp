/*
 * Registers handlers on an Event, raises it and checks which of them ran. Listener keeps the
 * values it was given, so a test reads the effect of a removal from that record. Handlers are
 * taken off by owner and method, by token, or by owner alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Event.h"

using namespace Platform;

namespace {
struct Listener {
    std::vector<int> got;
    Event<int>* source = nullptr;
    void OnValue(int v) { got.push_back(v); }
    // Runs while source is still being raised, so source must be set before the event is invoked.
    void OnValueOnce(int v)
    {
        got.push_back(v);
        source->Remove(this, &Listener::OnValueOnce);
    }
};
} // namespace

TEST(Events, RemovalByOwnerAndMethodMatchesAFreshHandler)
{
    Event<int> e;
    Listener a, b;
    e.Add(&a, &Listener::OnValue);
    e.Add(&b, &Listener::OnValue);
    e.Remove(&a, &Listener::OnValue); // a different handler object, same owner and method
    e.Invoke(1);
    EXPECT_TRUE(a.got.empty());
    EXPECT_EQ(b.got, std::vector<int>{1});
    e.Remove(&a, &Listener::OnValue); // nothing left to remove: no effect
    EXPECT_EQ(e.Count(), 1u);
}

TEST(Events, HandlersMayChangeTheListWhileItIsRaised)
{
    Event<int> e;
    Listener once, always;
    once.source = &e;
    e.Add(&once, &Listener::OnValueOnce);
    e.Add(&always, &Listener::OnValue);
    int added = 0;
    e.Add([&](int) { e.Add([&](int) { ++added; }); });
    e.Invoke(1);
    e.Invoke(2);
    EXPECT_EQ(once.got, std::vector<int>{1});
    EXPECT_EQ(always.got, (std::vector<int>{1, 2}));
    EXPECT_EQ(added, 1); // the handler added during the first raise ran only in the second
}

TEST(Events, TokensAndOwnersRemoveAnonymousHandlers)
{
    Event<> e;
    int calls = 0;
    int owner = 0;
    auto token = e.Add([&] { ++calls; });
    // Adds 10 instead of 1 so the total tells the handlers apart: exactly 10 means the token took
    // off the first one and RemoveAll stopped the second before the next raise.
    e.Add([&] { calls += 10; }, &owner);
    e.Remove(token);
    e.Invoke();
    e.RemoveAll(&owner);
    e.Invoke();
    EXPECT_EQ(calls, 10);
    EXPECT_TRUE(e.Empty());
}
