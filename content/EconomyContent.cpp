/*
 * Builds the game's currencies and upgrade lines from JSON content files. LoadCurrencyDatabase
 * turns each entry into a Currency, while LoadUpgradeCatalogue looks up an entry's kind in a table
 * and lets that kind's reader build the typed stages. A ContentPath travels down through the
 * readers, so a failure names the exact field. Malformed values end the load, but a missing
 * currency or an upgrade without stages is only logged. RegisterEconomyModules ties the currency
 * part to the module factory, and the file is read when the module is built.
 */
#include "content/EconomyContent.h"

#include <set>

#include "economy/CurrencyDatabase.h"
#include "economy/CurrencyInitModule.h"
#include "economy/rewards/CurrencyRewardPreviewSettings.h"
#include "economy/upgrades/CarUpgrade.h"
#include "economy/upgrades/ExampleUpgrade.h"
#include "economy/upgrades/IncomeMultiplierUpgrade.h"
#include "economy/upgrades/LauncherPowerUpgrade.h"
#include "economy/upgrades/PlaneUpgrade.h"
#include "economy/upgrades/VehicleEfficiencyUpgrade.h"
#include "economy/upgrades/WheelUpgrade.h"
#include "content/ContentReaders.h"
#include "platform/assets/ContentFile.h"
#include "platform/log/Log.h"
#include "startup/ModuleFactory.h"

