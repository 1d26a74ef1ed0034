/*
 * Checks buying in the shop slots: which price a slot shows, what a click takes from the wallet,
 * what is reported through OnPurchased, and how the slot and its visual target move afterwards.
 * Prices come from the fixture's lines, where going from level n to n + 1 costs 100 * (n + 1)
 * coins. A slot that has just sold a stage and finds the next one too dear offers it for gems.
 * That gem price is shared by all slots, so a purchase in one changes the text in another.
 */
#include <string>
#include <vector>

#include "StartScreenFixture.h"

using namespace Kestova;
using namespace Platform;
using namespace StartScreenTest;

namespace {

struct Shop : StartScreenWorld {
    std::vector<UpgradePurchase> purchases;
    Event<const UpgradePurchase&>::Token token = 0;

    void SetUp() override
    {
        StartScreenWorld::SetUp();
        // The event is static and the handler captures this fixture, so the token is kept for
        // TearDown to remove it; a handler left behind would write into a destroyed object.
        token = UpgradeSlot::OnPurchased().Add([this](const UpgradePurchase& p) { purchases.push_back(p); });
    }
    void TearDown() override
    {
        UpgradeSlot::OnPurchased().Remove(token);
        StartScreenWorld::TearDown();
    }
    SlotParts& PowerSlot() { return slots[0]; }
    SlotParts& IncomeSlot() { return slots[1]; }
};

} // namespace

TEST_F(Shop, GemOfferAfterAPurchaseWhenCoinsAreShortAndItsPriceRisesForEverySlot)
{
    CurrencyController::Set(CurrencyType::Coins, 200);
    Start();
    EXPECT_EQ(PowerSlot().cost->text(), "100");
    EXPECT_EQ(PowerSlot().costIcon->sprite(), "icon_coin");

    ASSERT_TRUE(PowerSlot().buy->Click());
    // 200 - 100 leaves 100, and the next stage costs 200, so the gem offer starts. The income slot
    // also sees 100 coins, which still pays its first stage.
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(power->UpgradeLevel(), 1);
    EXPECT_TRUE(PowerSlot().slot->IsGemOfferActive());
    // 200 coins are out of reach: one gem instead; the untouched slot keeps its coin price.
    EXPECT_EQ(PowerSlot().cost->text(), "1");
    EXPECT_EQ(PowerSlot().costIcon->sprite(), "icon_gem");
    EXPECT_TRUE(PowerSlot().buy->interactable());
    EXPECT_EQ(IncomeSlot().cost->text(), "100");

    ASSERT_TRUE(IncomeSlot().buy->Click());
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(IncomeSlot().cost->text(), "1");

    // This click pays with gems: 5 - 1 leaves 4, the coins stay at 0, and the shared gem price
    // goes from 1 to 2 in both slots.
    ASSERT_TRUE(PowerSlot().buy->Click());
    EXPECT_EQ(Gems(), 4);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(power->UpgradeLevel(), 2);
    EXPECT_EQ(PowerSlot().cost->text(), "2");
    EXPECT_EQ(IncomeSlot().cost->text(), "2");

    // Purchases are reported in click order: power for coins, income for coins, power for a gem.
    ASSERT_EQ(purchases.size(), 3u);
    EXPECT_EQ(purchases[0].upgradeId, "power");
    EXPECT_EQ(purchases[0].currency, CurrencyType::Coins);
    EXPECT_EQ(purchases[0].price, 100);
    EXPECT_FALSE(purchases[0].gemOffer);
    EXPECT_EQ(purchases[2].newLevel, 2);
    EXPECT_EQ(purchases[2].currency, CurrencyType::Gems);
    EXPECT_EQ(purchases[2].price, 1);
    EXPECT_TRUE(purchases[2].gemOffer);
    EXPECT_EQ(Played("upgrade_complete"), 3);

    // Affordable again: the regular price shows even with the offer on.
    CurrencyController::Set(CurrencyType::Coins, 1000);
    // Power is at level 2 and asks 300, income is at level 1 and asks 200. Coins take precedence
    // over an active gem offer whenever they suffice.
    EXPECT_EQ(PowerSlot().cost->text(), "300");
    EXPECT_EQ(IncomeSlot().cost->text(), "200");
    EXPECT_EQ(PowerSlot().costIcon->sprite(), "icon_coin");

    CurrencyController::Set(CurrencyType::Coins, 0);
    // Resetting ends the offers and returns the gem price to its start of 1. With no coins the
    // slot falls back to a coin price it cannot collect, so its button is disabled.
    screen->ResetUpgradeGemOffers();
    EXPECT_EQ(Upgrades::UpgradeGemPriceController::CurrentCost(), 1);
    EXPECT_FALSE(PowerSlot().slot->IsGemOfferActive());
    EXPECT_EQ(PowerSlot().cost->text(), "300");
    EXPECT_FALSE(PowerSlot().buy->interactable());
}

