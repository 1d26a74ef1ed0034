/*
 * Checks how a nested canvas relates to its root in sorting and drawing, and that a UI component
 * gets a RectTransform on an object created without one.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace Platform;

TEST(CanvasTest, NestingSortingAndDrawing)
{
    UITest::Scene ui(800, 600);
    ui.canvas->SetSortingOrder(3);
    auto* page = ui.Add("Page");
    page->Stretch();
    auto* pageCanvas = page->gameObject().AddComponent<Canvas>();
    auto* icon = ui.Add("Icon", page)->gameObject().AddComponent<Image>();

    EXPECT_TRUE(ui.canvas->isRootCanvas());
    EXPECT_FALSE(pageCanvas->isRootCanvas());
    EXPECT_EQ(&pageCanvas->rootCanvas(), ui.canvas);
    EXPECT_EQ(icon->canvas(), pageCanvas);
    EXPECT_EQ(pageCanvas->renderSortingOrder(), 3);
    // The value is stored but has no effect until the override is switched on; until then the
    // root's 3 is reported.
    pageCanvas->SetSortingOrder(10);
    EXPECT_EQ(pageCanvas->renderSortingOrder(), 3); // only counts when overriding
    pageCanvas->SetOverrideSorting(true);
    EXPECT_EQ(pageCanvas->renderSortingOrder(), 10);

    EXPECT_TRUE(icon->IsDrawn());
    pageCanvas->SetEnabled(false);
    EXPECT_FALSE(icon->IsDrawn());
    pageCanvas->SetEnabled(true);
    ui.canvas->SetEnabled(false); // a disabled root hides the nested canvas too
    EXPECT_FALSE(icon->IsDrawn());
}

TEST(CanvasTest, UIComponentsBringTheirRectTransform)
{
    UITest::Scene ui;
    auto* go = GameObject::Create("Plain", &ui.root->transform());
    auto* image = go->AddComponent<Image>();
    // An assertion that stops the test, because the pointer comparison below would mean little
    // without the component. The count then proves that no second one was added.
    ASSERT_NE(go->GetComponent<RectTransform>(), nullptr);
    EXPECT_EQ(&image->rectTransform(), go->GetComponent<RectTransform>());
    EXPECT_EQ(go->GetComponents<RectTransform>().size(), 1u);
}
