/*
 * Boots the authored content from scene 0 to the game scene, then checks the screen services that
 * came along under the start-up object. The log capture opens before the first scene loads, so
 * warnings from the whole start-up count. The fade and the message are requested through static
 * calls and observed on the concrete components behind them.
 */
#include <gtest/gtest.h>

#include "ContentBoot.h"

#include "content/GameContent.h"
#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "startup/GameLoading.h"
#include "startup/Initializer.h"
#include "startup/LogManager.h"
#include "startup/overlay/DummyOverlayPanel.h"
#include "startup/overlay/FadeOverlayPanel.h"
#include "startup/overlay/Overlay.h"
#include "startup/overlay/SystemMessage.h"
#include "startup/overlay/SystemMessageBehavior.h"

using namespace Kestova;
using namespace Platform;

// The start-up object brings its screen services into the game scene: the authored fade panel
// (not the stand-in), and the system messages, both working once the modules have run.
TEST(SystemCanvases, TheStartupObjectCarriesMessagesAndOverlay)
{
    auto content = GameContent::Load(GameContent::DefaultDirectory());
    Engine engine;
    engine.Scenes().SetBuildList(content->BuildList());
    LogManager::Capture facade;
    engine.Scenes().LoadScene(0);
    KestovaTest::RunUntilGameScene(engine);
    ASSERT_EQ(engine.Scenes().GetActiveScene()->GetName(), "Game");
    EXPECT_EQ(facade.Count(LogLevel::Warning), 0);

    auto* initializer = FindObjectOfType<Initializer>();
    ASSERT_NE(initializer, nullptr);
    GameObject& startup = initializer->gameObject();
    auto* messages = dynamic_cast<SystemMessageBehavior*>(SystemMessage::Instance());
    ASSERT_NE(messages, nullptr);
    EXPECT_TRUE(messages->transform().IsChildOf(&startup.transform()));

    auto* fade = dynamic_cast<FadeOverlayPanel*>(Overlay::Panel());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(startup.transform().Find(DummyOverlayPanel::ObjectName), nullptr);
    EXPECT_FALSE(fade->IsActive());

    // The game's own transition: 0.3 s in, 0.3 s out.
    int covered = 0, uncovered = 0;
    Overlay::Show(0.3f, [&] { ++covered; });
    // Each run is 0.1 s longer than its 0.3 s fade, so the callback has time to arrive, and a
    // count of exactly 1 also rules out a repeat.
    engine.RunFor(0.4);
    EXPECT_EQ(covered, 1);
    EXPECT_FLOAT_EQ(fade->Group()->alpha(), 1.0f);
    Overlay::Hide(0.3f, [&] { ++uncovered; });
    engine.RunFor(0.4);
    EXPECT_EQ(uncovered, 1);
    EXPECT_FALSE(fade->IsActive());

    SystemMessage::ShowMessage("Saved", 0.5f);
    EXPECT_TRUE(messages->messagePanelRectTransform->gameObject().activeSelf());
    // The panel shows at once, without a tick, and 1.2 s leaves 0.7 s beyond the requested 0.5 s
    // for it to go away.
    engine.RunFor(1.2);
    EXPECT_FALSE(messages->messagePanelRectTransform->gameObject().activeSelf());
}
