#pragma once
// The economy's authored data: the currency database (content/data/Currencies.json) and the
// upgrade lines of every character (content/data/Upgrades.json), and the "Currencies" module.
//
// A file that cannot be read as what it should be (bad JSON, a field of the wrong type, an
// unknown kind) throws Platform::ContentError naming the file and the field. A file that reads
// but leaves the game short (a currency missing from the database, an upgrade without stages)
// only writes an engine-log error naming the file and the field: the game runs without that
// piece and nothing saved is touched.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Prefab.h"

namespace Kestova {

class ModuleFactory;
struct CurrencyDatabase;
namespace Upgrades {
class BaseUpgrade;
}

constexpr const char* CURRENCIES_FILE = "data/Currencies.json";
constexpr const char* UPGRADES_FILE = "data/Upgrades.json";

// Authored references to templates by name; an empty function knows none.
using PrefabResolver = std::function<Platform::Prefab(const std::string& name)>;

// The upgrade assets by id. Characters refer to them by id; two characters naming the same id
// share the asset, and with it the saved stage.
struct UpgradeCatalogue {
    std::map<std::string, std::shared_ptr<Upgrades::BaseUpgrade>> upgrades;
    std::shared_ptr<Upgrades::BaseUpgrade> Find(const std::string& upgradeId) const;
};

// `file` is relative to the content directory.
std::shared_ptr<CurrencyDatabase> LoadCurrencyDatabase(const std::string& contentDir, const std::string& file,
                                                       const PrefabResolver& prefabs = {});
UpgradeCatalogue LoadUpgradeCatalogue(const std::string& contentDir, const PrefabResolver& prefabs = {});

// "CurrencyInitModule" slots of the module list: `currenciesDatabase` names the database file.
void RegisterEconomyModules(ModuleFactory& factory, const std::string& contentDir, PrefabResolver prefabs = {});

} // namespace Kestova
