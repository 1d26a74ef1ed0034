#pragma once
#include <memory>
#include <optional>

#include "persistence/SaveFileMetadata.h"
#include "persistence/cloud/CloudConflictResolution.h"

namespace Kestova {

class SaveFile;

// Outcome of CloudSaveManager::SyncFromCloud. resolvedSave is the file to use from now on: a
// freshly read and initialised cloud copy for CloudPreferred, the local file (possibly none)
// in every other case, failures included.
struct CloudSyncResult {
    bool success = false;
    std::shared_ptr<SaveFile> resolvedSave;
    CloudConflictResolution resolution = CloudConflictResolution::NoConflict;
    SaveFileMetadata localMetadata;
    std::optional<SaveFileMetadata> cloudMetadata;  // empty when the cloud had no copy
};

} // namespace Kestova