namespace Kestova {

using namespace Platform;
using namespace Kestova::Upgrades;
using nlohmann::json;

namespace {

// Only a missing key yields the fallback. An explicit null is not a string and fails like any
// other wrong type.
CurrencyType ReadCurrencyType(const json& object, const std::string& key, CurrencyType fallback, const ContentPath& at)
{
    if (!object.contains(key))
        return fallback;
    if (!object[key].is_string())
        at.Field(key).Fail("expected \"Coins\" or \"Gems\"");
    auto type = ParseCurrencyType(object[key].get<std::string>());
    if (!type)
        at.Field(key).Fail("expected \"Coins\" or \"Gems\", got \"" + object[key].get<std::string>() + "\"");
    return *type;
}

// Returns null when the section is absent or null, so users of a currency must expect
// previewSettings to be empty.
std::shared_ptr<CurrencyRewardPreviewSettings> ReadPreviewSettings(const json& object, const ContentPath& at)
{
    if (!object.contains("previewSettings") || object["previewSettings"].is_null())
        return nullptr;
    const ContentPath here = at.Field("previewSettings");
    const json& value = RequireObject(object["previewSettings"], here);
    auto settings = std::make_shared<CurrencyRewardPreviewSettings>();
    settings->previewSprite = ReadSpriteValue(value, "previewSprite", here);
    ForEachEntry(value, "overrides", here, false, [&](const json& entry, const ContentPath& item) {
        CurrencyRewardPreviewSettings::Override o;
        o.maxAmount = ReadInt(entry, "maxAmount", 0, item);
        o.sprite = ReadSpriteValue(entry, "sprite", item);
        // Compares with the entry before, so the whole list ends up in ascending order. Equal
        // amounts pass: 10, 50, 50 is accepted and 10, 5 is not.
        if (!settings->overrides.empty() && o.maxAmount < settings->overrides.back().maxAmount)
            item.Field("maxAmount").Fail("overrides must be sorted by maxAmount, smallest first");
        settings->overrides.push_back(std::move(o));
    });
    return settings;
}

std::shared_ptr<Currency> ReadCurrency(const json& value, const ContentPath& at, const PrefabResolver& prefabs)
{
    RequireObject(value, at);
    // Tested here because ReadCurrencyType would quietly turn a missing type into Coins.
    if (!value.contains("currencyType"))
        at.Field("currencyType").Fail("missing; expected \"Coins\" or \"Gems\"");
    auto currency = std::make_shared<Currency>();
    currency->currencyType = ReadCurrencyType(value, "currencyType", CurrencyType::Coins, at);
    currency->defaultAmount = ReadInt(value, "defaultAmount", 0, at);
    if (currency->defaultAmount < 0)
        at.Field("defaultAmount").Fail("a new player cannot start in debt");
    currency->icon = ReadSpriteValue(value, "icon", at);
    // This section and floatingCloud are optional; without them the currency keeps the defaults of
    // its own type.
    if (value.contains("data")) {
        const ContentPath data = at.Field("data");
        RequireObject(value["data"], data);
        currency->data.displayAlways = ReadBool(value["data"], "displayAlways", false, data);
    }
    if (value.contains("floatingCloud")) {
        const ContentPath cloud = at.Field("floatingCloud");
        const json& c = RequireObject(value["floatingCloud"], cloud);
        currency->floatingCloud.addToCloud = ReadBool(c, "addToCloud", false, cloud);
        currency->floatingCloud.specialPrefab = ReadPrefabName(c, "specialPrefab", prefabs, false, cloud);
        currency->floatingCloud.appearAudioClip = ReadString(c, "appearAudioClip", "", cloud);
        currency->floatingCloud.collectAudioClip = ReadString(c, "collectAudioClip", "", cloud);
    }
    currency->previewSettings = ReadPreviewSettings(value, at);
    return currency;
}

// --- upgrades ---------------------------------------------------------------------------------

void ReadStageBase(const json& s, BaseUpgradeStage& stage, const ContentPath& at)
{
    stage.price = ReadInt(s, "price", stage.price, at);
    if (stage.price < 0)
        at.Field("price").Fail("a price cannot be negative");
    stage.currencyType = ReadCurrencyType(s, "currencyType", stage.currencyType, at);
    stage.previewSprite = ReadSpriteValue(s, "previewSprite", at);
}

float ReadPercent(const json& s, const ContentPath& at)
{
    // A stage that costs coins and takes power away is a typo for a bonus.
    const float value = ReadFloat(s, "bonusPercent", 0.0f, at);
    // The negated test refuses NaN as well. The upper bound is exclusive: 999999 passes and
    // 1000000 does not.
    if (!(value >= 0.0f && value < 1.0e6f))
        at.Field("bonusPercent").Fail("expected a percentage of 0 or more, below 1000000");
    return value;
}

// For values where 0 makes no sense, such as grip. Values of 1000000 and above are refused too, as
// is NaN.
float ReadPositive(const json& s, const std::string& key, float fallback, const ContentPath& at)
{
    const float value = ReadFloat(s, key, fallback, at);
    if (!(value > 0.0f && value < 1.0e6f))
        at.Field(key).Fail("expected a number above 0");
    return value;
}

// Differs from ReadPositive in accepting 0, which suits resistances and drag, where 0 simply means
// none.
float ReadNonNegative(const json& s, const std::string& key, float fallback, const ContentPath& at)
{
    const float value = ReadFloat(s, key, fallback, at);
    if (!(value >= 0.0f && value < 1.0e6f))
        at.Field(key).Fail("expected a number of 0 or more");
    return value;
}

// One overload per stage type, so ReadUpgrade can call read(entry, stage, item) and let the
// compiler choose by the stage's type. It holds the resolver by reference and must not outlive it;
// LoadUpgradeCatalogue keeps it as a local for the length of one load.
struct StageReader {
    const PrefabResolver& prefabs;
    void operator()(const json& s, LauncherPowerStage& stage, const ContentPath& at) const
    {
        stage.bonusPercent = ReadPercent(s, at);
        stage.visualPrefab = ReadPrefabName(s, "visualPrefab", prefabs, false, at);
    }
    void operator()(const json& s, VehicleEfficiencyStage& stage, const ContentPath& at) const
    {
        stage.bonusPercent = ReadPercent(s, at);
        stage.visualPrefab = ReadPrefabName(s, "visualPrefab", prefabs, false, at);
    }
    void operator()(const json& s, IncomeMultiplierStage& stage, const ContentPath& at) const
    {
        stage.bonusPercent = ReadPercent(s, at);
    }
    void operator()(const json& s, CarUpgradeStage& stage, const ContentPath& at) const
    {
        // The fallbacks are the stage type's own defaults and not the previous stage's values, so
        // a stage that leaves out grip does not inherit it from the one before.
        stage.grip = ReadPositive(s, "grip", stage.grip, at);
        stage.rollingResistance = ReadNonNegative(s, "rollingResistance", stage.rollingResistance, at);
        stage.drag = ReadNonNegative(s, "drag", stage.drag, at);
        stage.visualPrefab = ReadPrefabName(s, "visualPrefab", prefabs, false, at);
    }
    void operator()(const json& s, PlaneUpgradeStage& stage, const ContentPath& at) const
    {
        stage.drag = ReadNonNegative(s, "drag", stage.drag, at);
        stage.stallSpeed = ReadNonNegative(s, "stallSpeed", stage.stallSpeed, at);
        stage.liftResponse = ReadPositive(s, "liftResponse", stage.liftResponse, at);
        stage.fuel = ReadNonNegative(s, "fuel", stage.fuel, at);
        stage.visualPrefab = ReadPrefabName(s, "visualPrefab", prefabs, false, at);
    }
    void operator()(const json& s, WheelUpgradeStage& stage, const ContentPath& at) const
    {
        stage.rollingResistance = ReadNonNegative(s, "rollingResistance", stage.rollingResistance, at);
        stage.minStableSpeed = ReadNonNegative(s, "minStableSpeed", stage.minStableSpeed, at);
        stage.visualPrefab = ReadPrefabName(s, "visualPrefab", prefabs, false, at);
    }
    void operator()(const json& s, ExampleUpgradeStage& stage, const ContentPath& at) const
    {
        // Has no range check here, so negative values are accepted.
        stage.value = ReadFloat(s, "value", stage.value, at);
    }
};

// Builds one upgrade of type U, taking the stage type from the element type of its upgrades list.
// The common fields are read first, then the kind's own through the matching StageReader overload.
// Stages keep the order they have in the file. A U whose stage type has no overload does not
// compile.
template <class U>
std::shared_ptr<BaseUpgrade> ReadUpgrade(const json& value, const ContentPath& at, const StageReader& read)
{
    auto upgrade = std::make_shared<U>();
    ForEachEntry(value, "stages", at, true, [&](const json& entry, const ContentPath& item) {
        typename decltype(upgrade->upgrades)::value_type stage;
        ReadStageBase(entry, stage, item);
        read(entry, stage, item);
        upgrade->upgrades.push_back(std::move(stage));
    });
    return upgrade;
}

// One row of the table that links a kind's name in the file to its reader. A plain function
// pointer is enough, since each ReadUpgrade instance takes all it needs as arguments.
struct UpgradeKind {
    const char* name;
    UpgradeType slot; // None: any slot
    std::shared_ptr<BaseUpgrade> (*read)(const json&, const ContentPath&, const StageReader&);
};

// The names are matched exactly against "type" in the content, so renaming one breaks files that
// use it. Several kinds share the VehicleEfficiency slot, which is why the slot alone cannot tell
// which reader to use. A new kind needs a row here and a StageReader overload for its stage.
const UpgradeKind kUpgradeKinds[] = {
    {"LauncherPowerUpgrade", UpgradeType::LauncherPower, &ReadUpgrade<LauncherPowerUpgrade>},
    {"VehicleEfficiencyUpgrade", UpgradeType::VehicleEfficiency, &ReadUpgrade<VehicleEfficiencyUpgrade>},
    {"IncomeMultiplierUpgrade", UpgradeType::IncomeMultiplier, &ReadUpgrade<IncomeMultiplierUpgrade>},
    {"CarUpgrade", UpgradeType::VehicleEfficiency, &ReadUpgrade<CarUpgrade>},
    {"PlaneUpgrade", UpgradeType::VehicleEfficiency, &ReadUpgrade<PlaneUpgrade>},
    {"WheelUpgrade", UpgradeType::VehicleEfficiency, &ReadUpgrade<WheelUpgrade>},
    {"ExampleUpgrade", UpgradeType::None, &ReadUpgrade<ExampleUpgrade>},
};

} // namespace

// Returns null for an unknown id, so callers have to test the result.
std::shared_ptr<BaseUpgrade> UpgradeCatalogue::Find(const std::string& upgradeId) const
{
    auto it = upgrades.find(upgradeId);
    return it == upgrades.end() ? nullptr : it->second;
}

std::shared_ptr<CurrencyDatabase> LoadCurrencyDatabase(const std::string& contentDir, const std::string& file,
                                                       const PrefabResolver& prefabs)
{
    const ContentTable table = ReadContentTable(contentDir, file);
    const json& root = table.root;
    const ContentPath& at = table.at;
    auto database = std::make_shared<CurrencyDatabase>();
    const json& list = RequireArray(root, "currencies", at);
    for (std::size_t i = 0; i < list.size(); ++i)
        database->currencies.push_back(ReadCurrency(list[i], at.Field("currencies").Index(i), prefabs));

    // Short of a currency the game plays on without it; every lookup of it says so again.
    for (CurrencyType type : {CurrencyType::Coins, CurrencyType::Gems}) {
        // Looks for each type in turn and logs the missing ones separately. With neither currency
        // in the list, two errors appear and the database is still returned.
        bool found = false;
        for (const auto& c : database->currencies)
            found = found || c->currencyType == type;
        if (!found)
            Debug::LogError(at.Field("currencies").ToString() + ": no " + CurrencyTypeName(type) +
                            " currency; its balance can be neither shown nor spent.");
    }
    return database;
}

UpgradeCatalogue LoadUpgradeCatalogue(const std::string& contentDir, const PrefabResolver& prefabs)
{
    const ContentTable table = ReadContentTable(contentDir, UPGRADES_FILE);
    const json& root = table.root;
    const ContentPath& at = table.at;
    const StageReader read{prefabs};
    UpgradeCatalogue catalogue;
    ForEachEntry(root, "upgrades", at, true, [&](const json& value, const ContentPath& item) {
        const std::string kindName = ReadString(value, "type", "", item);
        // Stays null when no name matches. That includes an entry without "type", whose name is
        // read as an empty string.
        const UpgradeKind* kind = nullptr;
        for (const UpgradeKind& k : kUpgradeKinds)
            if (kindName == k.name)
                kind = &k;
        if (!kind)
            item.Field("type").Fail("unknown upgrade kind \"" + kindName + "\"");

        const std::string slotName = ReadString(value, "upgradeType", "", item);
        const auto slot = ParseUpgradeType(slotName);
        // None is refused even if it parses: in the table it means "any slot", but an actual
        // upgrade has to sit in a definite one.
        if (!slot || *slot == UpgradeType::None)
            item.Field("upgradeType").Fail("expected \"LauncherPower\", \"VehicleEfficiency\" or \"IncomeMultiplier\"");
        // A WheelUpgrade under "IncomeMultiplier" fails here, while an ExampleUpgrade may take any
        // of the three slots, as its row says None.
        if (kind->slot != UpgradeType::None && *slot != kind->slot)
            item.Field("upgradeType").Fail(std::string("a ") + kind->name + " belongs in the " + UpgradeTypeName(kind->slot) +
                                           " slot");

        const std::string id = ReadString(value, "upgradeId", "", item);
        if (id.empty())
            item.Field("upgradeId").Fail("missing; it names the saved stage (\"upgrades:\" + id)");
        // Checked before the stages are read. Without it, the emplace at the end would keep the
        // first entry and silently drop the second.
        if (catalogue.upgrades.count(id))
            item.Field("upgradeId").Fail("\"" + id + "\" is used twice; two lines would share one saved stage");

        // The kind's reader fills in the stages only; the slot, id and title belong to the line as
        // a whole and are set here.
        std::shared_ptr<BaseUpgrade> upgrade = kind->read(value, item, read);
        upgrade->upgradeType = *slot;
        upgrade->upgradeId = id;
        upgrade->title = ReadString(value, "title", "", item);
        if (upgrade->UpgradesCount() == 0)
            Debug::LogError(item.Field("stages").ToString() + ": upgrade \"" + id +
                            "\" has no stages; its slot stays at multiplier 1 and sells nothing.");
        catalogue.upgrades.emplace(id, std::move(upgrade));
    });
    return catalogue;
}

void RegisterEconomyModules(ModuleFactory& factory, const std::string& contentDir, PrefabResolver prefabs)
{
    // The builder holds its own copies of the directory and the resolver, because the factory can
    // call it after this function has returned and its parameters are gone. The currency file's
    // name comes from the module's settings, so a bad name or bad content shows up when the module
    // is built and not at registration.
    factory.Register("CurrencyInitModule", [contentDir, prefabs](const json& settings, const ContentPath& at) {
        auto module = std::make_shared<CurrencyInitModule>();
        const std::string file = ReferencedContentFile(settings, "currenciesDatabase", contentDir, at);
        module->currenciesDatabase = LoadCurrencyDatabase(contentDir, file, prefabs);
        return module;
    });
}

} // namespace Kestova
