/*
 * Checks how SDK start-up waits for consent tasks and then informs its adapters. Init puts the
 * tasks in GameLoading's static list, something else has to activate them, and the initializer
 * notices on a later frame that they have finished. The tests play the part of the loading
 * sequence by activating the tasks themselves. The last test covers the task type alone.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "startup/ATTTaskBehavior.h"
#include "startup/ConsentData.h"
#include "startup/GameLoading.h"
#include "startup/LoadingTask.h"
#include "startup/LogManager.h"
#include "startup/SDKBehavior.h"
#include "startup/SDKInitializer.h"
#include "startup/UMPTaskBehavior.h"

using namespace Kestova;
using namespace Platform;

namespace {
// Counts calls instead of setting flags, so a repeated notification would show as 2.
struct Adapter : SDKBehavior {
    int inits = 0, consents = 0;
    void Init() override { ++inits; }
    void OnUserConsentReceived() override { ++consents; }
};
} // namespace

TEST(SDKInitializer, WithoutTasksCompletesOneFrameLaterAndTellsEveryAdapterOnce)
{
    Engine engine;
    auto* root = GameObject::Create("SDK");
    auto* sdk = root->AddComponent<SDKInitializer>();
    auto* a = root->AddComponent<Adapter>();
    auto* b = root->AddComponent<Adapter>();
    auto* child = GameObject::Create("child", root)->AddComponent<Adapter>(); // not on the root: ignored

    sdk->Init();
    EXPECT_FALSE(sdk->IsCompleted());
    engine.Tick(0.016);
    EXPECT_TRUE(sdk->IsCompleted());
    // An extra frame after completion, in which a second round of consent calls would raise the
    // counts.
    engine.Tick(0.016);
    EXPECT_EQ(a->inits, 1);
    EXPECT_EQ(a->consents, 1);
    EXPECT_EQ(b->consents, 1);
    EXPECT_EQ(child->inits, 0);
}

TEST(SDKInitializer, ConsentTasksAreSkippedWithTheirMessagesAndWaitedFor)
{
    struct Case {
        bool enabled;
        const char* ump;
        const char* att;
    };
    // Enabled and disabled tasks both end as Skipped here; only the message tells the two reasons
    // apart.
    for (const Case c : {Case{true, "[Loading]: UMP SDK is missing, skipping task.", "[Loading] ATT package has not been imported. Skipping task."},
                         Case{false, "[Loading]: UMP is disabled, skipping task.", "[Loading]: ATT is disabled, skipping task."}}) {
        Engine engine;
        auto* root = GameObject::Create("SDK");
        auto* sdk = root->AddComponent<SDKInitializer>();
        auto* ump = root->AddComponent<UMPTaskBehavior>();
        auto* att = root->AddComponent<ATTTaskBehavior>();
        ump->isUMPEnabled = c.enabled;
        att->isATTEnabled = c.enabled;
        ConsentData consent(root);
        EXPECT_EQ(ConsentData::GetProvider<UMPTaskBehavior>(), ump);

        sdk->Init();
        ASSERT_EQ(GameLoading::Tasks().size(), 2u);
        engine.Tick(0.016);
        EXPECT_FALSE(sdk->IsCompleted()); // nobody activated the tasks yet

        // Capturing starts after Init, so the list compared below holds only what the activations
        // log, in the order of the tasks.
        LogManager::Capture capture;
        for (const auto& task : GameLoading::Tasks())
            task->Activate();
        EXPECT_EQ(capture.Messages(), (std::vector<std::string>{c.ump, c.att}));
        EXPECT_EQ(capture.Records().at(0).category, LogCategory::Services);
        EXPECT_EQ(GameLoading::Tasks()[0]->Status(), CompleteStatus::Skipped);
        // Finishing the tasks doesn't complete the initializer by itself; it takes another frame
        // to see it.
        engine.Tick(0.016);
        EXPECT_TRUE(sdk->IsCompleted());
        // The tasks belong to a loading sequence that never ran; clear them for the next case.
        GameObject::Create("loading")->AddComponent<GameLoading>();
    }
}

TEST(LoadingTask, CompletesOnceAndFailsWhenActivationThrows)
{
    int notified = 0;
    // The empty callback leaves the task open after activation, so active and finished can be
    // checked separately.
    CallbackLoadingTask task([](LoadingTask&) {});
    task.OnTaskCompleted.Add([&](CompleteStatus) { ++notified; });
    EXPECT_FALSE(task.IsActive());
    task.Activate();
    EXPECT_TRUE(task.IsActive());
    EXPECT_FALSE(task.IsFinished());
    task.CompleteTask(CompleteStatus::Completed);
    // The first result stands: this call neither changes the status to Failed nor notifies again.
    task.CompleteTask(CompleteStatus::Failed);
    EXPECT_EQ(task.Status(), CompleteStatus::Completed);
    EXPECT_EQ(notified, 1);

    CallbackLoadingTask throwing([](LoadingTask&) { throw std::runtime_error("no SDK"); });
    LogManager::Capture capture;
    // The exception doesn't leave Activate. It ends the task as Failed, so whoever waits for the
    // task isn't held up.
    throwing.Activate();
    EXPECT_TRUE(throwing.IsFinished());
    EXPECT_EQ(throwing.Status(), CompleteStatus::Failed);
}
