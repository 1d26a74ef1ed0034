/*
 * Turns the authored booster list into booster objects and supplies the module slot that hands
 * them to the game. LoadBoosterDatabase walks the entries, ReadBooster builds the class that
 * `type` names, and the shared settings are filled in afterwards. A numeric setting left out keeps
 * the default of the freshly built object, while a misspelled or out-of-range one stops the load
 * with an error at its field. Vehicles and coin prefabs are resolved while reading, so both tables
 * must be filled before a database is loaded.
 */
#include "content/BoosterContent.h"

#include <set>
#include <utility>

#include "content/ContentReaders.h"
#include "content/prefabs/PrefabRegistry.h"
#include "game/boosters/Booster.h"
#include "game/boosters/BoosterDatabase.h"
#include "game/boosters/BoosterInitModule.h"
#include "game/boosters/CoinsFeverBooster.h"
#include "game/boosters/IronSkinBooster.h"
#include "game/boosters/TurboBooster.h"
#include "game/boosters/VehicleSwapBooster.h"
#include "game/player/VehicleData.h"
#include "platform/render/Material.h"
#include "startup/ModuleFactory.h"

namespace Kestova {

using nlohmann::json;
using Platform::ContentPath;

namespace {

// Every member a booster of a kind may carry; anything else is a misspelling.
const std::set<std::string> CommonFields = {"type", "id", "icon", "frameColor", "dropWeight", "activationSound"};
const std::set<std::string> TimedFields = {"duration"};

// A key passes if it is common to the kinds, listed in `own`, or a timed setting on a timed kind.
// A `duration` on a CoinsFeverBooster fails as "not a setting of a CoinsFeverBooster", since that
// kind is passed as untimed. Without this check a misspelled optional setting would silently leave
// its default in place.
void CheckFields(const json& value, const ContentPath& at, const std::set<std::string>& own, bool timed)
{
    for (const auto& [key, member] : value.items())
        if (!CommonFields.count(key) && !own.count(key) && !(timed && TimedFields.count(key)))
            at.Field(key).Fail("not a setting of a " + value.value("type", std::string("booster")));
}

// Both ends of the range are allowed: 0.1 and 600 load, 0 and 601 fail. Without the member the
// class's own duration stays.
void ReadTimed(TimedBooster& booster, const json& value, const ContentPath& at)
{
    // A timed booster of no duration would end in the frame it began.
    booster.duration = ReadFloatIn(value, "duration", booster.duration, 0.1f, 600.0f, at);
}

// The branch for the type checks the keys first and then reads that kind's settings; what follows
// the chain is common to the four. The derived pointer is kept until its own fields are set,
// because `booster` sees just the base class.
std::shared_ptr<Booster> ReadBooster(const json& value, const ContentPath& at, const PrefabRegistry& prefabs,
                                     const BoosterVehicleTable& vehicles)
{
    const std::string type = RequireString(value, "type", "\"TurboBooster\", \"IronSkinBooster\", \"VehicleSwapBooster\" or \"CoinsFeverBooster\"", at);
    std::shared_ptr<Booster> booster;
    if (type == "TurboBooster") {
        CheckFields(value, at, {"speedBoost", "minSpeed", "loopSound"}, true);
        auto turbo = std::make_shared<TurboBooster>();
        ReadTimed(*turbo, value, at);
        turbo->speedBoost = ReadFloatIn(value, "speedBoost", turbo->speedBoost, 0.0f, 200.0f, at);
        turbo->minSpeed = ReadFloatIn(value, "minSpeed", turbo->minSpeed, 0.0f, 200.0f, at);
        turbo->loopSound = Platform::ReadString(value, "loopSound", "", at);
        booster = turbo;
    } else if (type == "IronSkinBooster") {
        CheckFields(value, at, {}, true);
        auto iron = std::make_shared<IronSkinBooster>();
        ReadTimed(*iron, value, at);
        booster = iron;
    } else if (type == "VehicleSwapBooster") {
        CheckFields(value, at, {"vehicle", "speedBoost"}, true);
        auto swap = std::make_shared<VehicleSwapBooster>();
        ReadTimed(*swap, value, at);
        const std::string name = RequireString(value, "vehicle", "the vehicle's template name (\"Wheel\", \"Sled\", ...)", at);
        // A name mapped to a null vehicle counts as unknown too, so the booster gets a real
        // vehicle.
        const auto found = vehicles.find(name);
        if (found == vehicles.end() || !found->second)
            at.Field("vehicle").Fail("no vehicle named \"" + name + "\"");
        swap->vehicle = found->second;
        swap->speedBoost = ReadFloatIn(value, "speedBoost", swap->speedBoost, 0.0f, 200.0f, at);
        booster = swap;
    } else if (type == "CoinsFeverBooster") {
        CheckFields(value, at, {"coinPrefab", "coinsAmount", "flyingCoinsCount", "scatterRadius", "flightDuration", "pullPower"}, false);
        auto fever = std::make_shared<CoinsFeverBooster>();
        fever->coinPrefab = ReadPrefabName(value, "coinPrefab", prefabs, true, at);
        fever->coinsAmount = ReadIntIn(value, "coinsAmount", fever->coinsAmount, 0, 1000000, at);
        // The pool holds this many coins per shower.
        fever->flyingCoinsCount = ReadIntIn(value, "flyingCoinsCount", fever->flyingCoinsCount, 0, 100, at);
        fever->scatterRadius = ReadFloatIn(value, "scatterRadius", fever->scatterRadius, 0.0f, 50.0f, at);
        fever->flightDuration = ReadFloatIn(value, "flightDuration", fever->flightDuration, 0.05f, 10.0f, at);
        fever->pullPower = ReadFloatIn(value, "pullPower", fever->pullPower, 0.1f, 20.0f, at);
        booster = fever;
    } else {
        // Fail throws, so `booster` is set whenever the code below is reached.
        at.Field("type").Fail("unknown booster type \"" + type + "\"");
    }
    booster->id = RequireString(value, "id", "the booster's id", at);
    if (booster->id.empty())
        at.Field("id").Fail("must not be empty");
    booster->icon = ReadSpriteValue(value, "icon", at);
    const Platform::Color frame = ReadColor(value, "frameColor", Platform::Color{}, at);
    // A new material per booster, so one frame's colour does not tint another's.
    booster->frameMaterial = std::make_shared<Platform::Material>();
    booster->frameMaterial->name = "Booster Frame " + booster->id;
    booster->frameMaterial->SetColor(frame);
    booster->dropWeight = ReadFloatIn(value, "dropWeight", booster->dropWeight, 0.0f, 1.0e6f, at);
    booster->activationSound = Platform::ReadString(value, "activationSound", "", at);
    return booster;
}

} // namespace

std::shared_ptr<BoosterDatabase> LoadBoosterDatabase(const std::string& contentDir, const std::string& file, const PrefabRegistry& prefabs,
                                                     const BoosterVehicleTable& vehicles)
{
    const ContentTable table = ReadContentTable(contentDir, file);
    auto database = std::make_shared<BoosterDatabase>();
    database->name = Platform::ReadString(table.root, "name", "Boosters", table.at);
    // Ids seen so far in this file. With two entries called "turbo", the second insert reports
    // false and the error points at the second entry.
    std::set<std::string> ids;
    ForEachEntry(table.root, "boosters", table.at, true, [&](const json& value, const ContentPath& item) {
        std::shared_ptr<Booster> booster = ReadBooster(value, item, prefabs, vehicles);
        if (!ids.insert(booster->id).second)
            item.Field("id").Fail("\"" + booster->id + "\" is used twice; lookups by id would find only the first");
        database->boosters.push_back(std::move(booster));
    });
    return database;
}

void RegisterBoosterModule(ModuleFactory& factory, const std::string& contentDir, std::shared_ptr<BoosterDatabase> loaded,
                           std::shared_ptr<const PrefabRegistry> prefabs, BoosterVehicleTable vehicles)
{
    // The factory runs this later, so the lambda holds its own copies of the directory and vehicle
    // table and shares ownership of the prefabs and the loaded database.
    factory.Register("BoosterInitModule", [contentDir, loaded = std::move(loaded), prefabs = std::move(prefabs),
                                           vehicles = std::move(vehicles)](const json& settings, const ContentPath& at) {
        auto module = std::make_shared<BoosterInitModule>();
        const std::string file = ReferencedContentFile(settings, "boosterDatabase", contentDir, at);
        // Plain text comparison is enough, because ReferencedContentFile refuses spellings such as
        // "data//Boosters.json" or "./data/Boosters.json". A different file, or a null `loaded`,
        // is read again for each module built.
        if (file == BOOSTERS_FILE && loaded)
            module->boosterDatabase = loaded;
        else
            module->boosterDatabase = LoadBoosterDatabase(contentDir, file, *prefabs, vehicles);
        return module;
    });
}

} // namespace Kestova
