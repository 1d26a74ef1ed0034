/*
 * Binds the panel's buttons to the wallet and the level flow in Awake, skipping a button that is
 * not assigned. Currency presses add a fixed grant. A level press checks the index, folds the
 * panel, stores the selection, saves, and then reloads the scene.
 */
#include "devtools/DevPanelGameButtons.h"

#include <fmt/format.h>

#include "devtools/DevPanel.h"
#include "economy/CurrencyController.h"
#include "game/flow/Level.h"
#include "game/flow/LevelSelectionController.h"
#include "game/flow/LevelsDatabase.h"
#include "persistence/SaveController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"

namespace Kestova {

void DevPanelGameButtons::Awake()
{
    devPanel = gameObject().GetComponent<DevPanel>();
    if (Platform::Button* b = addCoinsButton.Get())
        b->onClick.Add(this, &DevPanelGameButtons::OnAddCoins);
    if (Platform::Button* b = addGemsButton.Get())
        b->onClick.Add(this, &DevPanelGameButtons::OnAddGems);
    // The position in this array is the level index, so level1Button loads index 0 and
    // level4Button index 3; keep the order.
    Platform::Ref<Platform::Button> levels[] = {level1Button, level2Button, level3Button, level4Button};
    for (int i = 0; i < 4; ++i)
        if (Platform::Button* b = levels[i].Get())
            b->onClick.Add([this, i] { LoadLevel(i); }, this);
}

void DevPanelGameButtons::OnAddCoins() { CurrencyController::Add(CurrencyType::Coins, CoinsGrant, ""); }

void DevPanelGameButtons::OnAddGems() { CurrencyController::Add(CurrencyType::Gems, GemsGrant, ""); }

void DevPanelGameButtons::LoadLevel(int levelIndex)
{
    // GetLevelByIndex falls back to the first level; a jump must not.
    const bool exists = levelsDatabase && levelsDatabase->IsLevelExists(levelIndex);
    // A missing database takes the same error path as a missing level.
    const Level* level = exists ? levelsDatabase->GetLevelByIndex(levelIndex) : nullptr;
    if (!level) {
        Platform::Debug::LogError(fmt::format("[DevPanel]: Level with index {0} doesn't exist.", levelIndex));
        return;
    }
    if (DevPanel* panel = devPanel.Get())
        panel->DisablePanel();
    // The selection takes the level's id, not its index. It is set before the save and the reload,
    // since the reloaded scene starts whatever is selected by then.
    LevelSelectionController::SetSelectedLevelId(level->id);
    SaveController::Save(false, true);
    Platform::Engine* engine = Platform::Engine::Current();
    const Platform::Scene* own = gameObject().scene();
    // A negative build index means the scene is not in the build list and cannot be loaded by
    // index; the selection and the save then stand without a reload.
    if (engine && own && own->GetBuildIndex() >= 0)
        engine->Scenes().LoadScene(own->GetBuildIndex(), Platform::LoadSceneMode::Single);
}

} // namespace Kestova
