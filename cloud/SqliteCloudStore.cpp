/*
 * Keeps saves in one SQLite file, reached through a pool of connections opened up front.
 * Operations borrow a handle through Lease, run SQL through Statement, and wrap writes in
 * Transaction; SQLite errors surface as StoreError. These objects rely on reverse destruction:
 * statements are finalized first, then an open transaction is rolled back, then the handle returns
 * to the pool. `all` owns the handles until the store ends, while `idle` lists those free now.
 * Writers also queue on writeMutex.
 */
#include "cloud/SqliteCloudStore.h"

#include <sqlite3.h>

#include <filesystem>

namespace Kestova::Cloud {
namespace {

// sqlite3_errmsg describes the connection's latest failed call, so this must run before any other
// call on `db`.
[[noreturn]] void Fail(sqlite3* db, const std::string& what)
{
    throw StoreError("sqlite: " + what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

void Exec(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // SQLite allocates the message, so it is copied before being freed.
        std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw StoreError(std::string("sqlite: ") + sql + ": " + text);
    }
}

// One prepared statement with bound parameters; nothing from a request is ever part of the SQL.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db(db)
    {
        // If this throws, the destructor does not run, but nothing leaks: SQLite sets the
        // statement to null on failure.
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
            Fail(db, "prepare");
    }
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const std::string& text)
    {
        // Parameter numbers start at 1. SQLITE_TRANSIENT makes SQLite copy the text, so the
        // argument need not outlive the call.
        if (sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
            Fail(db, "bind");
        return *this;
    }
    Statement& Bind(int index, std::int64_t value)
    {
        if (sqlite3_bind_int64(statement, index, value) != SQLITE_OK)
            Fail(db, "bind");
        return *this;
    }
    // True while a row is there.
    bool Step()
    {
        int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW)
            return true;
        // Anything but a row or the end is an error, including a lock still held when the busy
        // timeout runs out.
        if (rc != SQLITE_DONE)
            Fail(db, "step");
        return false;
    }
    std::string Text(int column) const
    {
        // The text is fetched before its length, since the fetch may convert the value and change
        // the byte count. SQLite's pointer is valid only until the next step, hence the copy; NULL
        // reads as an empty string.
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(statement, column); }

private:
    sqlite3* db;
    sqlite3_stmt* statement = nullptr;
};

// Rolls back unless committed, so a failed write leaves nothing half done.
class Transaction {
public:
    // If BEGIN fails, the destructor does not run, so no ROLLBACK is sent without a transaction.
    explicit Transaction(sqlite3* db) : db(db) { Exec(db, "BEGIN IMMEDIATE"); }
    ~Transaction()
    {
        // The result is ignored because a destructor must not throw.
        if (!committed)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit()
    {
        Exec(db, "COMMIT");
        // Set only after COMMIT succeeds; if it fails, the destructor still rolls back.
        committed = true;
    }

private:
    sqlite3* db;
    bool committed = false;
};

} // namespace

// Lends one handle to one thread for the length of a scope, waiting without a time limit if none
// is free. The handle stays open when it is returned.
class SqliteCloudStore::Lease {
public:
    explicit Lease(SqliteCloudStore& store) : store(store)
    {
        std::unique_lock lock(store.mutex);
        store.returned.wait(lock, [&] { return !store.idle.empty(); });
        db = store.idle.back();
        store.idle.pop_back();
    }
    ~Lease()
    {
        {
            std::lock_guard lock(store.mutex);
            store.idle.push_back(db);
        }
        store.returned.notify_one();
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    sqlite3* operator*() const { return db; }

private:
    SqliteCloudStore& store;
    sqlite3* db = nullptr;
};

std::string SqliteCloudStore::DatabasePath(const std::string& dataDir)
{
    return (std::filesystem::path(dataDir) / "cloud-saves.sqlite3").string();
}

SqliteCloudStore::SqliteCloudStore(const std::string& dataDir, int connections) : path(DatabasePath(dataDir))
{
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error)
        throw StoreError("cannot create the data directory " + dataDir + ": " + error.message());
    // A throwing constructor skips the destructor, so the handles opened so far are closed by
    // hand.
    try {
        sqlite3* first = Open();
        // WAL mode is recorded in the database file, so the connections opened later use it too.
        // It lets reads go on while a write is under way.
        Exec(first, "PRAGMA journal_mode=WAL");
        Exec(first,
             "CREATE TABLE IF NOT EXISTS saves ("
             " player TEXT NOT NULL, name TEXT NOT NULL, json TEXT NOT NULL,"
             " timestamp_unix INTEGER NOT NULL, save_count INTEGER NOT NULL,"
             " PRIMARY KEY (player, name)) WITHOUT ROWID");
        // Starts at 1 because `first` is already open; a count of 0 or less still leaves one
        // connection.
        for (int i = 1; i < std::max(1, connections); ++i)
            Open();
    } catch (...) {
        for (sqlite3* db : all)
            sqlite3_close_v2(db);
        throw;
    }
    idle = all;
}

SqliteCloudStore::~SqliteCloudStore()
{
    // Every Lease must have ended by now, since a borrowed handle is closed here as well.
    for (sqlite3* db : all)
        sqlite3_close_v2(db);
}

sqlite3* SqliteCloudStore::Open()
{
    sqlite3* db = nullptr;
    // NOMUTEX means no two threads may use a handle at the same time; Lease keeps to that.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and has to be
        // closed.
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
        throw StoreError("sqlite: cannot open " + path + ": " + message);
    }
    all.push_back(db);
    // An acknowledged upload survives a crash of the process and of the machine.
    Exec(db, "PRAGMA synchronous=FULL");
    // Waits up to 10 seconds for a lock held through another connection, such as another
    // process's, before failing.
    sqlite3_busy_timeout(db, 10000);
    return db;
}

