#pragma once
// The developer panel's buttons: coins and gems through the wallet, and jumps to the first four
// levels through the level selection and the save, as play would make them.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace Platform {
class Button;
}

namespace Kestova {

class DevPanel;
class LevelsDatabase;

class DevPanelGameButtons : public Platform::Behaviour {
public:
    static constexpr int CoinsGrant = 1000;
    static constexpr int GemsGrant = 100;

    // Authored.
    std::shared_ptr<const LevelsDatabase> levelsDatabase;
    Platform::Ref<Platform::Button> addCoinsButton, addGemsButton;
    Platform::Ref<Platform::Button> level1Button, level2Button, level3Button, level4Button;

    void Awake() override;

    // Selects the level, saves, and reloads the scene that holds the panel; the game controller
    // then starts the selected level. An index beyond the level list logs an error and changes nothing.
    void LoadLevel(int levelIndex);

private:
    void OnAddCoins();
    void OnAddGems();

    Platform::Ref<DevPanel> devPanel;
};

} // namespace Kestova
