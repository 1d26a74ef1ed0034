/*
 * Drives one booster slot inside a popup page and checks its texts, its buttons and the reward for
 * a watched video. A fake advertising provider keeps the finish callback until the test calls it,
 * so the test decides when a video ends and whether it was watched through. The reward lands in
 * the controller, which the tests query directly, while the slot's widgets show whether it is for
 * sale or counting down.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "economy/EconomyFixture.h"
#include "game/boosters/PreRunModifierController.h"
#include "game/boosters/PreRunModifierSlot.h"
#include "platform/io/UnixClock.h"
#include "platform/services/Advertising.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/PageFixtures.h"

using namespace Kestova;
using namespace Platform;

namespace {

TEST(PreRunModifierSlotText, ShowsTheWholeSecondsStillToRun)
{
    // The text is the time rounded up to whole seconds, less one, and not below zero: 599.5
    // becomes 600 - 1 = 599, shown as 9:59, while exactly 599 gives 598, shown as 9:58. A full 600
    // therefore starts at 9:59.
    const struct {
        float remaining;
        const char* shown;
    } cases[] = {{600.0f, "9:59"}, {599.5f, "9:59"}, {599.0f, "9:58"}, {598.9999f, "9:58"}, {61.0f, "1:00"},
                 {60.5f, "1:00"}, {9.25f, "0:09"}, {0.5f, "0:00"}, {0.0f, "0:00"}, {3600.0f, "59:59"}};
    for (const auto& c : cases)
        EXPECT_EQ(PreRunModifierSlot::FormatRemaining(c.remaining), c.shown) << c.remaining;
}

// A rewarded video the test finishes by hand.
class HeldVideo : public IAdvertisingProvider {
public:
    bool loaded = true;
    // Empty until a video is shown. The slot's click stores the callback here and the reward waits
    // until the test calls it.
    std::function<void(bool)> pending;
    bool IsRewardedVideoLoaded() const override { return loaded; }
    void ShowRewardedVideo(std::string_view, bool, std::function<void(bool)> onFinished) override { pending = std::move(onFinished); }
    void ShowInterstitial(std::string_view, bool, std::function<void(bool)> onClosed) override { onClosed(false); }
};

struct PreRunModifierSlotInPopup : EconomyTest::EconomyWorld {
    double now = 1'800'000'000.0;
    std::unique_ptr<PreRunModifierController> controller;
    std::shared_ptr<HeldVideo> ads = std::make_shared<HeldVideo>();
    // Both pointers are borrowed from game objects and dangle once the popup is destroyed;
    // teardown does not touch them.
    PreRunModifierSlot* slot = nullptr;
    PagesTest::RecordingPage* page = nullptr;

    void SetUp() override
    {
        UnixClock::SetSource([this] { return now; });
        EconomyWorld::SetUp();
        auto db = std::make_shared<PreRunModifierDatabase>();
        auto data = std::make_shared<PreRunModifierData>();
        data->modifierType = UpgradeType::IncomeMultiplier;
        data->icon = {"upgrade_income", {64.0f, 64.0f}};
        db->modifiers.push_back(data);
        controller = std::make_unique<PreRunModifierController>(db);
        Advertising::SetProvider(ads);

        GameObject* root = GameObject::Create("Popup");
        page = root->AddComponent<PagesTest::RecordingPage>();
        GameObject* object = GameObject::Create("Income", root);
        slot = object->AddComponent<PreRunModifierSlot>();
        slot->modifierType = UpgradeType::IncomeMultiplier;
        slot->icon = GameObject::Create("Icon", object)->AddComponent<Image>();
        slot->costCurrencyIcon = GameObject::Create("Currency Icon", object)->AddComponent<Image>();
        slot->costText = GameObject::Create("Cost", object)->AddComponent<Text>();
        slot->timerText = GameObject::Create("Timer", object)->AddComponent<Text>();
        slot->spendGemsButton = GameObject::Create("Gems Button", object)->AddComponent<Button>();
        slot->watchAdButton = GameObject::Create("Video Button", object)->AddComponent<Button>();
        // Comes after the type and widgets are assigned, so the slot finds them in place. The page
        // state call then stands for the popup opening.
        slot->Init(*page);
        slot->OnPageStateChanged(true);
    }
    void TearDown() override
    {
        // The provider is set statically, so without this the fake would stay in place for tests
        // that follow.
        Advertising::SetProvider(nullptr);
        controller.reset();
        EconomyWorld::TearDown();
        UnixClock::ResetSource();
    }
    // Asks for both halves of the switch, so a slot showing price and timer together does not
    // pass. activeSelf reads the object's own flag, whatever its parents are.
    bool ForSale() const
    {
        return slot->spendGemsButton->gameObject().activeSelf() && !slot->timerText->gameObject().activeSelf();
    }
    static bool Active() { return PreRunModifierController::IsActive(UpgradeType::IncomeMultiplier); }
};

TEST_F(PreRunModifierSlotInPopup, ItShowsTheAssetAndThePriceInGems)
{
    EXPECT_EQ(slot->icon->sprite(), "upgrade_income");
    EXPECT_EQ(slot->costCurrencyIcon->sprite(), "icon_gem");
    EXPECT_EQ(slot->costText->text(), "10");
    EXPECT_TRUE(ForSale());
}

// Only a video watched to its end pays; one watched to its end pays even when the popup went
// away meanwhile (the scene changed): the player kept their side of the deal.
TEST_F(PreRunModifierSlotInPopup, TheVideoPaysOnlyWhenWatchedAndAlsoWhenThePopupIsGone)
{
    ads->loaded = false;
    // The button accepts the click even with no video loaded; what must not happen is a pending
    // callback or a started modifier.
    EXPECT_TRUE(slot->watchAdButton->Click());
    EXPECT_FALSE(ads->pending);
    EXPECT_FALSE(Active());

    ads->loaded = true;
    slot->watchAdButton->Click();
    ASSERT_TRUE(ads->pending);
    // The exchange empties pending before the callback runs, so the next check for a pending video
    // cannot pass on this old one.
    std::exchange(ads->pending, nullptr)(false);
    EXPECT_FALSE(Active());
    EXPECT_TRUE(ForSale());

    slot->watchAdButton->Click();
    std::exchange(ads->pending, nullptr)(true);
    EXPECT_TRUE(Active());
    EXPECT_FALSE(ForSale());
    EXPECT_EQ(slot->timerText->text(), "9:59");
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Gems), 5) << "no gems for a video";

    // Moves exactly to the end of the 600 seconds. No frame is ticked here, so the page state call
    // below is what makes the slot show its price again.
    now += 600.0;
    EXPECT_FALSE(Active());
    slot->OnPageStateChanged(true);
    ASSERT_TRUE(ForSale());
    slot->watchAdButton->Click();
    // The page sits on the root object, so the slot is destroyed with it while the video is still
    // running. The callback must therefore reach the controller without using the slot.
    Object::DestroyImmediate(&page->gameObject());
    std::exchange(ads->pending, nullptr)(true);
    EXPECT_TRUE(Active());
}

} // namespace
