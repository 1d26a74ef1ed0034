/*
 * Calls Click() on a button directly, without pointer input, and counts how often its handler
 * runs. One test switches off each thing that can block a click, one at a time, and restores it
 * before going on; the other lets a handler throw.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "UITestScene.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

using namespace Platform;

namespace {

class ButtonTest : public ::testing::Test {
protected:
    // Builds Panel > Retry. The button gets a parent so that a group or an inactive object above
    // it can block it.
    ButtonTest()
    {
        panel = ui.Add("Panel");
        auto* rt = ui.Add("Retry", panel);
        rt->gameObject().AddComponent<Image>();
        button = rt->gameObject().AddComponent<Button>();
        button->onClick.Add([this] { ++clicks; });
    }
    UITest::Scene ui;
    RectTransform* panel;
    Button* button;
    int clicks = 0;
};

} // namespace

TEST_F(ButtonTest, ClickRunsOnlyWhenEverythingAllowsIt)
{
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(clicks, 1);

    auto* group = panel->gameObject().AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_FALSE(button->Click());
    group->SetEnabled(false); // a disabled group no longer blocks
    EXPECT_TRUE(button->Click());
    group->SetEnabled(true);
    group->SetInteractable(true);

    button->SetInteractable(false);
    EXPECT_FALSE(button->Click());
    button->SetInteractable(true);
    button->SetEnabled(false);
    EXPECT_FALSE(button->Click());
    button->SetEnabled(true);
    panel->gameObject().SetActive(false);
    EXPECT_FALSE(button->Click());
    panel->gameObject().SetActive(true);
    EXPECT_TRUE(button->Click());
    // The three are the first click, the one under the disabled group and the last one; the
    // refused clicks ran no handler.
    EXPECT_EQ(clicks, 3);
}

TEST_F(ButtonTest, AThrowingHandlerIsLoggedAndStaysInside)
{
    button->onClick.Add([] { throw std::runtime_error("boom"); });
    LogCapture log;
    // Click() still returns true: the result says that the click was accepted, not that its
    // handlers succeeded. The counting handler was added first and has run as well.
    EXPECT_NO_THROW(EXPECT_TRUE(button->Click()));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "Exception in the onClick of button \"Retry\": boom"));
}