std::optional<StoredSave> SqliteCloudStore::Get(const std::string& player, const std::string& name)
{
    // Takes no writeMutex, so reads do not queue behind uploads.
    Lease db(*this);
    Statement select(*db, "SELECT json, timestamp_unix, save_count FROM saves WHERE player = ?1 AND name = ?2");
    select.Bind(1, player).Bind(2, name);
    if (!select.Step())
        return std::nullopt;
    return StoredSave{select.Text(0), SaveFileMetadata(select.Int(1), static_cast<std::int32_t>(select.Int(2)))};
}

PutOutcome SqliteCloudStore::Put(const std::string& player, const std::string& name, const StoredSave& save)
{
    // Locked before the Lease, so waiting writers hold no pooled connection and leave the rest to
    // readers.
    std::lock_guard writer(writeMutex);
    Lease db(*this);
    // BEGIN IMMEDIATE takes the write lock first, so the comparison and the write are one step.
    Transaction transaction(*db);
    Statement upsert(*db,
                     "INSERT INTO saves (player, name, json, timestamp_unix, save_count) VALUES (?1, ?2, ?3, ?4, ?5)"
                     " ON CONFLICT (player, name) DO UPDATE SET json = excluded.json,"
                     " timestamp_unix = excluded.timestamp_unix, save_count = excluded.save_count"
                     " WHERE excluded.save_count > saves.save_count OR"
                     " (excluded.save_count = saves.save_count AND excluded.timestamp_unix > saves.timestamp_unix)");
    // With save count 5 and timestamp 100 stored, (6, 50) and (5, 101) replace the copy; (5, 100)
    // and (4, 999) change nothing.
    upsert.Bind(1, player).Bind(2, name).Bind(3, save.json).Bind(4, save.metadata.timestampUnix)
        .Bind(5, static_cast<std::int64_t>(save.metadata.saveCount));
    upsert.Step();
    PutOutcome outcome;
    // Zero means the WHERE clause kept the stored copy; a fresh insert or a replacement counts 1.
    // The write lock is still held, so the row read next is the one compared.
    if (sqlite3_changes(*db) == 0) {
        Statement select(*db, "SELECT json, timestamp_unix, save_count FROM saves WHERE player = ?1 AND name = ?2");
        select.Bind(1, player).Bind(2, name);
        if (!select.Step())
            throw StoreError("sqlite: the stored copy vanished inside its transaction");
        outcome.stored = SaveFileMetadata(select.Int(1), static_cast<std::int32_t>(select.Int(2)));
        // A tie in metadata counts as a resend only if the JSON text is identical too.
        bool same = outcome.stored == save.metadata && select.Text(0) == save.json;
        outcome.result = same ? PutResult::Unchanged : PutResult::Conflict;
    }
    transaction.Commit();
    return outcome;
}

bool SqliteCloudStore::Delete(const std::string& player, const std::string& name)
{
    std::lock_guard writer(writeMutex);
    Lease db(*this);
    Transaction transaction(*db);
    Statement remove(*db, "DELETE FROM saves WHERE player = ?1 AND name = ?2");
    remove.Bind(1, player).Bind(2, name);
    remove.Step();
    // The count belongs to the latest write on this connection, which no other thread can use
    // during the Lease.
    bool removed = sqlite3_changes(*db) > 0;
    transaction.Commit();
    return removed;
}

bool SqliteCloudStore::Healthy()
{
    try {
        // Waits for a free handle like any request, so the answer is delayed while all are in use.
        Lease db(*this);
        Statement probe(*db, "SELECT 1");
        return probe.Step();
    } catch (const StoreError&) {
        return false;
    }
}

} // namespace Kestova::Cloud
