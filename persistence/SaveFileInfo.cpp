// SaveFile::Info apart from the rest of SaveFile, so that reading save files needs no log facade
// (the fuzz target builds without the engine).
#include "persistence/SaveFile.h"
#include "persistence/SaveFileMetadata.h"
#include "startup/LogManager.h"

namespace Kestova {

void SaveFile::Info() const
{
    std::string when = "0001-01-01 00:00:00";
    if (lastSavedUnix >= 1)
        when = FormatUnixTime(lastSavedUnix, "%Y-%m-%d %H:%M:%S");
    LogManager::Log("Last Saved: " + when, LogCategory::Systems);
    for (const auto& c : containerList) {
        const std::string object = c->Restored() ? std::string(c->TypeName()) : "(not read yet)";
        LogManager::Log("Key: " + c->Key() + " | SaveObject: " + object, LogCategory::Systems);
    }
}

} // namespace Kestova
