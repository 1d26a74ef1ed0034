/*
 * Reads the modifier table into a database and registers the module type that uses it. Registering
 * reads nothing: the file is loaded each time the factory creates such a module, so a bad file is
 * reported then.
 */
#include "content/PreRunModifierContent.h"

#include <set>

#include "content/ContentReaders.h"
#include "game/boosters/PreRunModifierDatabase.h"
#include "game/boosters/PreRunModifierInitModule.h"
#include "platform/assets/ContentFile.h"
#include "startup/ModuleFactory.h"

namespace Kestova {

using namespace Platform;
using nlohmann::json;

std::shared_ptr<PreRunModifierDatabase> LoadPreRunModifierDatabase(const std::string& contentDir, const std::string& file)
{
    const ContentTable table = ReadContentTable(contentDir, file);
    auto database = std::make_shared<PreRunModifierDatabase>();
    database->name = "content/" + file;
    // Types accepted so far; insert reports a repeat through its second value.
    std::set<UpgradeType> seen;
    ForEachEntry(table.root, "modifiers", table.at, true, [&](const json& value, const ContentPath& item) {
        auto data = std::make_shared<PreRunModifierData>();
        const std::string typeName = RequireString(value, "modifierType", "\"LauncherPower\", \"VehicleEfficiency\" or \"IncomeMultiplier\"", item);
        const auto type = Upgrades::ParseUpgradeType(typeName);
        // "None" is refused even if it parses, as it is no sellable line. Fail does not return,
        // which is what makes *type valid below.
        if (!type || *type == UpgradeType::None)
            item.Field("modifierType").Fail("expected \"LauncherPower\", \"VehicleEfficiency\" or \"IncomeMultiplier\", got \"" + typeName + "\"");
        if (!seen.insert(*type).second)
            item.Field("modifierType").Fail("\"" + typeName + "\" is listed twice; only the first could ever be sold");
        data->modifierType = *type;
        data->title = ReadString(value, "title", "", item);
        data->icon = ReadSpriteValue(value, "icon", item);
        // The third argument is the value used when the key is absent, here 25, followed by the
        // lowest and highest accepted.
        data->bonusPercent = ReadFloatIn(value, "bonusPercent", 25.0f, 0.0f, 1000.0f, item);
        // At least a second, at most a day: the countdown shows minutes and seconds.
        data->duration = ReadFloatIn(value, "duration", 600.0f, 1.0f, 86400.0f, item);
        data->gemsCost = ReadIntIn(value, "gemsCost", 10, 0, 1'000'000, item);
        database->modifiers.push_back(std::move(data));
    });
    return database;
}

void RegisterPreRunModifierModule(ModuleFactory& factory, const std::string& contentDir, std::shared_ptr<PreRunModifierDatabase>* loaded)
{
    // contentDir is copied, but `loaded` is a plain pointer: its target must live as long as the
    // factory may create modules.
    factory.Register("PreRunModifierInitModule", [contentDir, loaded](const json& settings, const ContentPath& at) {
        auto module = std::make_shared<PreRunModifierInitModule>();
        const std::string file = ReferencedContentFile(settings, "modifierDatabase", contentDir, at);
        module->modifierDatabase = LoadPreRunModifierDatabase(contentDir, file);
        // Shares the module's database, not a copy; a later module of this type replaces it.
        if (loaded)
            *loaded = module->modifierDatabase;
        return module;
    });
}

} // namespace Kestova
