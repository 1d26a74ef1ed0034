/*
 * Checks the upgrade lines: how a stored level picks a stage, how the stage's bonus becomes a
 * multiplier, and what the gem price does over repeated purchases. A line is built in memory, and
 * LoadUpgrades then binds it to its save record by id and registers it by type. The registry and
 * the purchase counter are static, so the fixture resets both after each test. Restart tests must
 * mark the save as required first, or the shutdown has nothing to write.
 */
#include <memory>
#include <vector>

#include "EconomyFixture.h"
#include "economy/upgrades/CarUpgrade.h"
#include "economy/upgrades/IncomeMultiplierUpgrade.h"
#include "economy/upgrades/LauncherPowerUpgrade.h"
#include "economy/upgrades/UpgradeGemPriceController.h"
#include "economy/upgrades/UpgradesController.h"
#include "economy/upgrades/VehicleEfficiencyUpgrade.h"
#include "startup/LogManager.h"

using namespace Kestova;
using namespace Kestova::Upgrades;
using namespace Platform;

namespace {

// Builds a line with one stage per bonus. The first stage is free and stage i costs firstPrice *
// i, so {0, 10, 25} gives prices 0, 100 and 200 and sprites stage_0 to stage_2. An empty list
// gives a line without stages.
template <class U>
std::shared_ptr<U> Line(UpgradeType type, const char* id, std::vector<float> bonuses, int firstPrice = 100)
{
    auto upgrade = std::make_shared<U>();
    upgrade->upgradeType = type;
    upgrade->upgradeId = id;
    for (std::size_t i = 0; i < bonuses.size(); ++i) {
        // Takes the stage type from the line's own vector, so the helper works for a class with
        // its own kind of stage.
        typename decltype(upgrade->upgrades)::value_type stage;
        stage.bonusPercent = bonuses[i];
        stage.price = i == 0 ? 0 : firstPrice * static_cast<int>(i);
        stage.previewSprite = {"stage_" + std::to_string(i), {}};
        upgrade->upgrades.push_back(stage);
    }
    return upgrade;
}

struct Upgrading : EconomyTest::EconomyWorld {
    LogManager::Capture facade;
    std::shared_ptr<LauncherPowerUpgrade> power = Line<LauncherPowerUpgrade>(UpgradeType::LauncherPower, "power", {0, 10, 25});
    std::shared_ptr<VehicleEfficiencyUpgrade> efficiency =
        Line<VehicleEfficiencyUpgrade>(UpgradeType::VehicleEfficiency, "efficiency", {0, 20});
    std::shared_ptr<IncomeMultiplierUpgrade> income =
        Line<IncomeMultiplierUpgrade>(UpgradeType::IncomeMultiplier, "income", {0, 50, 33.333f});

    // Needs a booted save controller, because loading binds each line to its record.
    void Load() { UpgradesController::LoadUpgrades({power, efficiency, income}); }
    void TearDown() override
    {
        // The static state is cleared while the engine and the save controller still exist, and
        // before the next test can see it.
        UpgradesController::Clear();
        UpgradeGemPriceController::ResetPurchases();
        EconomyWorld::TearDown();
    }
};

} // namespace

