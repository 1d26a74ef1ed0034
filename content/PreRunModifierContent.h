#pragma once
// The pre-run modifiers' authored data (content/data/PreRunModifiers.json: each modifier's
// upgrade line, title, icon, bonus, duration and gem price) and the "PreRunModifiers" module.
// A bad file throws Platform::ContentError naming the file and the field.
#include <memory>
#include <string>

namespace Kestova {

class ModuleFactory;
struct PreRunModifierDatabase;

constexpr const char* PRE_RUN_MODIFIERS_FILE = "data/PreRunModifiers.json";

// `file` is relative to the content directory.
std::shared_ptr<PreRunModifierDatabase> LoadPreRunModifierDatabase(const std::string& contentDir, const std::string& file);

// "PreRunModifierInitModule" slots of the module list: `modifierDatabase` names the database
// file. The database read is also handed to `loaded` (the popup's slots are built from it).
void RegisterPreRunModifierModule(ModuleFactory& factory, const std::string& contentDir,
                                  std::shared_ptr<PreRunModifierDatabase>* loaded = nullptr);

} // namespace Kestova
