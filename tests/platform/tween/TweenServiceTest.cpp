/*
 * Steps the tween service by hand and checks which values and callbacks come out, and in what
 * order. Static calls such as DoFloat and DelayedCall create cases in the live service and return
 * handles; Update then takes scaled and unscaled time, and a case runs on one or the other. Time
 * moves only through Update, so results can be worked out without a clock. Callbacks append to a
 * shared event list that shows their order. A handle does not keep its case alive: once the case
 * is removed, it reads as inactive and its calls do nothing.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/math/QuaternionMath.h"
#include "platform/tween/TweenService.h"

using namespace Platform;
using testing::ElementsAre;

namespace {

// Gives each test a live service, which the static calls need, and a list that callbacks append
// to.
class TweenServiceTest : public testing::Test {
protected:
    // Scaled and unscaled time advance together; tests that need them apart call Update
    // themselves.
    void Frame(float dt) { service.Update(dt, dt); }

    LogCapture log; // first, so it outlives the service
    TweenService service;
    std::vector<std::string> events;
    // The name is captured by value because the callback runs after this function has returned.
    // The callback also holds this, so it must not run once the fixture is destroyed.
    auto Record(std::string what)
    {
        return [this, what] { events.push_back(what); };
    }
};

TEST_F(TweenServiceTest, ValueTweenEasesOutQuadByDefaultAndCompletes)
{
    std::vector<float> seen;
    TweenCase c = TweenService::DoFloat(0.0f, 10.0f, 1.0f, [&](float v) { seen.push_back(v); });
    c.OnComplete([&] {
        events.push_back("complete");
        // During OnComplete the case still exists, so the handle can report it as completed; after
        // the Update it no longer can.
        EXPECT_TRUE(c.IsCompleted());
        EXPECT_FALSE(c.IsActive());
    });
    EXPECT_TRUE(c.IsActive());
    EXPECT_EQ(service.ActiveCount(), 1);
    for (int i = 0; i < 4; ++i)
        Frame(0.25f);
    // Quadratic ease-out is 1 - (1 - t)^2: at t = 0.25 it gives 0.4375, so 4.375 of 10, then 7.5,
    // 9.375 and 10.
    EXPECT_THAT(seen, ElementsAre(4.375f, 7.5f, 9.375f, 10.0f));
    EXPECT_THAT(events, ElementsAre("complete"));
    EXPECT_EQ(service.ActiveCount(), 0);
    // Removed at the end of that Update: the handle has expired.
    EXPECT_FALSE(c.IsActive());
    EXPECT_FALSE(c.IsCompleted());
    Frame(0.25f);
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(TweenServiceTest, EveryValueTypeInterpolatesAndOvershoots)
{
    Vector2 v2;
    Vector3 v3;
    Color color;
    Quaternion q;
    TweenService::DoVector2(Vector2(0, 0), Vector2(2, 4), 1.0f, [&](Vector2 v) { v2 = v; }).SetEase(Ease::OutBack);
    TweenService::DoVector3(Vector3(0.0f), Vector3(2, 4, 6), 1.0f, [&](Vector3 v) { v3 = v; }).SetEase(Ease::Linear);
    TweenService::DoColor(Color{0, 0, 0, 0}, Color{1, 0.5f, 0.25f, 1}, 1.0f, [&](Color c) { color = c; }).SetEase(Ease::Linear);
    TweenService::DoQuaternion(QuaternionMath::Identity(), QuaternionMath::AngleAxis(90, {0, 1, 0}), 1.0f,
                               [&](Quaternion r) { q = r; })
        .SetEase(Ease::Linear);
    // At half time back ease-out gives 1 + 2.70158 * (-0.5)^3 + 1.70158 * (-0.5)^2 = 1.0876975,
    // while the linear cases sit at half.
    Frame(0.5f);
    EXPECT_NEAR(v2.x, 2 * 1.0876975f, 1e-5f); // past the end: back easing is not clamped
    EXPECT_NEAR(v2.y, 4 * 1.0876975f, 1e-5f);
    EXPECT_EQ(v3, Vector3(1, 2, 3));
    EXPECT_EQ(color, (Color{0.5f, 0.25f, 0.125f, 0.5f}));
    // Compared by the angle between the rotations, since q and -q stand for the same one.
    EXPECT_NEAR(QuaternionMath::Angle(q, QuaternionMath::AngleAxis(45, {0, 1, 0})), 0.0f, 1e-3f);
}

TEST_F(TweenServiceTest, UnscaledRunsWhileScaledIsFrozen)
{
    float scaled = -1.0f, unscaled = -1.0f;
    TweenCase s = TweenService::DoFloat(0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    TweenCase u = TweenService::DoFloat(0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; })
                      .SetEase(Ease::Linear)
                      .SetUnscaledTime(true);
    for (int i = 0; i < 5; ++i)
        service.Update(0.0f, 0.1f); // time scale 0
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    // It began at -1, so 0 shows that the setter was called with the start value even though no
    // scaled time passed.
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(s.Progress(), 0.0f);
    service.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(scaled, 0.5f);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_FALSE(u.IsActive());
}

TEST_F(TweenServiceTest, DelayedCallFiresOnTheFirstUpdateWhereElapsedReachesTheDelay)
{
    struct Case { float delay, dt; int update; };
    // With 0.1 steps a 0.25 delay is passed at 0.3, the third update. Steps of 0.02 and 1/60 are
    // rounded in float, yet the call must not slip to a later update. A delay of 0 still waits for
    // the first one.
    const Case cases[] = {
        {0.25f, 0.1f, 3}, {0.3f, 0.1f, 3}, {0.5f, 0.02f, 25}, {1.0f, 1.0f / 60.0f, 60}, {0.0f, 0.1f, 1},
    };
    for (const Case& c : cases) {
        int firedAt = 0, update = 0;
        TweenService::DelayedCall(c.delay, [&] { firedAt = update; });
        // The callback copies the number of the running update into firedAt; the cap ends the loop
        // if it never fires.
        while (firedAt == 0 && update < 1000) {
            ++update;
            service.Update(0.0f, c.dt); // unscaled by default, so time scale 0 does not hold it
        }
        EXPECT_EQ(firedAt, c.update) << "delay " << c.delay << " dt " << c.dt;
    }
    // A scaled delayed call waits for scaled time.
    int fired = 0;
    TweenService::DelayedCall(0.1f, [&] { ++fired; }, false);
    service.Update(0.0f, 1.0f);
    EXPECT_EQ(fired, 0);
    service.Update(0.1f, 0.0f);
    EXPECT_EQ(fired, 1);
}

TEST_F(TweenServiceTest, CallbackOrderOfACompletingDelayedCall)
{
    TweenService::DelayedCall(0.1f, Record("call")).OnComplete(Record("complete")).OnKill(Record("kill"));
    Frame(0.1f);
    EXPECT_THAT(events, ElementsAre("call", "complete", "kill"));
}

TEST_F(TweenServiceTest, NextFrameRunsInTheFollowingFramesUpdate)
{
    TweenService::NextFrame(Record("next a"));
    TweenService::DelayedCall(0.0f, Record("delay 0"));
    TweenService::NextFrame(Record("next b"));
    // Both NextFrame calls skip the first Update after them, while a delay of 0 runs in it.
    Frame(0.02f);
    EXPECT_THAT(events, ElementsAre("delay 0"));
    Frame(0.02f);
    EXPECT_THAT(events, ElementsAre("delay 0", "next a", "next b"));

    // Asked for from inside an Update, it runs in the very next one.
    events.clear();
    TweenService::DelayedCall(0.0f, [this] {
        events.push_back("outer");
        TweenService::NextFrame(Record("inner"));
    });
    Frame(0.02f);
    EXPECT_THAT(events, ElementsAre("outer"));
    Frame(0.02f);
    EXPECT_THAT(events, ElementsAre("outer", "inner"));
}

TEST_F(TweenServiceTest, CasesCreatedDuringUpdateStartOnTheNextOne)
{
    std::vector<float> seen;
    TweenService::DelayedCall(0.0f, [&] {
        TweenService::DoFloat(0.0f, 1.0f, 1.0f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
        EXPECT_EQ(service.ActiveCount(), 1); // the new case; the delayed call has completed
    });
    Frame(0.25f);
    EXPECT_TRUE(seen.empty());
    Frame(0.25f);
    // The case gets only the second frame's 0.25 s; the time of the update that created it is not
    // counted.
    EXPECT_THAT(seen, ElementsAre(0.25f));
}

// Removed cases' states are reused: an old handle must not reach the new case, and the old
// case's callbacks (and what they hold) are released when it is removed.
TEST_F(TweenServiceTest, AHandleOfARemovedCaseStaysInertWhenItsStateIsReused)
{
    auto held = std::make_shared<int>(0);
    TweenCase old = TweenService::DoFloat(0.0f, 1.0f, 0.1f, [held](float) {}).OnKill(Record("old kill"));
    Frame(0.1f);
    // Only the local pointer is left: the setter's copy went with the removed case.
    EXPECT_EQ(held.use_count(), 1);
    float value = 0.0f;
    TweenCase next = TweenService::DoFloat(0.0f, 10.0f, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear);
    // If these calls reached the new case, it would be paused, held by a 5 s delay or killed, and
    // value would not be 5 after half of its 1 s.
    old.Pause();
    old.SetDelay(5.0f);
    old.Kill();
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(next.IsActive());
    Frame(0.5f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_FLOAT_EQ(next.Progress(), 0.5f);
    EXPECT_THAT(events, ElementsAre("old kill"));
}

TEST_F(TweenServiceTest, KillStopsAtTheCurrentValue)
{
    float value = 0.0f;
    TweenCase c = TweenService::DoFloat(0.0f, 10.0f, 1.0f, [&](float v) { value = v; })
                      .SetEase(Ease::Linear)
                      .OnComplete(Record("complete"))
                      .OnKill(Record("kill"));
    Frame(0.5f);
    EXPECT_FLOAT_EQ(c.Progress(), 0.5f);
    c.Kill();
    EXPECT_THAT(events, ElementsAre("kill")); // outside Update, at once
    EXPECT_FALSE(c.IsActive());
    EXPECT_EQ(service.ActiveCount(), 0);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    c.Kill(); // again: nothing
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(TweenServiceTest, KillWithCompleteJumpsToTheEnd)
{
    TweenCase c = TweenService::DoFloat(0.0f, 10.0f, 1.0f, [this](float v) { events.push_back(std::to_string(int(v))); })
                      .SetEase(Ease::Linear)
                      .OnComplete(Record("complete"))
                      .OnKill(Record("kill"));
    Frame(0.5f);
    c.Kill(true);
    // The 5 comes from the half-way frame; Kill(true) then writes the end value 10 before
    // OnComplete and OnKill run.
    EXPECT_THAT(events, ElementsAre("5", "10", "complete", "kill"));

    // A delayed call killed with complete = true does not run its callback.
    events.clear();
    TweenService::DelayedCall(5.0f, Record("call")).OnComplete(Record("complete")).Kill(true);
    EXPECT_THAT(events, ElementsAre("complete"));

    // Still in its delay: the getter is read then, and the setter gets the end value.
    float source = 2.0f, written = 0.0f;
    int reads = 0;
    TweenService::DoFloat([&] { ++reads; return source; }, [&](float v) { written = v; }, 7.0f, 1.0f)
        .SetDelay(3.0f)
        .Kill(true);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(written, 7.0f);
}

TEST_F(TweenServiceTest, KillingFromInsideAnotherCallbackDefersOnKill)
{
    TweenCase earlier, later;
    earlier = TweenService::DoFloat(0.0f, 1.0f, 1.0f, [this](float) { events.push_back("earlier"); }).OnKill(Record("earlier killed"));
    TweenService::DoFloat(0.0f, 1.0f, 1.0f, [&](float) {
        if (!later.IsActive())
            return;
        events.push_back("middle");
        later.Kill();
        earlier.Kill();
        // A killed case reads as inactive at once, although its OnKill waits for the end of the
        // update.
        EXPECT_FALSE(later.IsActive());
        events.push_back("after kills");
    });
    later = TweenService::DoFloat(0.0f, 1.0f, 1.0f, [this](float) { events.push_back("later"); }).OnKill(Record("later killed"));
    Frame(0.1f);
    // `later` never steps; both OnKills run after the loop, in list order.
    EXPECT_THAT(events, ElementsAre("earlier", "middle", "after kills", "earlier killed", "later killed"));
    EXPECT_EQ(service.ActiveCount(), 1);
}

TEST_F(TweenServiceTest, CaseKillingItselfOnItsLastStepDoesNotComplete)
{
    // Declared first so that the setter can capture it; it is assigned before the frame below runs
    // the setter.
    TweenCase self;
    self = TweenService::DoFloat(0.0f, 1.0f, 0.1f, [&](float v) {
               // The last step writes exactly 1, so the kill falls between the end value and the
               // completion, and OnComplete is cancelled.
               if (v == 1.0f)
                   self.Kill();
           })
               .OnComplete(Record("complete"))
               .OnKill(Record("kill"));
    Frame(0.1f);
    EXPECT_THAT(events, ElementsAre("kill"));
}

TEST_F(TweenServiceTest, GetterIsReadWhenTheCaseStartsAfterItsDelay)
{
    float source = 3.0f;
    int reads = 0;
    std::vector<float> written;
    TweenService::DoFloat([&] { ++reads; return source; }, [&](float v) { written.push_back(v); }, 13.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f);
    Frame(0.25f);
    EXPECT_EQ(reads, 0);
    EXPECT_TRUE(written.empty());
    // Changed during the delay: the case has to start from 5, not from the 3 that held when it was
    // created.
    source = 5.0f;
    Frame(0.25f);
    Frame(0.5f);
    Frame(0.5f);
    EXPECT_EQ(reads, 1);
    // The second frame uses up the delay and leaves no time over, so the start value 5 is written;
    // then 5 + (13 - 5) * 0.5 = 9, and 13 at the end.
    EXPECT_THAT(written, ElementsAre(5.0f, 9.0f, 13.0f));

    // Time left over after the delay carries into the case.
    float value = 0.0f;
    TweenService::DoFloat(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear).SetDelay(0.3f);
    Frame(0.25f);
    Frame(0.25f);
    // Two frames make 0.5 s, less the 0.3 s delay: 0.2 s of a 1 s linear case.
    EXPECT_NEAR(value, 0.2f, 1e-6f);
}

TEST_F(TweenServiceTest, PauseHoldsTheCase)
{
    float value = 0.0f;
    TweenCase c = TweenService::DoFloat(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear);
    Frame(0.25f);
    c.Pause();
    EXPECT_TRUE(c.IsPaused());
    Frame(0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_TRUE(c.IsActive());
    c.Play();
    Frame(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenServiceTest, ThrowingCallbacksAreLoggedAndTheServiceCarriesOn)
{
    int good = 0;
    TweenService::DoFloat(0.0f, 1.0f, 0.5f, [](float) { throw std::runtime_error("boom"); }).OnComplete(Record("bad done"));
    // A thrown int carries no message, so it is logged as an unknown exception.
    TweenService::DelayedCall(0.0f, [] { throw 42; });
    TweenService::DoFloat(0.0f, 1.0f, 0.5f, [&](float) { ++good; }).OnComplete(Record("good done"));
    Frame(0.25f);
    Frame(0.25f);
    // The setter throws on both steps of its 0.5 s, and the case still goes on to complete.
    EXPECT_EQ(log.Count(LogType::Warning, "Tween callback threw an exception: boom"), 2);
    EXPECT_EQ(log.Count(LogType::Warning, "Tween callback threw an exception: unknown exception"), 1);
    EXPECT_EQ(good, 2);
    EXPECT_THAT(events, ElementsAre("bad done", "good done"));
}

TEST_F(TweenServiceTest, LinkedCaseDiesWithItsTarget)
{
    bool alive = true;
    int steps = 0;
    TweenService::DoFloat(0.0f, 1.0f, 1.0f, [&](float) { ++steps; })
        .LinkTo([&] { return alive; })
        .OnComplete(Record("complete"))
        .OnKill(Record("kill"));
    Frame(0.25f);
    alive = false;
    Frame(0.25f);
    // The link is asked before the step, so the setter is not called again once the target is
    // gone.
    EXPECT_EQ(steps, 1);
    EXPECT_THAT(events, ElementsAre("kill"));
    EXPECT_EQ(service.ActiveCount(), 0);
}

TEST_F(TweenServiceTest, KillAll)
{
    float a = 0.0f, b = 0.0f;
    TweenService::DoFloat(0.0f, 1.0f, 1.0f, [&](float v) { a = v; }).OnKill(Record("kill a"));
    TweenService::DoFloat(0.0f, 2.0f, 1.0f, [&](float v) { b = v; }).OnComplete(Record("complete b"));
    TweenService::DelayedCall(1.0f, Record("call")).OnKill(Record("kill c"));
    service.KillAll(true);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    // Cases finish in the order they were created. The delayed call's own callback is not run, as
    // with a single Kill(true).
    EXPECT_THAT(events, ElementsAre("kill a", "complete b", "kill c"));
    EXPECT_EQ(service.ActiveCount(), 0);

    events.clear();
    TweenService::DoFloat(0.0f, 1.0f, 1.0f, [&](float v) { a = v; }).OnComplete(Record("complete"));
    Frame(0.5f);
    service.KillAll();
    Frame(0.5f);
    // The default ease had written 0.75 at half time; KillAll without completion leaves it there.
    EXPECT_LT(a, 1.0f);
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenServiceTest, BadInputIsReportedAndUsable)
{
    float value = 0.0f;
    TweenService::DoFloat(0.0f, 1.0f, -1.0f, [&](float v) { value = v; }).SetDelay(-2.0f);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Tween duration -1 is not a valid time; using 0"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "Tween delay -2 is not a valid time; using 0"));
    // With duration and delay both taken as 0, the first update goes straight to the end value.
    Frame(0.01f);
    EXPECT_EQ(value, 1.0f);

    TweenService::DelayedCall(0.0f, [this] { service.Update(1.0f, 1.0f); });
    Frame(0.01f);
    EXPECT_TRUE(log.Contains(LogType::Warning, "TweenService::Update called from inside a tween callback; ignored"));
}

TEST_F(TweenServiceTest, EmptyHandlesAreHarmless)
{
    TweenCase empty;
    empty.SetEase(Ease::InBack).SetDelay(1.0f).SetUnscaledTime(true).OnComplete([] {}).OnKill([] {});
    empty.Pause();
    empty.Play();
    empty.Kill(true);
    EXPECT_FALSE(empty.IsActive());
    EXPECT_FALSE(empty.IsCompleted());
    EXPECT_FALSE(empty.IsPaused());
    EXPECT_EQ(empty.Progress(), 0.0f);
    // An empty handle is a normal state, so none of these calls logs a warning.
    EXPECT_TRUE(log.Entries().empty());
}

// A plain test rather than the fixture, whose service would already be live.
TEST(TweenServiceInstanceTest, StaticsNeedALiveInstance)
{
    LogCapture log;
    ASSERT_EQ(TweenService::Instance(), nullptr);
    bool ran = false;
    TweenCase none = TweenService::DelayedCall(0.0f, [&] { ran = true; });
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(TweenService::DoFloat(0.0f, 1.0f, 1.0f, nullptr).IsActive());

    bool killed = false;
    {
        TweenService service;
        EXPECT_EQ(TweenService::Instance(), &service);
        {
            TweenService second;
            EXPECT_TRUE(log.Contains(LogType::Error, "TweenService: another instance is already live; this one stays unused"));
        }
        // The unused second instance has been destroyed by now and must not have cleared the live
        // one.
        EXPECT_EQ(TweenService::Instance(), &service);
        service.Update(1.0f, 1.0f);
        // A call made while no service is live is not kept for a later one.
        EXPECT_FALSE(ran);
        TweenService::DelayedCall(1.0f, [] {}).OnKill([&] { killed = true; });
    }
    EXPECT_EQ(TweenService::Instance(), nullptr);
    EXPECT_FALSE(killed); // the service drops its cases silently
}

} // namespace