TEST_F(Upgrading, StagesAreStoredPerIdAndDriveTheMultipliers)
{
    Load();
    // Level 0 carries a bonus of 0 percent, so the multiplier is neutral. One step up, 10 percent
    // gives 1.1.
    EXPECT_FLOAT_EQ(UpgradesController::GetUpgrade<LauncherPowerUpgrade>(UpgradeType::LauncherPower)->PowerMultiplier(), 1.0f);
    power->UpgradeStage();
    efficiency->UpgradeStage();
    income->UpgradeStage();
    EXPECT_FLOAT_EQ(power->PowerMultiplier(), 1.1f);
    EXPECT_EQ(power->GetUpgradeCost(power->UpgradeLevel() + 1), 200);
    EXPECT_EQ(power->NextStage(), power->GetStage(2));
    SaveController::MarkAsSaveIsRequired(); // as the shop does after a purchase

    Restart();
    // Fresh assets, as a new process would load them.
    power = Line<LauncherPowerUpgrade>(UpgradeType::LauncherPower, "power", {0, 10, 25});
    efficiency = Line<VehicleEfficiencyUpgrade>(UpgradeType::VehicleEfficiency, "efficiency", {0, 20});
    income = Line<IncomeMultiplierUpgrade>(UpgradeType::IncomeMultiplier, "income", {0, 50, 33.333f});
    // A new line knows nothing of the file until Load binds it. Only then does the stored level 1
    // appear.
    EXPECT_EQ(power->UpgradeLevel(), 0);
    Load();
    EXPECT_EQ(power->UpgradeLevel(), 1);
    EXPECT_FLOAT_EQ(UpgradesController::GetUpgrade<LauncherPowerUpgrade>(UpgradeType::LauncherPower)->PowerMultiplier(), 1.1f);
    EXPECT_FLOAT_EQ(UpgradesController::GetUpgrade<VehicleEfficiencyUpgrade>(UpgradeType::VehicleEfficiency)->EfficiencyMultiplier(), 1.2f);
    // Efficiency has two stages, so level 1 is already its last.
    EXPECT_TRUE(efficiency->IsMaxedOut());
    EXPECT_EQ(efficiency->NextStage(), nullptr);
    EXPECT_FLOAT_EQ(UpgradesController::GetUpgrade<IncomeMultiplierUpgrade>(UpgradeType::IncomeMultiplier)->IncomeBonusMultiplier(), 1.5f);
    EXPECT_NE(dir.Read("save.save").find(R"({"key":"upgrades:power","json":"{\"upgradeLevel\":1}"})"), std::string::npos);
}

TEST_F(Upgrading, StepsEventsAndTheEndOfTheLine)
{
    int upgraded = 0;
    power->OnUpgraded.Add([&] { ++upgraded; });
    power->UpgradeStage();
    power->UpgradeStage();
    power->UpgradeStage(); // already the last stage
    EXPECT_EQ(power->UpgradeLevel(), 2);
    EXPECT_EQ(upgraded, 2);
    // Levels outside 0 to 2 have no price. -1 says so, since 0 is a real price, that of the first
    // stage.
    EXPECT_EQ(power->GetUpgradeCost(3), -1);
    EXPECT_EQ(power->GetUpgradeCost(-1), -1);
    EXPECT_EQ(power->GetPreviewImage(2).name, "stage_2");
    EXPECT_TRUE(power->GetPreviewImage(3).empty());
    power->ResetUpgrade();
    EXPECT_EQ(power->UpgradeLevel(), 0);
    power->TestMaxUpgrade();
    EXPECT_EQ(power->UpgradeLevel(), 2);
    // Two real steps, one reset and one jump to the last stage, each announced once. The third
    // UpgradeStage changed nothing and stayed silent.
    EXPECT_EQ(upgraded, 4);

    auto single = Line<LauncherPowerUpgrade>(UpgradeType::LauncherPower, "single", {5});
    EXPECT_TRUE(single->IsMaxedOut());
    EXPECT_EQ(single->NextStage(), nullptr);
}

TEST(IncomeMultiplierUpgrade, ValueText)
{
    // The text is 1 + bonus / 100, rounded to two decimals with trailing zeros dropped: 33.333
    // gives x1.33, 7.5 gives 1.075 and so x1.08, and 100 gives x2.
    for (const auto& [bonus, text] : std::vector<std::pair<float, const char*>>{
             {0.0f, "x1"}, {50.0f, "x1.5"}, {33.333f, "x1.33"}, {100.0f, "x2"}, {7.5f, "x1.08"}}) {
        auto income = Line<IncomeMultiplierUpgrade>(UpgradeType::IncomeMultiplier, "income", {bonus});
        EXPECT_EQ(income->GetValueText(), text) << bonus;
    }
    // A line that supplies no text of its own shows an empty one.
    EXPECT_EQ(LauncherPowerUpgrade().GetValueText(), "");
}

TEST_F(Upgrading, TheRegistryKeepsTheFirstOfATypeAndAsksByClass)
{
    auto car = std::make_shared<CarUpgrade>();
    car->upgradeType = UpgradeType::VehicleEfficiency;
    car->upgradeId = "car";
    car->upgrades.resize(3);
    auto second = Line<LauncherPowerUpgrade>(UpgradeType::LauncherPower, "power_b", {0, 50});
    // The order matters: power and second share a type, and the first of them keeps the slot.
    UpgradesController::LoadUpgrades({power, car, second});

    EXPECT_EQ(UpgradesController::GetUpgrade<LauncherPowerUpgrade>(UpgradeType::LauncherPower), power.get());
    EXPECT_TRUE(second->IsSaveBound()); // bound, though not registered
    // A car line in the efficiency slot: no plain efficiency upgrade, and no complaint about it.
    EXPECT_EQ(UpgradesController::GetUpgrade<VehicleEfficiencyUpgrade>(UpgradeType::VehicleEfficiency), nullptr);
    EXPECT_EQ(UpgradesController::GetUpgrade<CarUpgrade>(UpgradeType::VehicleEfficiency), car.get());
    // Checked before the next lookup, which does log. A slot held by another class returns null
    // quietly, while a type nobody registered is an error.
    EXPECT_EQ(facade.Count(LogLevel::Error), 0);
    EXPECT_EQ(UpgradesController::GetUpgrade<IncomeMultiplierUpgrade>(UpgradeType::IncomeMultiplier), nullptr);
    EXPECT_TRUE(facade.Contains(LogLevel::Error, "[Perks]: Upgrade with type IncomeMultiplier isn't registered!"));
    // The list counts all three loaded lines, including the one that lost its slot.
    EXPECT_EQ(UpgradesController::ActiveUpgrades().size(), 3u);
}

TEST_F(Upgrading, AStoredLevelOutsideTheStagesIsBroughtBack)
{
    // Shut down first, so that the running save controller cannot write over the file prepared
    // here. Boot then reads it as a new process would.
    Shutdown();
    dir.Write("save.save", R"({"containers":[)"
                           R"({"key":"upgrades:power","json":"{\"upgradeLevel\":7}"},)"
                           R"({"key":"upgrades:income","json":"{\"upgradeLevel\":-4}"},)"
                           R"({"key":"upgrades:efficiency","json":"[1,2]"}],"lastSavedUnix":1,"saveCount":1})");
    Boot();
    Load();
    // Beyond a shortened list: the last stage.
    EXPECT_FLOAT_EQ(power->PowerMultiplier(), 1.25f);
    EXPECT_EQ(power->UpgradeLevel(), 2);
    EXPECT_TRUE(facade.Contains(LogLevel::Info, "[Perks]: Perk level is out of range!"));
    // Below zero is damage, not progress: the first stage.
    EXPECT_EQ(income->GetValueText(), "x1");
    EXPECT_FLOAT_EQ(income->IncomeBonusMultiplier(), 1.0f);
    EXPECT_EQ(income->UpgradeLevel(), 0);
    // A record of the wrong shape starts over, and its text is kept.
    EXPECT_EQ(efficiency->UpgradeLevel(), 0);
    // Nothing else marks the save here, and without the mark Restart would not write the kept text
    // back to disk.
    SaveController::MarkAsSaveIsRequired();
    Restart();
    EXPECT_NE(dir.Read("save.save").find(R"("key":"upgrades:efficiency#unreadable","json":"[1,2]")"), std::string::npos);
}

TEST_F(Upgrading, AnUpgradeWithoutStagesIsInert)
{
    auto empty = std::make_shared<LauncherPowerUpgrade>();
    empty->upgradeType = UpgradeType::LauncherPower;
    empty->upgradeId = "empty";
    UpgradesController::LoadUpgrades({empty});
    // With no stage to read a bonus from, the multiplier stays neutral and the error names the
    // line by its id.
    EXPECT_FLOAT_EQ(empty->PowerMultiplier(), 1.0f);
    EXPECT_TRUE(engineLog.Contains(LogType::Error, "[Perks]: Upgrade 'empty' has no stages."));
    EXPECT_TRUE(empty->IsMaxedOut());
    EXPECT_EQ(empty->NextStage(), nullptr);
    empty->UpgradeStage();
    EXPECT_EQ(empty->UpgradeLevel(), 0);
}

TEST_F(Upgrading, TheGemPriceClimbsWithinAVisit)
{
    std::vector<int> paid;
    // Just enough for three purchases: 1 + 2 + 3 = 6.
    CurrencyController::Set(CurrencyType::Gems, 6);
    for (int i = 0; i < 3; ++i) {
        // The price paid is measured as the drop in balance, so the test checks what was really
        // taken and not only what was quoted.
        const int before = CurrencyController::Get(CurrencyType::Gems);
        ASSERT_TRUE(UpgradeGemPriceController::TryPurchase());
        paid.push_back(before - CurrencyController::Get(CurrencyType::Gems));
    }
    EXPECT_EQ(paid, (std::vector<int>{1, 2, 3}));
    // 4 gems due, none left: refused, counter unchanged.
    EXPECT_FALSE(UpgradeGemPriceController::TryPurchase());
    EXPECT_EQ(UpgradeGemPriceController::CurrentCost(), 4);
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Gems), 0);
    UpgradeGemPriceController::ResetPurchases();
    EXPECT_EQ(UpgradeGemPriceController::CurrentCost(), 1);
}

