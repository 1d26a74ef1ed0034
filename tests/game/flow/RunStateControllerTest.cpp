/*
 * Checks that run state is put back between runs: objects mark themselves dirty, a reset calls
 * each one back, and the run's coin counts return to zero. The test objects write their ids to a
 * shared log, so both the number and the order of resets can be compared. The controllers are used
 * through static calls, so marks and coins outlast a test unless they are reset.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/RunCoinsController.h"
#include "game/flow/RunStateController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

using namespace Kestova;

namespace {

// Points at the running fixture's log between SetUp and TearDown; ResetState dereferences it
// unchecked, so no reset may reach these objects outside that span.
std::vector<int>* resetLog = nullptr;

struct Plain : IRunStateObject {
    int id = 0;
    bool markAgain = false;
    void ResetState() override
    {
        resetLog->push_back(id);
        if (markAgain)
            RunStateController::MarkDirty(this);
    }
};

struct CourseObject : Platform::Behaviour, IRunStateObject {
    int id = 0;
    void ResetState() override { resetLog->push_back(id); }
};

class RunStateControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetLog = &log;
        // Flushes marks left from earlier; the log pointer must already be set, and the log is
        // cleared afterwards to drop any ids this writes.
        RunStateController::ResetRun();
        log.clear();
    }
    void TearDown() override
    {
        RunStateController::ResetRun();
        resetLog = nullptr;
    }
    std::vector<int> log;
};

TEST_F(RunStateControllerTest, ResetsEachMarkedObjectOnceInMarkingOrder)
{
    Plain a, b;
    a.id = 1;
    b.id = 2;
    RunStateController::MarkDirty(&b);
    RunStateController::MarkDirty(&a);
    // A repeated mark keeps the object's first place, so the order stays 2, 1.
    RunStateController::MarkDirty(&b);
    RunStateController::ResetRun();
    EXPECT_EQ(log, (std::vector<int>{2, 1}));
    RunStateController::ResetRun();
    EXPECT_EQ(log.size(), 2u) << "the set is empty after a reset";
}

// Hundreds of marks, each object marked several times, across the set's growth and two runs.
TEST_F(RunStateControllerTest, HundredsOfObjectsMarkedRepeatedlyAreEachResetOnceInOrder)
{
    // Sized up front, because the controller holds pointers to the elements and growth would move
    // them.
    std::vector<Plain> objects(700);
    std::vector<int> expected;
    for (int i = 0; i < 700; ++i) {
        objects[i].id = i;
        expected.push_back(i);
    }
    for (int run = 0; run < 2; ++run) {
        log.clear();
        for (int pass = 0; pass < 3; ++pass)
            for (Plain& o : objects)
                RunStateController::MarkDirty(&o);
        EXPECT_EQ(RunStateController::DirtyCount(), 700);
        RunStateController::ResetRun();
        EXPECT_EQ(log, expected);
        EXPECT_EQ(RunStateController::DirtyCount(), 0);
    }
}

TEST_F(RunStateControllerTest, ObjectMarkingItselfDuringItsResetStaysForTheNextReset)
{
    Plain a;
    a.id = 7;
    a.markAgain = true;
    RunStateController::MarkDirty(&a);
    RunStateController::ResetRun();
    EXPECT_EQ(RunStateController::DirtyCount(), 1);
    // Without this the object would mark itself again and stay in the set after the test's local
    // is gone.
    a.markAgain = false;
    RunStateController::ResetRun();
    EXPECT_EQ(log, (std::vector<int>{7, 7}));
}

TEST_F(RunStateControllerTest, DestroyedEngineObjectIsSkipped)
{
    Platform::Engine engine;
    auto* kept = Platform::GameObject::Create("kept")->AddComponent<CourseObject>();
    auto* gone = Platform::GameObject::Create("gone")->AddComponent<CourseObject>();
    kept->id = 1;
    gone->id = 2;
    // Marked ahead of the surviving object, so the skip is also shown not to end the reset early.
    RunStateController::MarkDirty(gone);
    RunStateController::MarkDirty(kept);
    Platform::Object::Destroy(&gone->gameObject());
    engine.Tick(1.0f / 60.0f);
    RunStateController::ResetRun();
    EXPECT_EQ(log, (std::vector<int>{1}));
}

TEST(RunCoinsControllerTest, CreditedCoinsAreShownButNotPartOfTheAmount)
{
    RunCoinsController::ResetRun();
    RunCoinsController::Add(5);
    // Credited coins raise only the displayed total: 5 + 3 = 8, while the amount stays 5.
    RunCoinsController::AddCredited(3);
    EXPECT_EQ(RunCoinsController::Amount(), 5);
    EXPECT_EQ(RunCoinsController::DisplayAmount(), 8);
    RunCoinsController::ResetRun();
    EXPECT_EQ(RunCoinsController::DisplayAmount(), 0);
}

} // namespace
