/*
 * Runs coroutines on a Host component and checks the frame on which each kind of wait lets them go
 * on. StartRoutine runs a body at once up to its first wait, and Engine::Tick resumes it later.
 * The routines append to the host's log, in several cases with the frame count, so the tests
 * compare both order and timing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

using namespace Platform;

namespace {

struct Host : Behaviour {
    std::vector<std::string> log;
    bool flag = false;

    Routine Seconds(float s)
    {
        co_await WaitForSeconds(s);
        log.push_back("scaled@" + std::to_string(Time::frameCount()));
    }
    Routine Realtime(float s)
    {
        co_await WaitForSecondsRealtime(s);
        log.push_back("real@" + std::to_string(Time::frameCount()));
    }
    Routine Until()
    {
        co_await WaitUntil([this] { return flag; });
        log.push_back("until@" + std::to_string(Time::frameCount()));
    }
    // The predicate is the negation of the one in Until, so both routines are released by the same
    // change of flag.
    Routine While()
    {
        co_await WaitWhile([this] { return !flag; });
        log.push_back("while@" + std::to_string(Time::frameCount()));
    }
    Routine Child()
    {
        log.push_back("child begins");
        co_await WaitForNextFrame();
        log.push_back("child ends@" + std::to_string(Time::frameCount()));
    }
    // Awaiting a routine starts it in place: the child's first line is logged before any Tick, and
    // the parent goes on in the same frame in which the child ends.
    Routine Parent()
    {
        co_await Child();
        log.push_back("parent resumes@" + std::to_string(Time::frameCount()));
    }
    // Logs before it waits, so one entry comes from StartRoutine itself and one more from each
    // frame that resumes it.
    Routine Forever()
    {
        while (true) {
            log.push_back("tick");
            co_await WaitForNextFrame();
        }
    }
    // Waits first so that the exception is thrown during a Tick and not inside StartRoutine.
    Routine Throws()
    {
        co_await WaitForNextFrame();
        throw std::runtime_error("boom");
    }
};

} // namespace

TEST(Routines, EachWaitResumesOnTheExpectedFrame)
{
    Engine engine;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    engine.timeScale = 0.0; // scaled waits freeze, real-time ones run
    host->StartRoutine(host->Seconds(0.05f));
    host->StartRoutine(host->Realtime(0.05f));
    host->StartRoutine(host->Until());
    host->StartRoutine(host->While());
    for (int i = 0; i < 4; ++i)
        engine.Tick(0.02);
    // Unscaled time reaches 0.02, 0.04 and then 0.06, which first passes 0.05 on frame 3. The
    // scaled wait has gained nothing, and flag is still false for the other two.
    EXPECT_EQ(host->log, (std::vector<std::string>{"real@3"}));

    // Four frames have passed, so the conditions are first seen true on frame 5. The scaled wait
    // also starts gaining time there and needs three frames, which ends it on frame 7.
    host->flag = true;
    engine.timeScale = 1.0;
    engine.Tick(0.02); // frame 5: conditions hold; scaled time 0.02
    engine.Tick(0.02);
    engine.Tick(0.02); // scaled time 0.06 >= 0.05
    EXPECT_EQ(host->log, (std::vector<std::string>{"real@3", "until@5", "while@5", "scaled@7"}));
}

TEST(Routines, NestedRoutineRunsAtOnceAndResumesItsParent)
{
    Engine engine;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    host->StartRoutine(host->Parent());
    EXPECT_EQ(host->log, (std::vector<std::string>{"child begins"}));
    engine.Tick(0.02);
    EXPECT_EQ(host->log, (std::vector<std::string>{"child begins", "child ends@1", "parent resumes@1"}));
}

TEST(Routines, WaitForAnotherRoutine)
{
    struct Waiter : Behaviour {
        RoutineHandle other;
        int resumedAt = -1;
        Routine Wait()
        {
            co_await WaitForRoutine(other);
            resumedAt = static_cast<int>(Time::frameCount());
        }
    };
    Engine engine;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    auto* waiter = GameObject::Create("waiter")->AddComponent<Waiter>();
    // The handle must be stored before Wait starts, because Wait reads other at its first line,
    // inside StartRoutine. Scaled time reaches 0.02 and then 0.04, so the awaited routine ends on
    // frame 2.
    waiter->other = host->StartRoutine(host->Seconds(0.03f));
    waiter->StartRoutine(waiter->Wait());
    for (int i = 0; i < 4; ++i)
        engine.Tick(0.02);
    // The awaited routine ends in frame 2's routine slot; the waiter goes on in the next slot,
    // whatever their order in the scheduler.
    EXPECT_EQ(waiter->resumedAt, 3);
}

TEST(Routines, StoppedByDeactivationAndDestructionButNotByDisabling)
{
    Engine engine;
    auto* go = GameObject::Create("host");
    auto* host = go->AddComponent<Host>();
    host->StartRoutine(host->Forever());
    host->SetEnabled(false);
    engine.Tick(0.02);
    // One entry from the start and one from the Tick: the disabled component's routine kept
    // running.
    EXPECT_EQ(host->log.size(), 2u);

    // Deactivation ends the routine for good. Activating the object again does not restart it, so
    // the count stays at 2 after another Tick.
    go->SetActive(false);
    go->SetActive(true);
    engine.Tick(0.02);
    EXPECT_EQ(host->log.size(), 2u);
    EXPECT_EQ(engine.Routines().ActiveCount(), 0);

    host->StartRoutine(host->Forever());
    Object::Destroy(go);
    engine.Tick(0.02);
    EXPECT_EQ(engine.Routines().ActiveCount(), 0);

    auto* inactive = GameObject::Create("inactive");
    inactive->SetActive(false);
    auto* sleeper = inactive->AddComponent<Host>();
    LogCapture capture;
    // A refused start gives back a handle that tests false, and the body does not run.
    EXPECT_FALSE(sleeper->StartRoutine(sleeper->Forever()));
    EXPECT_TRUE(capture.Contains(LogType::Error, "Routine couldn't be started because the game object 'inactive' is inactive."));
}

TEST(Routines, ExplicitStopAndAFailingRoutine)
{
    Engine engine;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    RoutineHandle h = host->StartRoutine(host->Forever());
    host->StopRoutine(h);
    host->StopRoutine(h); // stale handles are harmless
    LogCapture capture;
    host->StartRoutine(host->Throws());
    engine.Tick(0.02);
    // A second Tick shows that the failed routine is gone and not resumed again.
    engine.Tick(0.02);
    // The single entry is the one Forever wrote as it started; it was stopped before any Tick, and
    // Throws logs nothing.
    EXPECT_EQ(host->log.size(), 1u);
    EXPECT_TRUE(capture.Contains(LogType::Error, "Exception in a routine: boom"));
    EXPECT_EQ(engine.Routines().ActiveCount(), 0);
}
