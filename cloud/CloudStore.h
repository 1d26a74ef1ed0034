#pragma once
// Where the cloud service keeps saves: one copy per (player, file name), the player being the
// SHA-256 hex of the player's secret. A write is taken only when it is newer than the stored copy
// by the game's merge rule, decided under the store's own lock, so concurrent uploads for one
// player leave the newest of them.
#include <optional>
#include <stdexcept>
#include <string>

#include "persistence/SaveFileMetadata.h"

namespace Kestova::Cloud {

struct StoredSave {
    std::string json;
    SaveFileMetadata metadata;
};

enum class PutResult {
    Stored,    // the upload is the stored copy now
    Unchanged, // the same copy was stored already (a resend after a lost answer)
    Conflict,  // the stored copy is newer or equally new; `stored` holds its metadata
};

struct PutOutcome {
    PutResult result = PutResult::Stored;
    SaveFileMetadata stored; // with Conflict
};

// Thrown for a store that cannot answer (a lost database connection, a full disk); the server
// answers 503 and has acknowledged nothing.
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class CloudStore {
public:
    virtual ~CloudStore() = default;
    virtual std::optional<StoredSave> Get(const std::string& player, const std::string& name) = 0;
    // Returns only once the copy is durable (committed and synced).
    virtual PutOutcome Put(const std::string& player, const std::string& name, const StoredSave& save) = 0;
    // False when there was nothing to delete.
    virtual bool Delete(const std::string& player, const std::string& name) = 0;
    virtual bool Healthy() = 0;
    virtual const char* Kind() const = 0;
};

} // namespace Kestova::Cloud
