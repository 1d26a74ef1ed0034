#pragma once
// The embedded store: one SQLite database in the data directory, in WAL mode with
// synchronous=FULL, one transaction per write. Connections are pooled, one per request in flight.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "cloud/CloudStore.h"

struct sqlite3;

namespace Kestova::Cloud {

class SqliteCloudStore final : public CloudStore {
public:
    // Creates the directory's database when missing; throws StoreError when it cannot be opened.
    SqliteCloudStore(const std::string& dataDir, int connections);
    ~SqliteCloudStore() override;

    std::optional<StoredSave> Get(const std::string& player, const std::string& name) override;
    PutOutcome Put(const std::string& player, const std::string& name, const StoredSave& save) override;
    bool Delete(const std::string& player, const std::string& name) override;
    bool Healthy() override;
    const char* Kind() const override { return "sqlite"; }

    static std::string DatabasePath(const std::string& dataDir);

private:
    class Lease;
    sqlite3* Open();

    std::string path;
    std::mutex mutex;
    // Writers queue here, in arrival order, rather than in SQLite's sleeping busy handler.
    std::mutex writeMutex;
    std::condition_variable returned;
    std::vector<sqlite3*> idle;
    std::vector<sqlite3*> all;
};

} // namespace Kestova::Cloud
