/*
 * Checks the economy's content files from two sides. One test loads the shipped data and verifies
 * that the currencies and the car's upgrade lines are present, start free and move in the intended
 * direction from stage to stage. The other writes small broken JSON files to a temporary
 * directory, runs the matching loader on each and compares the error text with a table. Both watch
 * the log as well as return values and exceptions, because a loader can report a problem and still
 * carry on.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "content/EconomyContent.h"
#include "content/GameContent.h"
#include "economy/CurrencyDatabase.h"
#include "economy/upgrades/CarUpgrade.h"
#include "economy/upgrades/IncomeMultiplierUpgrade.h"
#include "economy/upgrades/LauncherPowerUpgrade.h"
#include "platform/assets/ContentFile.h"
#include "platform/log/Log.h"
#include "support/TempDir.h"

using namespace Kestova;
using namespace Kestova::Upgrades;
using namespace Platform;

namespace {

// Compares each stage's field with the one before it and multiplies the difference by direction,
// so +1 demands values that never fall and -1 values that never rise. With -1, a step from 0.30 to
// 0.28 gives +0.02 and passes. Equal neighbours pass too, and a list of fewer than two stages
// makes no comparison at all.
template <class Stage, class Field>
void ExpectMonotonic(const std::vector<Stage>& stages, Field field, int direction, const std::string& what)
{
    for (std::size_t i = 1; i < stages.size(); ++i)
        EXPECT_GE(direction * (field(stages[i]) - field(stages[i - 1])), 0) << what << " at stage " << i;
}

} // namespace

// The car's three lines are long enough for an hour of play and only ever get better and dearer.
TEST(EconomyContent, TheCarsUpgradeLinesClimbSteadily)
{
    // Stands ahead of both loads so that the error count further down covers the currencies as
    // well as the rest of the content.
    LogCapture log;
    const std::string dir = GameContent::DefaultDirectory();
    auto db = LoadCurrencyDatabase(dir, CURRENCIES_FILE);
    // An assertion rather than an expectation, because the next lines index entries 0 and 1. The
    // order is checked too: Coins first, Gems second.
    ASSERT_EQ(db->currencies.size(), 2u);
    EXPECT_EQ(db->currencies[0]->currencyType, CurrencyType::Coins);
    EXPECT_EQ(db->currencies[1]->currencyType, CurrencyType::Gems);
    for (const auto& c : db->currencies)
        EXPECT_TRUE(c->icon && c->CurrencyCloud().AddToCloud()) << CurrencyTypeName(c->currencyType);

    auto content = GameContent::Load(dir); // the upgrade stages name the game's visuals
    UpgradeCatalogue& catalogue = content->upgrades;
    EXPECT_EQ(log.Count(LogType::Error), 0);
    // The cast gives null both when the id is not found and when the line has another class, so
    // the one assertion after these casts covers both failures before anything is dereferenced.
    auto power = std::dynamic_pointer_cast<LauncherPowerUpgrade>(catalogue.Find("car_launcher_power"));
    auto car = std::dynamic_pointer_cast<CarUpgrade>(catalogue.Find("car_efficiency"));
    auto income = std::dynamic_pointer_cast<IncomeMultiplierUpgrade>(catalogue.Find("car_income"));
    ASSERT_TRUE(power && car && income);
    // The list type is spelled out because the three pointers have different classes and a bare
    // braced list could not deduce one. The shared pointers above keep the upgrades alive during
    // the loop.
    for (BaseUpgrade* u : std::initializer_list<BaseUpgrade*>{power.get(), car.get(), income.get()}) {
        EXPECT_GE(u->UpgradesCount(), 11) << u->upgradeId; // stage 0 plus at least ten to buy
        EXPECT_EQ(u->GetUpgradeCost(0), 0) << u->upgradeId;
        EXPECT_FALSE(u->title.empty());
        // Starts at stage 2, so prices are compared only among stages that are bought; unlike the
        // bonuses below, they must rise strictly.
        for (int i = 2; i < u->UpgradesCount(); ++i)
            EXPECT_GT(u->GetUpgradeCost(i), u->GetUpgradeCost(i - 1)) << u->upgradeId << " stage " << i;
    }
    ExpectMonotonic(power->upgrades, [](auto& s) { return s.bonusPercent; }, +1, "launch bonus");
    ExpectMonotonic(income->upgrades, [](auto& s) { return s.bonusPercent; }, +1, "income bonus");
    ExpectMonotonic(car->upgrades, [](auto& s) { return s.grip; }, +1, "grip");
    ExpectMonotonic(car->upgrades, [](auto& s) { return s.rollingResistance; }, -1, "rolling resistance");
    ExpectMonotonic(car->upgrades, [](auto& s) { return s.drag; }, -1, "drag");
}

// Fatal cases must throw exactly the listed text, while the others must load without throwing and
// log it as an error. The expected texts start with content/data/ although the files lie in a
// temporary directory, so messages name the content path and not the real one.
TEST(EconomyContent, BadFilesAreNamedWithTheirField)
{
    struct Case {
        const char* file;
        const char* text;
        const char* message; // thrown, or logged when `fatal` is false
        bool fatal;
    };
    // The numeric cases fail at different limits: 1e39 is too large for a float, 1099511627776 (2
    // to the 40th) for a 32-bit integer, and 1e400 even for a double.
    const Case cases[] = {
        {CURRENCIES_FILE, R"({"currencies": [{"defaultAmount": 1}]})",
         "content/data/Currencies.json: currencies[0].currencyType: missing; expected \"Coins\" or \"Gems\"", true},
        {CURRENCIES_FILE, R"({"currencies": [{"currencyType": "Coins", "icon": {"name": "c", "size": [0, 2]}}]})",
         "content/data/Currencies.json: currencies[0].icon.size: expected [width, height] in pixels, both above 0 and at most 16384", true},
        {CURRENCIES_FILE, R"({"currencies": [{"currencyType": "Coins", "icon": {"size": [8, 8]}}]})",
         "content/data/Currencies.json: currencies[0].icon.name: missing; expected the sprite's name", true},
        {CURRENCIES_FILE, R"({"currencies": [{"currencyType": "Coins", "icon": {"name": "c", "size": [1e39, 2]}}]})",
         "content/data/Currencies.json: currencies[0].icon.size: expected [width, height] in pixels, both above 0 and at most 16384", true},
        {CURRENCIES_FILE, R"({"currencies": [{"currencyType": "Coins", "icon": {"name": "c", "size": [1099511627776, 2]}}]})",
         "content/data/Currencies.json: currencies[0].icon.size: expected [width, height] in pixels, both above 0 and at most 16384", true},
        {CURRENCIES_FILE, R"({"currencies": [{"currencyType": "Coins", "defaultAmount": 1, "defaultAmount": 9}]})",
         "content/data/Currencies.json: currencies[0].defaultAmount: the member appears twice; keep one", true},
        {CURRENCIES_FILE, R"({"currencies": [{"currencyType": "Coins", "defaultAmount": 1e400}]})",
         "content/data/Currencies.json: currencies[0].defaultAmount: number out of range", true},
        {CURRENCIES_FILE, R"({"currencies": [{"currencyType": "Coins", "floatingCloud": {"specialPrefab": "Star"}}]})",
         "content/data/Currencies.json: currencies[0].floatingCloud.specialPrefab: no prefab named \"Star\"", true},
        {CURRENCIES_FILE, R"({"currencies": [{"currencyType": "Gems"}]})",
         "content/data/Currencies.json: currencies: no Coins currency; its balance can be neither shown nor spent.", false},
        {UPGRADES_FILE, R"({"upgrades": [{"type": "Rocket", "upgradeType": "LauncherPower", "upgradeId": "r", "stages": []}]})",
         "content/data/Upgrades.json: upgrades[0].type: unknown upgrade kind \"Rocket\"", true},
        {UPGRADES_FILE,
         R"({"upgrades": [{"type": "IncomeMultiplierUpgrade", "upgradeType": "IncomeMultiplier", "upgradeId": "i", "stages": [{"price": -5}]}]})",
         "content/data/Upgrades.json: upgrades[0].stages[0].price: a price cannot be negative", true},
        {UPGRADES_FILE,
         R"({"upgrades": [{"type": "LauncherPowerUpgrade", "upgradeType": "LauncherPower", "upgradeId": "p", "stages": [{"bonusPercent": -5}]}]})",
         "content/data/Upgrades.json: upgrades[0].stages[0].bonusPercent: expected a percentage of 0 or more, below 1000000", true},
        {UPGRADES_FILE,
         R"({"upgrades": [{"type": "ExampleUpgrade", "upgradeType": "IncomeMultiplier", "upgradeId": "a", "stages": [{}]},
                          {"type": "ExampleUpgrade", "upgradeType": "IncomeMultiplier", "upgradeId": "a", "stages": [{}]}]})",
         "content/data/Upgrades.json: upgrades[1].upgradeId: \"a\" is used twice; two lines would share one saved stage", true},
        {UPGRADES_FILE,
         R"({"upgrades": [{"type": "LauncherPowerUpgrade", "upgradeType": "LauncherPower", "upgradeId": "p", "stages": []}]})",
         "content/data/Upgrades.json: upgrades[0].stages: upgrade \"p\" has no stages; its slot stays at multiplier 1 and sells nothing.",
         false},
    };
    for (const Case& c : cases) {
        Testing::TempDir dir;
        std::filesystem::create_directories(dir.File("data"));
        dir.Write(c.file, c.text);
        // Created anew for each case, so a message logged by an earlier one cannot satisfy a later
        // check.
        LogCapture log;
        std::string thrown;
        try {
            // Wrapping the name in a string compares characters, where two plain char pointers
            // would compare addresses. The upgrade loader takes only the directory and finds its
            // file by itself.
            if (std::string(c.file) == CURRENCIES_FILE)
                LoadCurrencyDatabase(dir.Path(), c.file);
            else
                LoadUpgradeCatalogue(dir.Path());
        } catch (const ContentError& e) {
            thrown = e.what();
        }
        // If a fatal case throws nothing, the text is still empty and the comparison fails.
        if (c.fatal)
            EXPECT_EQ(thrown, c.message);
        else
            EXPECT_TRUE(thrown.empty() && log.Contains(LogType::Error, c.message)) << thrown;
    }
}
