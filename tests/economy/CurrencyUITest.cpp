/*
 * Wires the balance panel and the buy button by hand and checks that both follow the wallet. Each
 * is pointed at a currency by Init, then redraws when that currency reports a change. The tests
 * move the balance through the controller and read the resulting text, sprites and interactable
 * state without ticking a frame. Handler counts on the currency and on a shared button show
 * whether a destroyed component has left a subscription behind.
 */
#include "EconomyFixture.h"
#include "economy/CurrencyUIPanelSimple.h"
#include "economy/UICurrencyButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace Kestova;
using namespace Platform;
using EconomyTest::EconomyWorld;

namespace {

struct CurrencyUI : EconomyWorld {
    // Puts each component on its own child object and returns it, ready to be assigned to a field.
    template <class T>
    T* Child(GameObject* parent, const char* name)
    {
        return GameObject::Create(name, parent)->AddComponent<T>();
    }

    CurrencyUIPanelSimple* MakePanel(CurrencyType type)
    {
        GameObject* go = GameObject::Create("Panel");
        go->SetActive(false); // wired before it wakes, as a template does
        auto* panel = go->AddComponent<CurrencyUIPanelSimple>();
        panel->currencyType = type;
        panel->text = Child<Text>(go, "Amount");
        panel->icon = Child<Image>(go, "Icon");
        go->SetActive(true);
        return panel;
    }

    UICurrencyButton* MakeButton()
    {
        GameObject* go = GameObject::Create("Buy");
        // This object is active from the start, so the references are filled in after the
        // component is added. Init has to wait until they are all set.
        auto* buy = go->AddComponent<UICurrencyButton>();
        buy->button = go->AddComponent<Button>();
        buy->buttonImage = go->AddComponent<Image>();
        buy->buttonText = Child<Text>(go, "Price");
        buy->currencyImage = Child<Image>(go, "Icon");
        buy->textAndIconCanvasGroup = go->AddComponent<CanvasGroup>();
        buy->activeButtonSprite = {"button_green", {}};
        buy->disabledButtonSprite = {"button_grey", {}};
        return buy;
    }
};

} // namespace

TEST_F(CurrencyUI, APanelShowsItsBalanceWhileActive)
{
    CurrencyUIPanelSimple* panel = MakePanel(CurrencyType::Coins);
    EXPECT_EQ(panel->Text(), "100");
    EXPECT_EQ(panel->Icon().name, "icon_coin");
    // 100 + 1400 = 1500, shown as 1.5K with no call to Redraw: the panel heard the change itself.
    CurrencyController::Add(CurrencyType::Coins, 1400);
    EXPECT_EQ(panel->Text(), "1.5K");
    panel->useFormattedAmount = false;
    // Changing the flag alone does not touch the text; it is read at the next redraw.
    panel->Redraw();
    EXPECT_EQ(panel->Text(), "1500");

    panel->Disable();
    CurrencyController::Add(CurrencyType::Coins, 1);
    // The balance is now 1501, but a disabled panel no longer listens and keeps its old text.
    EXPECT_EQ(panel->Text(), "1500");

    // Switching currency moves the subscription.
    panel->Init(CurrencyType::Gems);
    EXPECT_EQ(panel->Icon().name, "icon_gem");
    CurrencyController::Add(CurrencyType::Coins, 1);
    // If the panel still listened to coins, this change would have redrawn it from the wrong event
    // or balance.
    EXPECT_EQ(panel->Text(), "5");
    CurrencyController::Add(CurrencyType::Gems, 2);
    EXPECT_EQ(panel->Text(), "7");

    Object::Destroy(&panel->gameObject());
    Frames(1);
    EXPECT_EQ(database->currencies[1]->OnCurrencyChanged.Count(), 0u);
}

TEST_F(CurrencyUI, AButtonSpendsOnlyWhatTheWalletHolds)
{
    UICurrencyButton* buy = MakeButton();
    int purchases = 0;
    buy->Purchased.Add([&] { ++purchases; });
    // The price of 150 is above the starting 100 coins, so the button begins in its disabled look.
    buy->Init(150, CurrencyType::Coins);
    Button& button = *buy->button.Get();
    EXPECT_EQ(buy->buttonText->text(), "150");
    EXPECT_EQ(buy->currencyImage->sprite(), "icon_coin");

    // Short: greyed, and a click changes nothing.
    EXPECT_FALSE(button.interactable());
    EXPECT_FLOAT_EQ(buy->textAndIconCanvasGroup->alpha(), 0.6f);
    EXPECT_EQ(buy->buttonImage->sprite(), "button_grey");
    // Click reports whether it was accepted, and a greyed button refuses it before any purchase
    // logic runs.
    EXPECT_FALSE(button.Click());
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), 100);
    EXPECT_EQ(purchases, 0);

    // Exactly enough: it lights up on the change and spends the whole balance.
    CurrencyController::Add(CurrencyType::Coins, 50);
    EXPECT_TRUE(button.interactable());
    EXPECT_EQ(buy->buttonImage->sprite(), "button_green");
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), 0);
    EXPECT_EQ(purchases, 1);
    // The purchase itself lowers the balance to 0, and that change greys the button again.
    EXPECT_FALSE(button.interactable());
    // One sound and one haptic in total: the refused click earlier gave no feedback.
    EXPECT_EQ(sound->PlayedCount(), 1u);
    EXPECT_EQ(haptics->PlayedCount(), 1u);

    // Colour mode, and no redraws while disabled.
    buy->disableMode = UICurrencyButton::DisableMode::Color;
    // The mode is a plain field, so the look has to be refreshed by hand after changing it.
    buy->UpdateLook();
    EXPECT_EQ(buy->buttonImage->color(), buy->disabledButtonColor);
    buy->SetEnabled(false);
    CurrencyController::Add(CurrencyType::Coins, 500);
    // 500 coins would cover the price, but a disabled component ignores the change. Enabling it
    // again brings the look up to date without a further change.
    EXPECT_FALSE(button.interactable());
    buy->SetEnabled(true);
    EXPECT_TRUE(button.interactable());
    EXPECT_EQ(buy->buttonImage->color(), buy->activeButtonColor);
}

// A page built inactive is wired and initialised before its components ever wake; destroyed
// like that, they get no OnDestroy, and must still leave nothing behind on the currency.
TEST_F(CurrencyUI, APanelOrButtonThatNeverWokeLeavesNoHandlerBehind)
{
    GameObject* page = GameObject::Create("Page");
    page->SetActive(false);
    auto* panel = Child<CurrencyUIPanelSimple>(page, "Coins");
    panel->text = Child<Text>(page, "Amount");
    panel->Init();
    // This button lives outside the page and survives it, so a click handler left behind would
    // still be there to fire.
    Button* outside = GameObject::Create("Shared Button")->AddComponent<Button>();
    auto* buy = Child<UICurrencyButton>(page, "Buy");
    buy->button = outside;
    buy->Init(10, CurrencyType::Coins);
    // Confirms that a handler exists before the page is destroyed, as the count of 0 below would
    // prove nothing otherwise.
    ASSERT_EQ(database->currencies[0]->OnCurrencyChanged.Count(), 1u);

    Object::Destroy(page);
    Frames(1);
    EXPECT_EQ(database->currencies[0]->OnCurrencyChanged.Count(), 0u);
    CurrencyController::Add(CurrencyType::Coins, 5);
    EXPECT_EQ(outside->onClick.Count(), 0u);
    outside->Click();
    // 100 + 5, with nothing taken for the price of 10: the click no longer reaches the destroyed
    // buy component.
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), 105);
}
