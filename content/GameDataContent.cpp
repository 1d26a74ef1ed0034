/*
 * Turns the run cycle's JSON tables into objects linked by pointer. Set-ups and characters become
 * maps keyed by name and id; levels and game data then resolve their references in those maps, so
 * the maps must be filled first. A ContentPath travels down with each JSON value, so a failure can
 * name the exact field. The game data is not loaded on registration but when the factory for its
 * module slot runs.
 */
#include "content/GameDataContent.h"

#include <algorithm>
#include <cmath>

#include "content/ContentReaders.h"
#include "content/EconomyContent.h"
#include "content/prefabs/PrefabRegistry.h"
#include "economy/upgrades/BaseUpgrade.h"
#include "economy/upgrades/IncomeMultiplierUpgrade.h"
#include "economy/upgrades/LauncherPowerUpgrade.h"
#include "game/flow/Character.h"
#include "game/flow/GameData.h"
#include "game/flow/GameInitModule.h"
#include "game/flow/Level.h"
#include "game/flow/LevelSetup.h"
#include "game/flow/LevelsDatabase.h"
#include "startup/ModuleFactory.h"

namespace Kestova {

using namespace Platform;
using namespace Kestova::Upgrades;
using nlohmann::json;

namespace {

// Matches the text against AimInputTypeName, so that function decides the accepted spellings. A
// missing field counts as Drag. A new kind must be added to the loop's list and to the error text;
// control cannot pass Fail, which throws.
AimInputType ReadAimInputType(const json& o, const ContentPath& at)
{
    const std::string name = ReadString(o, "aimInputType", "Drag", at);
    for (AimInputType type : {AimInputType::Drag, AimInputType::Timing})
        if (name == AimInputTypeName(type))
            return type;
    at.Field("aimInputType").Fail("expected \"Drag\" or \"Timing\", got \"" + name + "\"");
}

// An upgrade line named by id that must be of the given class and slot.
template <class U>
std::shared_ptr<BaseUpgrade> ReadUpgradeLine(const json& o, const std::string& key, const UpgradeCatalogue& upgrades, UpgradeType slot,
                                             const char* kind, const ContentPath& at)
{
    // An absent or empty id is allowed and gives null: the character simply has no such line. An
    // id that is given but unknown is an error.
    const std::string id = ReadString(o, key, "", at);
    if (id.empty())
        return nullptr;
    auto upgrade = upgrades.Find(id);
    if (!upgrade)
        at.Field(key).Fail("no upgrade with id \"" + id + "\" in content/data/Upgrades.json");
    // The slot must match, and so must the class unless U is BaseUpgrade, which every upgrade is.
    // An upgrade in the LauncherPower slot that is not a LauncherPowerUpgrade is therefore
    // refused, while the vehicle efficiency line is judged by its slot alone.
    if (upgrade->upgradeType != slot || (!std::is_same_v<U, BaseUpgrade> && !std::dynamic_pointer_cast<U>(upgrade)))
        at.Field(key).Fail("\"" + id + "\" is not " + kind);
    return upgrade;
}

} // namespace

LevelSetupTable LoadLevelSetups(const std::string& contentDir, const PrefabRegistry& prefabs)
{
    const ContentTable table = ReadContentTable(contentDir, LEVEL_SETUPS_FILE);
    LevelSetupTable setups;
    ForEachEntry(table.root, "setups", table.at, true, [&](const json& o, const ContentPath& item) {
        auto setup = std::make_shared<LevelSetup>();
        setup->name = RequireString(o, "name", "the set-up's name", item);
        // Checked by hand because emplace on a map would silently keep the first entry and drop
        // the second.
        if (setups.count(setup->name))
            item.Field("name").Fail("\"" + setup->name + "\" is used twice");
        setup->launcherPrefab = ReadPrefabOfKind(o, "launcherPrefab", prefabs, PrefabKind::Launcher, true, item);
        setup->aimInputType = ReadAimInputType(o, item);
        // Passing the member's current value as the fallback keeps the defaults in LevelSetup
        // itself; a missing field leaves them unchanged.
        setup->playLaunchAnimation = ReadBool(o, "playLaunchAnimation", setup->playLaunchAnimation, item);
        setup->launchAnimationDuration = ReadFloatIn(o, "launchAnimationDuration", setup->launchAnimationDuration, 0.0f, 60.0f, item);
        setup->launchRampPrefab = ReadPrefabOfKind(o, "launchRampPrefab", prefabs, PrefabKind::LaunchRamp, false, item);
        setup->characterBehindLauncher = ReadFloatIn(o, "characterBehindLauncher", setup->characterBehindLauncher, 0.0f, 100.0f, item);
        setup->flagPrefab = ReadPrefabOfKind(o, "flagPrefab", prefabs, PrefabKind::Flag, true, item);
        setup->recordWallPrefab = ReadPrefabOfKind(o, "recordWallPrefab", prefabs, PrefabKind::RecordWall, true, item);
        setups.emplace(setup->name, setup);
    });
    return setups;
}

CharacterTable LoadCharacters(const std::string& contentDir, const PrefabRegistry& prefabs, const UpgradeCatalogue& upgrades)
{
    const ContentTable table = ReadContentTable(contentDir, CHARACTERS_FILE);
    CharacterTable characters;
    ForEachEntry(table.root, "characters", table.at, true, [&](const json& o, const ContentPath& item) {
        // The id is kept as the table key and not in the Character, except as the title when none
        // is given.
        const std::string id = RequireString(o, "id", "the id levels name the character by", item);
        if (characters.count(id))
            item.Field("id").Fail("\"" + id + "\" is used twice");
        auto character = std::make_shared<Character>();
        character->title = ReadString(o, "title", id, item);
        character->icon = ReadSpriteValue(o, "icon", item);
        character->prefab = ReadPrefabOfKind(o, "prefab", prefabs, PrefabKind::Player, true, item);
        // The whole block may be left out, and a block with only some fields overrides just those;
        // the rest keep the defaults of RunCameraSettings.
        if (o.contains("runCamera")) {
            const ContentPath cam = item.Field("runCamera");
            const json& c = RequireObject(o["runCamera"], cam);
            RunCameraSettings& rc = character->runCamera;
            rc.shoulderOffset = ReadVector3(c, "shoulderOffset", rc.shoulderOffset, cam);
            // The negated comparison also catches NaN, for which a plain "greater than 1000" test
            // would be false. A value of -1000 passes, 1000.5 does not.
            for (float v : {rc.shoulderOffset.x, rc.shoulderOffset.y, rc.shoulderOffset.z})
                if (!(std::fabs(v) <= 1000.0f))
                    cam.Field("shoulderOffset").Fail("expected [x, y, z] in metres, each from -1000 to 1000");
            rc.cameraDistance = ReadFloatIn(c, "cameraDistance", rc.cameraDistance, 0.0f, 1000.0f, cam);
            // The limits stay clear of 0 and 180 degrees, where a perspective projection breaks
            // down.
            rc.fieldOfView = ReadFloatIn(c, "fieldOfView", rc.fieldOfView, 1.0f, 179.0f, cam);
        }
        character->launcherPowerUpgrade = ReadUpgradeLine<LauncherPowerUpgrade>(o, "launcherPowerUpgrade", upgrades, UpgradeType::LauncherPower,
                                                                               "a LauncherPowerUpgrade", item);
        character->vehicleEfficiencyUpgrade = ReadUpgradeLine<BaseUpgrade>(o, "vehicleEfficiencyUpgrade", upgrades, UpgradeType::VehicleEfficiency,
                                                                          "an upgrade of the VehicleEfficiency slot", item);
        character->incomeMultiplierUpgrade = ReadUpgradeLine<IncomeMultiplierUpgrade>(
            o, "incomeMultiplierUpgrade", upgrades, UpgradeType::IncomeMultiplier, "an IncomeMultiplierUpgrade", item);
        characters.emplace(id, std::move(character));
    });
    return characters;
}

LevelsContent LoadLevels(const std::string& contentDir, const CharacterTable& characters, const LevelSetupTable& setups)
{
    const ContentTable table = ReadContentTable(contentDir, LEVELS_FILE);
    const json& root = table.root;
    const ContentPath& at = table.at;
    LevelsContent content;
    content.database = std::make_shared<LevelsDatabase>();
    const json& list = RequireArray(root, "levels", at);
    // Must come before the index is read: on an empty list, size() - 1 is unsigned and would wrap
    // to a huge number.
    if (list.empty())
        at.Field("levels").Fail("expected at least one level");
    // The upper bound is the last level, so five levels allow 0 to 4. The cap of 1000000 is
    // applied before the cast, so the size always fits an int.
    content.levelIndex = ReadIntIn(root, "levelIndex", 0, 0, static_cast<int>(std::min<std::size_t>(list.size() - 1, 1000000)), at);
    ForEachEntry(root, "levels", at, true, [&](const json& o, const ContentPath& item) {
        auto level = std::make_shared<Level>();
        level->id = RequireString(o, "id", "the level's saved id", item);
        // The database is a list in file order, because levelIndex counts into it, so duplicates
        // are found by scanning the levels read so far.
        for (const auto& other : content.database->levels)
            if (other->id == level->id)
                item.Field("id").Fail("\"" + level->id + "\" is used twice; the two levels would share their saves");
        level->scene.name = RequireString(o, "scene", "the level scene's name (its course file is content/levels/<scene>.json)", item);
        // The name becomes part of a file path below. Without separators and dots it cannot lead
        // out of the levels directory or bring its own extension.
        if (level->scene.name.find_first_of("/\\.") != std::string::npos)
            item.Field("scene").Fail("expected a plain scene name without \"/\", \"\\\" or \".\"");
        // These literals must stay equal to GameContent's SCENE_LOADING and SCENE_GAME:
        // GameContent::Load loads no course for those names.
        if (level->scene.name == "Loading" || level->scene.name == "Game")
            item.Field("scene").Fail("\"" + level->scene.name + "\" is one of the game's own scenes, not a level scene");
        // Relative to the content directory: a scene named "Ice" gives "levels/Ice.json".
        level->scene.path = "levels/" + level->scene.name + ".json";
        level->character = ReadNamed(o, "character", characters, "character in content/data/Characters.json", true, item);
        level->setupOverride = ReadNamed(o, "setupOverride", setups, "level set-up in content/data/LevelSetups.json", false, item);
        level->music = ReadString(o, "music", "", item);
        content.database->levels.push_back(std::move(level));
    });
    return content;
}

std::shared_ptr<GameData> LoadGameData(const std::string& contentDir, const std::string& file, const LevelSetupTable& setups)
{
    const ContentTable table = ReadContentTable(contentDir, file);
    const json& root = table.root;
    const ContentPath& at = table.at;
    auto data = std::make_shared<GameData>();
    // A missing field keeps the value GameData starts with.
    data->moneyPerDistance = ReadFloatIn(root, "moneyPerDistance", data->moneyPerDistance, 0.0f, 1.0e6f, at);
    data->defaultLevelSetup = ReadNamed(root, "defaultLevelSetup", setups, "level set-up in content/data/LevelSetups.json", true, at);
    return data;
}

void RegisterGameModules(ModuleFactory& factory, const std::string& contentDir, LevelSetupTable setups, std::shared_ptr<GameData>* loaded)
{
    // The factory runs after this function has returned, so it owns its copies of the directory
    // and the set-ups. Only loaded is a bare pointer, and its target must still exist when the
    // module list is read.
    factory.Register("GameInitModule", [contentDir, setups = std::move(setups), loaded](const json& settings, const ContentPath& at) {
        auto module = std::make_shared<GameInitModule>();
        const std::string file = ReferencedContentFile(settings, "gameData", contentDir, at);
        module->gameData = LoadGameData(contentDir, file, setups);
        // The caller and the module share one GameData object, so a change through either is seen
        // by both. If the slot were built twice, the later object would replace the earlier one
        // here.
        if (loaded)
            *loaded = module->gameData;
        return module;
    });
}

} // namespace Kestova
