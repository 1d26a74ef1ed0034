/*
 * Exercises the static wallet calls against a small database in which coins start at 100 and gems
 * at 5, together with the save file behind them. The fixture owns the controller, and resetting it
 * makes the static calls report that nothing is initialised. Tests that need another database
 * therefore reset it first and then build their own. Balance changes go through the controller to
 * the currency, which writes the new amount before it tells its handlers. The last tests cover the
 * number format and the price type built on these calls.
 */
#include <vector>

#include "EconomyFixture.h"
#include "economy/CurrencyAmount.h"
#include "economy/CurrencyHelper.h"
#include "economy/CurrencyInitModule.h"
#include "platform/core/Routine.h"

using namespace Kestova;
using namespace Platform;
using EconomyTest::EconomyWorld;

using Wallet = EconomyWorld;

TEST_F(Wallet, BalancesStartFromTheDefaultsAndSurviveARestart)
{
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), 100);
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Gems), 5);
    CurrencyController::Add(CurrencyType::Coins, 250);
    CurrencyController::Substract(CurrencyType::Gems, 5);
    Restart();
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), 350);
    // A stored 0 is a balance, not "never stored".
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Gems), 0);
    // Each record is JSON stored as a string inside the outer JSON, which is why its inner quotes
    // appear escaped in the file.
    EXPECT_NE(dir.Read("save.save").find(R"({"key":"currency:1","json":"{\"amount\":0}"})"), std::string::npos)
        << dir.Read("save.save");
}

TEST_F(Wallet, ChangesReportTheirDifferenceAfterTheBalanceIsWritten)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> seen; // (balance inside the handler, difference)
    Currency* coins = CurrencyController::GetCurrency(CurrencyType::Coins);
    coins->OnCurrencyChanged.Add([&](Currency& c, std::int32_t d) { seen.emplace_back(c.Amount(), d); });

    CurrencyController::Add(CurrencyType::Coins, 20);
    CurrencyController::Set(CurrencyType::Coins, 7);
    CurrencyController::Substract(CurrencyType::Coins, 10); // nothing clamps
    // From 100, adding 20 reports (120, 20). Set reports a difference of 0 even though the balance
    // moved from 120 to 7, so a handler that needs the new value must read the balance. Taking 10
    // from 7 leaves -3.
    const std::vector<std::pair<std::int32_t, std::int32_t>> expected{{120, 20}, {7, 0}, {-3, -10}};
    EXPECT_EQ(seen, expected);
    // A balance of -3 does not cover even a price of 0.
    EXPECT_FALSE(CurrencyController::HasAmount(CurrencyType::Coins, 0));
}

TEST_F(Wallet, WithoutAControllerEveryCallSaysSoAndChangesNothing)
{
    wallet.reset();
    const std::string message =
        "[CurrencyController]: Not initialized. Add CurrencyInitModule to the ProjectInitSettings modules list.";
    EXPECT_FALSE(CurrencyController::IsInitialized());
    EXPECT_EQ(engineLog.Count(LogType::Error), 0); // IsInitialized never logs
    EXPECT_EQ(CurrencyController::Currencies(), nullptr);
    EXPECT_EQ(CurrencyController::GetCurrency(CurrencyType::Coins), nullptr);
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), 0);
    EXPECT_FALSE(CurrencyController::HasAmount(CurrencyType::Coins, 0));
    CurrencyController::Add(CurrencyType::Coins, 5);
    CurrencyController::Set(CurrencyType::Coins, 5);
    CurrencyController::Substract(CurrencyType::Coins, 5);
    // Seven calls above need the controller, from Currencies to Substract, and each logs the
    // message exactly once.
    EXPECT_EQ(engineLog.Count(LogType::Error, message), 7);
    // The fixture still holds the database, so the untouched balance can be read from the record
    // directly.
    EXPECT_EQ(database->currencies[0]->Amount(), 100);
}

TEST_F(Wallet, ASecondControllerOnlyWarnsAndTheFirstStaysInForce)
{
    CurrencyController second(EconomyTest::CoinsAndGems());
    EXPECT_TRUE(engineLog.Contains(LogType::Warning, "[CurrencyController]: Already initialized."));
    // The newcomer never takes over, so static lookups still answer from the fixture's database.
    EXPECT_FALSE(second.IsLive());
    EXPECT_EQ(CurrencyController::GetCurrency(CurrencyType::Coins), database->currencies[0].get());
}

TEST_F(Wallet, ADuplicateTypeIsReportedAndTheFirstRecordServes)
{
    // The running controller must go first, or the new one would only warn and its database would
    // not be used.
    wallet.reset();
    auto db = EconomyTest::CoinsAndGems();
    // The default of 999 differs from the first record's 5, so a balance taken from the wrong
    // record would show.
    db->currencies.push_back(EconomyTest::MakeCurrency(CurrencyType::Gems, 999, "icon_gem_2"));
    wallet = std::make_unique<CurrencyController>(db);
    EXPECT_TRUE(engineLog.Contains(LogType::Error, "[CurrencyController]: Currency with type Gems added to database twice!"));
    EXPECT_EQ(CurrencyController::GetCurrency(CurrencyType::Gems), db->currencies[1].get());
    // Both records read the one saved balance; the first default came first.
    EXPECT_EQ(db->currencies[2]->Amount(), 5);
    EXPECT_EQ(db->currencies[1]->GetSave(), db->currencies[2]->GetSave());
}

