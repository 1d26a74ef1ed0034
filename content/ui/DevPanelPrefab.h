#pragma once
// The developer panel on its own canvas above the pages ("Dev Panel/Safe Area/Toggle", and the
// buttons under "Dev Panel/Safe Area/Buttons": "Add Coins", "Add Gems", "Level 1" .. "Level 4").
#include <memory>
#include <string>

namespace Kestova {

class DevPanel;
class LevelsDatabase;

DevPanel* BuildDevPanel(std::shared_ptr<const LevelsDatabase> levels);

} // namespace Kestova

namespace Kestova {

class ModuleFactory;

// "DevPanelInitModule": its "settings" names the panel's settings file ({"isEnabled": bool}).
void RegisterDevPanelModule(ModuleFactory& factory, const std::string& contentDir);

} // namespace Kestova
