/*
 * Checks the text dump of a UI tree and the test for whether an object can be seen. The fixture
 * builds one small screen in its constructor, and both tests start from that state. Sizes in the
 * dump are canvas units, after the scaler has halved the 1080 x 1920 screen to 540 x 960. Alpha
 * and visibility combine an object's own settings with those of the canvas and group above it.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIDebug.h"

using namespace Platform;

namespace {

// The shape of the loading screen: background, progress bar, message, hidden retry button.
class UIDebugTest : public ::testing::Test {
protected:
    UIDebugTest()
    {
        auto* scaler = ui.root->gameObject().AddComponent<CanvasScaler>();
        scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({540, 960});
        group = ui.root->gameObject().AddComponent<CanvasGroup>();
        group->SetAlpha(0.5f);

        auto* background = ui.Add("Background");
        background->Stretch();
        background->gameObject().AddComponent<Image>()->SetSprite("loading_bg", 1024, 2048);

        auto* bar = ui.Add("Bar");
        bar->SetAnchors({0.1f, 0}, {0.9f, 0});
        bar->SetSizeDelta({0, 0});
        // This sets the vertical axis alone; the anchors at 0.1 and 0.9 still give x = 54 and a
        // width of 0.8 * 540 = 432.
        bar->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Bottom, 50, 20);
        auto* fill = bar->gameObject().AddComponent<Image>();
        fill->SetSprite("bar");
        fill->SetType(Image::Type::Filled);
        fill->SetFillMethod(Image::FillMethod::Horizontal);
        fill->SetFillAmount(0.25f);

        message = ui.Add("Message");
        auto* text = message->gameObject().AddComponent<Text>();
        text->SetText("Loading..");
        text->SetFontSize(36);

        retry = ui.Add("Retry");
        retry->gameObject().AddComponent<Image>();
        retry->gameObject().AddComponent<Button>();
        retry->gameObject().SetActive(false);
    }

    // Built before the constructor body runs, which already adds objects to it.
    UITest::Scene ui{1080, 1920};
    CanvasGroup* group;
    RectTransform* message;
    RectTransform* retry;
};

} // namespace

TEST_F(UIDebugTest, DescribeListsTheLayoutInCanvasUnits)
{
    // Children are indented by two spaces in the order they were added, and an inactive one is cut
    // down to its name and state. The message sits centred at 100 x 100: (540 - 100) / 2 = 220 and
    // (960 - 100) / 2 = 430.
    EXPECT_EQ(UIDebug::Describe(ui.root->gameObject()),
              "Canvas [0 0 540 960] Canvas(order 0, scale 2) Group(alpha 0.5)\n"
              "  Background [0 0 540 960] Image(\"loading_bg\") alpha 0.5\n"
              "  Bar [54 50 432 20] Image(\"bar\", Filled Horizontal 0.25) alpha 0.5\n"
              "  Message [220 430 100 100] Text(\"Loading..\", 36) alpha 0.5\n"
              "  Retry (inactive)\n");

    retry->gameObject().SetActive(true);
    ui.canvas->SetEnabled(false);
    // A disabled canvas turns the alpha note into "hidden", and the object the dump starts from is
    // not indented.
    EXPECT_EQ(UIDebug::Describe(retry->gameObject()), "Retry [220 430 100 100] Image(no sprite) hidden Button\n");
}

TEST_F(UIDebugTest, VisibilityCombinesActivityCanvasesAndAlpha)
{
    EXPECT_TRUE(UIDebug::IsVisible(message->gameObject()));
    EXPECT_FALSE(UIDebug::IsVisible(retry->gameObject()));

    group->SetAlpha(0.0f); // faded out: present but invisible
    EXPECT_FALSE(UIDebug::IsVisible(message->gameObject()));
    // Each cause is undone before the next is tried, so that every check rests on a single one.
    group->SetAlpha(1.0f);
    message->gameObject().GetComponent<Text>()->SetAlpha(0.0f);
    EXPECT_FALSE(UIDebug::IsVisible(message->gameObject()));
    message->gameObject().GetComponent<Text>()->SetAlpha(1.0f);
    ui.canvas->SetEnabled(false);
    EXPECT_FALSE(UIDebug::IsVisible(message->gameObject()));
}