TEST_F(Wallet, AMissingCurrencyOrADamagedRecordLosesNothing)
{
    // A database without gems: lookups of gems say what is missing and change nothing.
    wallet.reset();
    auto coinsOnly = std::make_shared<CurrencyDatabase>();
    coinsOnly->currencies.push_back(EconomyTest::MakeCurrency(CurrencyType::Coins, 100, "icon_coin"));
    wallet = std::make_unique<CurrencyController>(coinsOnly);
    CurrencyController::Add(CurrencyType::Gems, 3);
    EXPECT_TRUE(engineLog.Contains(LogType::Error, "[CurrencyController]: Currency with type Gems isn't in the database."));
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Gems), 0);

    // A coins record that is not a balance: coins start over, the stored text is kept aside.
    Shutdown();
    // Written between shutdown and boot, so the next start reads exactly this text. The amount is
    // a string where a number is expected.
    dir.Write("save.save",
              R"({"containers":[{"key":"currency:0","json":"{\"amount\":\"lots\"}"}],"lastSavedUnix":1,"saveCount":1})");
    Boot();
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), 100);
    // Changing the balance after the damaged read shows that the new record is saved normally and
    // that saving it does not erase the copy kept aside.
    CurrencyController::Add(CurrencyType::Coins, 1);
    Restart();
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), 101);
    // The original text survives unchanged under the old key with "#unreadable" added.
    EXPECT_NE(dir.Read("save.save").find(R"("key":"currency:0#unreadable","json":"{\"amount\":\"lots\"}")"),
              std::string::npos);
}

namespace {
struct Listener {
    int calls = 0;
    void OnChanged(Currency&, std::int32_t) { ++calls; }
};
} // namespace

TEST_F(Wallet, AGlobalCallbackIsRemovedByItsOwnerAndMethod)
{
    Listener a, b;
    // Both listeners register the same method, so only the owner tells the two subscriptions apart
    // when one is removed.
    CurrencyController::SubscribeGlobalCallback(&a, &Listener::OnChanged);
    CurrencyController::SubscribeGlobalCallback(&b, &Listener::OnChanged);
    CurrencyController::Add(CurrencyType::Coins, 1);
    CurrencyController::Add(CurrencyType::Gems, 1);
    CurrencyController::UnsubscribeGlobalCallback(&a, &Listener::OnChanged);
    CurrencyController::Add(CurrencyType::Gems, 1);
    // Listener a saw the coins change and the first gems change; b also saw the gems change made
    // after a had left.
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(b.calls, 3);

    // Unload drops every handler; the balances stay.
    wallet->Unload();
    EXPECT_EQ(database->currencies[1]->OnCurrencyChanged.Count(), 0u);
    // 5 at the start plus the two single gems added above.
    EXPECT_EQ(database->currencies[1]->Amount(), 7);
}

TEST_F(Wallet, TheModuleBuildsTheControllerOnItsFirstStep)
{
    // Without this the fixture's controller would already be in force, and the module could not be
    // shown to build its own.
    wallet.reset();
    CurrencyInitModule module;
    module.currenciesDatabase = database;
    EXPECT_EQ(module.ModuleName(), "Currencies");
    owner->AddComponent<Behaviour>()->StartRoutine(module.InitAsync(*owner));
    // One frame is enough: the routine builds the controller in its first step, so later modules
    // need not wait longer for it.
    Frames(1);
    EXPECT_TRUE(CurrencyController::IsInitialized());
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), 100);
    module.Unload();
    EXPECT_FALSE(CurrencyController::IsInitialized());
}

TEST(CurrencyHelper, ShortNumbers)
{
    // Values from 1000 up keep at most three significant digits, without trailing zeros: 12345
    // gives 12.3K and 1050000 gives 1.05M. Rounding may reach the next digit, as 9999 becomes 10K,
    // but 999999 stays at 999K instead of turning into 1000K. Negative numbers are printed in
    // full.
    const std::vector<std::pair<std::int32_t, const char*>> cases{
        {0, "0"},          {999, "999"},        {1000, "1K"},       {1500, "1.5K"},      {9999, "10K"},
        {10000, "10K"},    {12345, "12.3K"},    {99999, "100K"},    {100000, "100K"},    {123456, "123K"},
        {999999, "999K"},  {1000000, "1M"},     {1050000, "1.05M"}, {2000000000, "2B"},  {-5000, "-5000"},
        {-1, "-1"},        {-2000000001, "-2000000001"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(CurrencyHelper::Format(value), text) << value;
}

TEST_F(Wallet, AmountsCarryTheirCurrency)
{
    CurrencyAmount gems(CurrencyType::Gems, 3);
    EXPECT_EQ(gems.GetTextWithIcon(), "<sprite name=Gems>3");
    EXPECT_EQ(CurrencyAmount(CurrencyType::Coins, 1500).FormattedPrice(), "1.5K");
    EXPECT_TRUE(gems.EnoughMoneyOnBalance());
    gems.SubstractFromBalance();
    gems.AddToBalance();
    gems.AddToBalance();
    // 5 - 3 + 3 + 3 = 8.
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Gems), 8);
    EXPECT_EQ(gems.GetCurrency(), database->currencies[1].get());
}
