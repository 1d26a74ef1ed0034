#pragma once
// The "Game Settings" start-up module: puts the authored game data in force. It is read by the
// game scene only, but stands after "Save Controller" in the module list like every game module.
#include <memory>
#include <string>

#include "startup/InitModule.h"

namespace Kestova {

struct GameData;

class GameInitModule : public InitModule {
public:
    static constexpr RegisterModuleAttribute Registration{"Game Settings", false, 0};
    static constexpr const char* Name = "Game Settings";

    std::shared_ptr<GameData> gameData;

    std::string ModuleName() const override { return Name; }
    // Finishes in one step. Without game data GameData::Data stays as it was; the game
    // controller reports it.
    Platform::Routine InitAsync(Platform::GameObject& owner) override;
    // Takes the data out of force when it is this module's.
    void Unload() override;
};

} // namespace Kestova
