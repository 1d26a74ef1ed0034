/*
 * Reads and writes level progress through save objects fetched by key on every call. A write
 * changes the object first and then tells the save controller that saving is required.
 */
#include "game/flow/LevelSelectionController.h"

#include "persistence/SaveController.h"
#include "persistence/SimpleIntSave.h"
#include "persistence/SimpleStringSave.h"

namespace Kestova {

std::string LevelSelectionController::GetSelectedLevelId()
{
    auto* save = SaveController::GetSaveObject<SimpleStringSave>(SelectedLevelKey);
    // The value itself can be unset, which reads as an empty id.
    return save && save->value ? *save->value : std::string();
}

void LevelSelectionController::SetSelectedLevelId(const std::string& levelId)
{
    auto* save = SaveController::GetSaveObject<SimpleStringSave>(SelectedLevelKey);
    if (!save)
        return;
    save->value = levelId;
    SaveController::MarkAsSaveIsRequired();
}

int LevelSelectionController::MaxReachedLevelIndex()
{
    auto* save = SaveController::GetSaveObject<SimpleIntSave>(MaxReachedLevelKey);
    return save ? save->value : 0;
}

bool LevelSelectionController::MarkLevelReached(int levelIndex)
{
    auto* save = SaveController::GetSaveObject<SimpleIntSave>(MaxReachedLevelKey);
    // With 3 stored, a call with 2 or 3 changes nothing, while 4 is stored and returns true.
    if (!save || save->value >= levelIndex)
        return false;
    save->value = levelIndex;
    SaveController::MarkAsSaveIsRequired();
    return true;
}

} // namespace Kestova
