#pragma once
// The shared store for deployments of several processes: one PostgreSQL database. Each write is
// one upsert whose row lock serialises concurrent uploads for a player across every process.
// Connections are pooled; a broken one is replaced on its next use.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "cloud/CloudStore.h"

namespace Kestova::Cloud {

class PostgresCloudStore final : public CloudStore {
public:
    // `connection` is a libpq connection string (empty: the PG* environment). Throws StoreError
    // when the database cannot be reached; the message never repeats the connection string.
    PostgresCloudStore(std::string connection, int connections);
    ~PostgresCloudStore() override;

    std::optional<StoredSave> Get(const std::string& player, const std::string& name) override;
    PutOutcome Put(const std::string& player, const std::string& name, const StoredSave& save) override;
    bool Delete(const std::string& player, const std::string& name) override;
    bool Healthy() override;
    const char* Kind() const override { return "postgresql"; }

private:
    class Lease;
    struct Connection; // one libpqxx connection

    std::unique_ptr<Connection> Connect();

    std::string connectionString;
    std::mutex mutex;
    std::condition_variable returned;
    std::vector<std::unique_ptr<Connection>> idle;
};

} // namespace Kestova::Cloud