TEST_F(Shop, APurchaseThatCannotBePaidOnlyPlaysTheSound)
{
    CurrencyController::Set(CurrencyType::Coins, 100);
    Start();
    ASSERT_TRUE(PowerSlot().buy->Click()); // gem offer on, 200 coins short
    CurrencyController::Set(CurrencyType::Gems, 0);
    PowerSlot().buy->SetInteractable(true); // a press that slips through
    // Click returns true because the button accepted the press; the slot has to check the balance
    // again itself. Level, wallet and purchase list must stay as they were after the first click.
    ASSERT_TRUE(PowerSlot().buy->Click());
    EXPECT_EQ(power->UpgradeLevel(), 1);
    EXPECT_EQ(Played("button_sound"), 2);
    EXPECT_EQ(purchases.size(), 1u);
    EXPECT_EQ(Gems(), 0);
}

TEST_F(Shop, MaxedOutShowsMaxAndDisablesTheButton)
{
    SlotParts withMax = AddSlot("Launch Power Max", UpgradeType::LauncherPower, 0, true);
    // Level 4 is the last of five stages, as levels count from 0. The badge shows level + 1, hence
    // 5 below. It is set before Start so that the first draw already sees it.
    power->SetUpgradeLevel(4);
    Start();
    EXPECT_EQ(PowerSlot().cost->text(), "MAX");
    EXPECT_FALSE(PowerSlot().buy->interactable());
    EXPECT_FALSE(PowerSlot().costIcon->gameObject().activeSelf());
    EXPECT_EQ(PowerSlot().level->text(), "5");

    EXPECT_TRUE(withMax.slot->maxText->gameObject().activeSelf());
    EXPECT_FALSE(withMax.cost->gameObject().activeSelf());
    EXPECT_FALSE(withMax.buy->interactable());
}

