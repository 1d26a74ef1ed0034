#pragma once
// The run cycle's authored data: the launch set-ups (content/data/LevelSetups.json), the
// characters (Characters.json), the levels database (Levels.json), the game data
// (GameData.json), and the "GameInitModule" slot of the module list. Every loader throws
// Platform::ContentError naming the file and the field.
#include <map>
#include <memory>
#include <string>

namespace Kestova {

class LevelsDatabase;
class ModuleFactory;
class PrefabRegistry;
struct Character;
struct GameData;
struct LevelSetup;
struct UpgradeCatalogue;

constexpr const char* LEVEL_SETUPS_FILE = "data/LevelSetups.json";
constexpr const char* CHARACTERS_FILE = "data/Characters.json";
constexpr const char* LEVELS_FILE = "data/Levels.json";
constexpr const char* GAME_DATA_FILE = "data/GameData.json";

using LevelSetupTable = std::map<std::string, std::shared_ptr<LevelSetup>>;
using CharacterTable = std::map<std::string, std::shared_ptr<Character>>;

struct LevelsContent {
    std::shared_ptr<LevelsDatabase> database;
    int levelIndex = 0; // the game controller's fallback level
};

LevelSetupTable LoadLevelSetups(const std::string& contentDir, const PrefabRegistry& prefabs);
CharacterTable LoadCharacters(const std::string& contentDir, const PrefabRegistry& prefabs, const UpgradeCatalogue& upgrades);
LevelsContent LoadLevels(const std::string& contentDir, const CharacterTable& characters, const LevelSetupTable& setups);
// `file` is relative to the content directory.
std::shared_ptr<GameData> LoadGameData(const std::string& contentDir, const std::string& file, const LevelSetupTable& setups);

// "GameInitModule" slots: `gameData` names the game data file; the loaded data is also handed to
// `loaded` so the content keeps the object the module puts in force.
void RegisterGameModules(ModuleFactory& factory, const std::string& contentDir, LevelSetupTable setups,
                         std::shared_ptr<GameData>* loaded = nullptr);

} // namespace Kestova
