/*
 * Keeps saves in one PostgreSQL table, reached through a fixed number of pool slots. Each
 * operation takes a Lease, which waits for a free slot and connects if the slot is empty or its
 * connection closed, then does its work through Run, which turns libpqxx failures into StoreError.
 * The slot goes back when the Lease ends, even after an error. The mutex guards only the idle
 * list, never a query; ordering between writers is left to the database's row locks.
 */
#include "cloud/PostgresCloudStore.h"

#include <pqxx/pqxx>

namespace Kestova::Cloud {

namespace {

// Get and Put read these columns by position: json 0, timestamp_unix 1, save_count 2.
constexpr const char* SelectSql =
    "SELECT json, timestamp_unix, save_count FROM kestova_saves WHERE player = $1 AND name = $2";
// The conflicting row stays locked to the end of the transaction whether or not it is updated,
// so a read after it in the same transaction sees the copy that won.
constexpr const char* UpsertSql =
    "INSERT INTO kestova_saves (player, name, json, timestamp_unix, save_count) VALUES ($1, $2, $3, $4, $5)"
    " ON CONFLICT (player, name) DO UPDATE SET json = excluded.json,"
    " timestamp_unix = excluded.timestamp_unix, save_count = excluded.save_count"
    " WHERE excluded.save_count > kestova_saves.save_count OR"
    " (excluded.save_count = kestova_saves.save_count AND excluded.timestamp_unix > kestova_saves.timestamp_unix)"
    " RETURNING 1";
constexpr const char* DeleteSql = "DELETE FROM kestova_saves WHERE player = $1 AND name = $2";

} // namespace

// Statements are prepared once per connection: planned once, with bound parameters only.
struct PostgresCloudStore::Connection {
    pqxx::connection db;
    explicit Connection(const std::string& options) : db(options)
    {
        db.prepare("select_save", SelectSql);
        db.prepare("upsert_save", UpsertSql);
        db.prepare("delete_save", DeleteSql);
    }
};

class PostgresCloudStore::Lease {
public:
    explicit Lease(PostgresCloudStore& store) : store(store)
    {
        {
            // The wait has no time limit: with all slots leased, a caller blocks until one comes
            // back.
            std::unique_lock lock(store.mutex);
            store.returned.wait(lock, [&] { return !store.idle.empty(); });
            connection = std::move(store.idle.back());
            store.idle.pop_back();
        }
        // Connecting happens after the mutex is released, so a slow connect does not hold up
        // threads using other slots.
        if (!connection || !connection->db.is_open()) {
            try {
                connection = store.Connect();
            } catch (...) {
                // A constructor that throws gets no destructor call, so the slot is returned by
                // hand, empty. Without this each failed connect would shrink the pool, until every
                // caller waited forever.
                connection.reset();
                Give();
                throw;
            }
        }
    }
    ~Lease() { Give(); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    // Not to be used after Drop, which leaves no connection behind.
    pqxx::connection& operator*() const { return connection->db; }
    // A connection that failed mid-request is dropped and made anew by the next lease.
    void Drop() { connection.reset(); }

private:
    // Pushes an empty slot too, so the number of slots stays constant.
    void Give()
    {
        {
            std::lock_guard lock(store.mutex);
            store.idle.push_back(std::move(connection));
        }
        store.returned.notify_one();
    }
    PostgresCloudStore& store;
    std::unique_ptr<Connection> connection;
};

namespace {

// Runs one request's work; any database failure becomes a StoreError (answered 503).
template <class Lease, class Work>
auto Run(Lease& lease, Work&& work)
{
    // Lease is a template parameter because the nested class is private and cannot be named here.
    // When `work` throws, its transaction is destroyed before a handler runs, so Drop never closes
    // a connection with a transaction still on it.
    try {
        // broken_connection derives from failure and so must be caught first; other failures keep
        // the connection.
        return work(*lease);
    } catch (const pqxx::broken_connection& e) {
        lease.Drop();
        throw StoreError(std::string("postgresql: connection lost: ") + e.what());
    } catch (const pqxx::failure& e) {
        throw StoreError(std::string("postgresql: ") + e.what());
    }
}

} // namespace

PostgresCloudStore::PostgresCloudStore(std::string connection, int connections) : connectionString(std::move(connection))
{
    try {
        // The statements of the pool's connections need the table: it comes first.
        pqxx::connection schema(connectionString);
        pqxx::work work(schema);
        // Several processes may start together: one creates the table, the others wait.
        work.exec("SELECT pg_advisory_xact_lock(7423011)");
        work.exec("CREATE TABLE IF NOT EXISTS kestova_saves ("
                  " player TEXT NOT NULL, name TEXT NOT NULL, json TEXT NOT NULL,"
                  " timestamp_unix BIGINT NOT NULL, save_count INTEGER NOT NULL,"
                  " PRIMARY KEY (player, name))");
        // Ends the transaction and so releases the advisory lock; a waiting process then finds the
        // table in place.
        work.commit();
    } catch (const pqxx::broken_connection& e) {
        throw StoreError(std::string("postgresql: cannot connect: ") + e.what());
    } catch (const pqxx::failure& e) {
        throw StoreError(std::string("postgresql: cannot prepare the table: ") + e.what());
    }
    // One connection is made at once, so a failure to connect or prepare shows at startup. With
    // `connections` = 4, three empty slots follow; 0 or less still gives one slot.
    idle.push_back(Connect());
    for (int i = 1; i < std::max(1, connections); ++i)
        idle.push_back(nullptr); // connected on first use
}

// Defined here because destroying the idle list needs the complete Connection type, which the
// header only declares.
PostgresCloudStore::~PostgresCloudStore() = default;

std::unique_ptr<PostgresCloudStore::Connection> PostgresCloudStore::Connect()
{
    // Catches every std::exception, so a failed prepare is reported as StoreError as well.
    try {
        return std::make_unique<Connection>(connectionString);
    } catch (const std::exception& e) {
        // libpq's message names host and port, never the password.
        throw StoreError(std::string("postgresql: cannot connect: ") + e.what());
    }
}

std::optional<StoredSave> PostgresCloudStore::Get(const std::string& player, const std::string& name)
{
    Lease lease(*this);
    return Run(lease, [&](pqxx::connection& db) -> std::optional<StoredSave> {
        pqxx::read_transaction tx(db);
        pqxx::result rows = tx.exec_prepared("select_save", player, name);
        if (rows.empty())
            return std::nullopt;
        return StoredSave{rows[0][0].as<std::string>(),
                          SaveFileMetadata(rows[0][1].as<std::int64_t>(), rows[0][2].as<std::int32_t>())};
    });
}

PutOutcome PostgresCloudStore::Put(const std::string& player, const std::string& name, const StoredSave& save)
{
    Lease lease(*this);
    return Run(lease, [&](pqxx::connection& db) {
        pqxx::work tx(db);
        // With save count 5 and timestamp 100 stored, an upload of (6, 50) or (5, 101) is written
        // and returns a row; (5, 100) and (4, 999) return none.
        pqxx::result written =
            tx.exec_prepared("upsert_save", player, name, save.json, save.metadata.timestampUnix, save.metadata.saveCount);
        PutOutcome outcome;
        if (written.empty()) {
            pqxx::result rows = tx.exec_prepared("select_save", player, name);
            if (rows.empty())
                throw StoreError("postgresql: the stored copy vanished inside its transaction");
            outcome.stored = SaveFileMetadata(rows[0][1].as<std::int64_t>(), rows[0][2].as<std::int32_t>());
            // Equal metadata with different JSON is still a Conflict: neither copy is newer, and
            // the stored one stays.
            bool same = outcome.stored == save.metadata && rows[0][0].as<std::string>() == save.json;
            outcome.result = same ? PutResult::Unchanged : PutResult::Conflict;
        }
        // The outcome is returned only after the commit, so a failed commit surfaces as StoreError
        // and not as success.
        tx.commit();
        return outcome;
    });
}

bool PostgresCloudStore::Delete(const std::string& player, const std::string& name)
{
    Lease lease(*this);
    return Run(lease, [&](pqxx::connection& db) {
        pqxx::work tx(db);
        pqxx::result removed = tx.exec_prepared("delete_save", player, name);
        tx.commit();
        return removed.affected_rows() > 0;
    });
}

bool PostgresCloudStore::Healthy()
{
    // The Lease is made inside the try because connecting can throw. It also replaces a closed
    // connection, so the check can succeed again once the database is back.
    try {
        Lease lease(*this);
        return Run(lease, [](pqxx::connection& db) {
            pqxx::nontransaction tx(db);
            tx.exec("SELECT 1");
            return true;
        });
    } catch (const StoreError&) {
        return false;
    }
}

} // namespace Kestova::Cloud