// Only a damaged record holds a level below 0; the line then reads as stage 0 everywhere, so the
// shop never finds a line that is neither maxed out nor has a next stage.
TEST(UpgradeLevels, ALevelBelowZeroReadsAsTheFirstStage)
{
    // Three stages, one stage and none. Only the first has anywhere to go from stage 0; the other
    // two must read as maxed out even at level -4.
    for (const std::vector<float>& bonuses : std::vector<std::vector<float>>{{0, 10, 25}, {5}, {}}) {
        auto line = Line<LauncherPowerUpgrade>(UpgradeType::LauncherPower, "power", bonuses);
        line->SetUpgradeLevel(-4);
        const bool hasNext = bonuses.size() > 1;
        EXPECT_EQ(line->IsMaxedOut(), !hasNext) << bonuses.size();
        // GetStage(-1) is out of range and stands for no stage at all, which is what a maxed-out
        // line must return.
        EXPECT_EQ(line->NextStage(), line->GetStage(hasNext ? 1 : -1)) << bonuses.size();
        EXPECT_EQ(line->GetNextStage(), line->GetStage(hasNext ? 1 : -1)) << bonuses.size();
        // The step counts from the stage the level reads as, not from the raw number: -4 reads as
        // 0 and becomes 1, not -3.
        line->UpgradeStage();
        EXPECT_EQ(line->UpgradeLevel(), hasNext ? 1 : -4) << bonuses.size(); // maxed out: untouched
    }
}