TEST_F(Shop, StagePipsWrapWhenThereAreMoreStagesThanPips)
{
    SlotParts pipped = AddSlot("Pipped", UpgradeType::LauncherPower, 4);
    Start();
    struct Case { int stages, level, visible, filled; };
    // A line of n stages has n - 1 purchases, and that many pips are visible, up to the four that
    // exist. Filled pips start again after each full row: level 5 gives (5 - 1) % 4 + 1 = 1, and
    // level 8 gives 7 % 4 + 1 = 4, a full row instead of an empty one. Three stages leave only two
    // pips visible.
    for (const Case c : {Case{9, 5, 4, 1}, Case{9, 8, 4, 4}, Case{5, 3, 4, 3}, Case{3, 1, 2, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.stages << " stages, level " << c.level);
        // The stages are copied into the registered line, as the slot keeps using that object.
        // They go in before the level, because level 8 exists only in the nine-stage table.
        power->upgrades = Line<Upgrades::LauncherPowerUpgrade>(UpgradeType::LauncherPower, "power", c.stages)->upgrades;
        power->SetUpgradeLevel(c.level);
        // The data was changed behind the slot's back, so it has to be told to draw again.
        pipped.slot->Redraw();
        // Hidden pips are checked for their colour as well: beyond the filled count they must be
        // inactive.
        for (int i = 0; i < 4; ++i) {
            Image* pip = pipped.pips[static_cast<std::size_t>(i)];
            EXPECT_EQ(pip->gameObject().activeSelf(), i < c.visible) << "pip " << i;
            EXPECT_EQ(pip->color(), i < c.filled ? pipped.slot->stageActiveColor : pipped.slot->stageInactiveColor)
                << "pip " << i;
        }
    }
}

TEST_F(Shop, IncomeStagePlaysNoVisualsAndALauncherStageWithoutALookBouncesOnly)
{
    FakeVisualTarget* target = FakeVisualTarget::Create(engine.get());
    PowerSlot().slot->visualTarget = target;
    IncomeSlot().slot->visualTarget = target;
    // Enough for the whole test: 100 for income, then 100, 200 and 300 for three power stages, 700
    // in all.
    CurrencyController::Set(CurrencyType::Coins, 1000);
    Start();

    ASSERT_TRUE(IncomeSlot().buy->Click());
    EXPECT_FALSE(UpgradeVisualSequence::IsSequenceRunning());
    // Three frames would be enough for a bounce to show, so a body still at 2 means that none was
    // started.
    Seconds(0.06);
    EXPECT_FLOAT_EQ(target->body->localScale().x, 2.0f);

    ASSERT_TRUE(PowerSlot().buy->Click());
    EXPECT_FALSE(UpgradeVisualSequence::IsSequenceRunning());
    EXPECT_TRUE(ScreenShown());
    EXPECT_EQ(PowerSlot().level->text(), "2") << "redrawn at once";
    Seconds(0.08);
    // Four frames in, the bounce is at its peak, measured against the rest scale of 2.
    EXPECT_NEAR(target->body->localScale().x, 2.0f * UpgradeVisualSequence::MinorBounceScaleMultiplier, 0.02f);
    Seconds(0.6);
    EXPECT_NEAR(target->body->localScale().x, 2.0f, 1e-4f);
    EXPECT_TRUE(target->visuals.empty());

    // A second bounce cut short puts the body back to rest first, so bounces never stack up.
    ASSERT_TRUE(PowerSlot().buy->Click());
    Seconds(0.04);
    ASSERT_TRUE(PowerSlot().buy->Click());
    Seconds(0.08);
    // If the second bounce took the half-grown body as its rest scale, the peak would exceed this
    // bound and the body would settle above 2.
    EXPECT_LE(target->body->localScale().x, 2.0f * UpgradeVisualSequence::MinorBounceScaleMultiplier + 0.02f);
    Seconds(0.6);
    EXPECT_NEAR(target->body->localScale().x, 2.0f, 1e-4f);
}

TEST_F(Shop, PurchasePunchesThePanelAndTheBadgeBackToRest)
{
    CurrencyController::Set(CurrencyType::Coins, 1000);
    Start();
    ASSERT_TRUE(PowerSlot().buy->Click());
    Seconds(0.08);
    // After 0.08 s both punches are at their peak. The level text sits directly under the slot
    // here, so it is scaled itself.
    EXPECT_NEAR(PowerSlot().slot->transform().localScale().x, UpgradeSlot::PanelPunchScale, 0.01f);
    EXPECT_NEAR(PowerSlot().level->transform().localScale().x, UpgradeSlot::BadgePunchScale, 0.02f);
    ASSERT_TRUE(PowerSlot().buy->Click()); // a new punch restarts from 1
    Seconds(0.5);
    EXPECT_NEAR(PowerSlot().slot->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(PowerSlot().level->transform().localScale().x, 1.0f, 1e-4f);
}

TEST_F(Shop, ALevelNumberOnABadgePunchesTheBadge)
{
    CurrencyController::Set(CurrencyType::Coins, 1000);
    Platform::RectTransform* badge = Platform::RectTransform::Create("Level Badge", &PowerSlot().slot->gameObject().transform());
    // With a parent between the label and the slot, the punch goes to that parent. The move
    // happens before Start, so the slot finds the final hierarchy.
    PowerSlot().level->transform().SetParent(&badge->gameObject().transform(), false);
    Start();
    ASSERT_TRUE(PowerSlot().buy->Click());
    Seconds(0.08);
    EXPECT_NEAR(badge->gameObject().transform().localScale().x, UpgradeSlot::BadgePunchScale, 0.02f);
    // The label grows only through its parent; punching both would multiply the two scales.
    EXPECT_FLOAT_EQ(PowerSlot().level->transform().localScale().x, 1.0f);
    Seconds(0.5);
    EXPECT_NEAR(badge->gameObject().transform().localScale().x, 1.0f, 1e-4f);
}

TEST_F(Shop, UnregisteredUpgradeTypeLogsAndSkipsRedraws)
{
    SlotParts lost = AddSlot("Car", UpgradeType::VehicleEfficiency);
    Start();
    EXPECT_EQ(lost.slot->Upgrade(), nullptr);
    // A balance change and an offer reset both lead to redraws, which must cope with the missing
    // upgrade.
    CurrencyController::Add(CurrencyType::Coins, 5);
    screen->ResetUpgradeGemOffers();
    EXPECT_EQ(lost.cost->text(), "");
    // Exactly one error: the failed lookup is logged once and later redraws do not repeat it.
    EXPECT_EQ(facade.Count(LogLevel::Error, "[Perks]: Upgrade with type VehicleEfficiency isn't registered!"), 1);
}
