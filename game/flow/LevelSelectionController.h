#pragma once
// The selected level and the furthest level ever prepared, kept in the default save file under
// "selected_level_id" and "max_reached_level_index". Without a save controller reads are empty
// or 0 and writes are dropped.
#include <string>

namespace Kestova {

class LevelSelectionController {
public:
    static constexpr const char* SelectedLevelKey = "selected_level_id";
    static constexpr const char* MaxReachedLevelKey = "max_reached_level_index";

    // Empty until a level has been completed.
    static std::string GetSelectedLevelId();
    static void SetSelectedLevelId(const std::string& levelId);
    static int MaxReachedLevelIndex();
    // True (and saved) only when levelIndex is above the stored maximum.
    static bool MarkLevelReached(int levelIndex);
};

} // namespace Kestova
