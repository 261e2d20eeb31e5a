#include "platform/store/SqliteKeyValueStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include <fmt/format.h>

#include "platform/services/Log.h"

namespace platform {

namespace {

// The exact schema; Open compares what it finds in the file against this text.
constexpr const char* kCreateTable = "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT NOT NULL)";

// Resets and unbinds a cached statement when the call that used it ends, on every path.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : _statement(statement) {}
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    ~StatementUse() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }

private:
    sqlite3_stmt* _statement;
};

// Binds without copying (the caller's text outlives the step). An empty view may have no data
// pointer, which SQLite would store as NULL: bind "" instead so NOT NULL holds for empty values.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(statement, index, data, static_cast<sqlite3_uint64>(text.size()), nullptr,
                               SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return data != nullptr ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

// Runs one statement to completion; the first column of its first row goes to `firstRow`.
int Run(sqlite3* db, const char* sql, std::string* firstRow = nullptr) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (first && firstRow != nullptr) *firstRow = ColumnText(statement, 0);
        first = false;
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::Open(const std::filesystem::path& dataDir,
                                                               std::string& error, bool* damaged) {
    namespace fs = std::filesystem;
    if (damaged != nullptr) *damaged = false;
    const auto markDamaged = [damaged] {
        if (damaged != nullptr) *damaged = true;
    };
    if (dataDir.empty()) {
        error = "no data directory given for the save file";
        return nullptr;
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        error = fmt::format("cannot create the data directory '{}': {}", dataDir.string(), ec.message());
        return nullptr;
    }
    if (!fs::is_directory(dataDir, ec)) {
        error = fmt::format("the data directory '{}' is not a directory", dataDir.string());
        return nullptr;
    }
    // The journal is created beside the file, so the directory itself must be writable.
    if (access(dataDir.c_str(), W_OK | X_OK) != 0) {
        error = fmt::format("the data directory '{}' is not writable: {}", dataDir.string(),
                            std::strerror(errno));
        return nullptr;
    }
    const fs::path path = dataDir / kFileName;
    if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) {
        error = fmt::format("the save file '{}' exists but is not a regular file", path.string());
        return nullptr;
    }

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](std::string_view what) {
        const int primary = rc & 0xff;
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) markDamaged();
        error = fmt::format("the save file '{}' {}: {}", path.string(), what,
                            db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        return nullptr;
    };
    if (rc != SQLITE_OK) return fail("cannot be opened");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    if (sqlite3_db_readonly(db, "main") == 1) {
        error = fmt::format("the save file '{}' is read-only", path.string());
        sqlite3_close_v2(db);
        return nullptr;
    }
    std::string check;
    // The first read of the file: NOTADB shows here.
    if ((rc = Run(db, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail("is not a usable database");
    if (check != "ok") {
        markDamaged();
        error = fmt::format("the save file '{}' is damaged: {}", path.string(), check);
        sqlite3_close_v2(db);
        return nullptr;
    }

    std::string schema;
    if ((rc = Run(db, "SELECT sql FROM sqlite_master WHERE type='table' AND name='kv'", &schema)) !=
        SQLITE_OK)
        return fail("cannot be read");
    if (schema.empty()) {
        if ((rc = Run(db, kCreateTable)) != SQLITE_OK) return fail("cannot be set up");
    } else if (schema != kCreateTable) {
        markDamaged();
        error =
            fmt::format("the save file '{}' holds a table 'kv' of another shape: {}", path.string(), schema);
        sqlite3_close_v2(db);
        return nullptr;
    }

    // Only a file found to be ours is switched (the switch rewrites its header).
    // Durability: a write-ahead log with synchronous=NORMAL. The game saves during play (after each
    // level result, purchase and chest claim), so a commit must be cheap: in WAL mode it appends the
    // changed pages to save.db-wal and syncs only at checkpoints. A process killed at any moment
    // (also inside a commit) leaves the last committed value whole: an unfinished frame in the log is
    // ignored on the next open. A power cut may lose the last commits, never the file. The mode is
    // set explicitly, since a file is opened in the mode it was left in.
    std::string mode;
    rc = Run(db, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) return fail("is not a usable database");
    if (mode != "wal") {
        error = fmt::format("the save file '{}' cannot use a write-ahead log (journal mode is '{}')",
                            path.string(), mode);
        sqlite3_close_v2(db);
        return nullptr;
    }
    if ((rc = Run(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail("cannot be configured");
    std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore(db, path));
    if (!store->Prepare(error)) return nullptr;
    return store;
}

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::OpenSettingAsideDamaged(
    const std::filesystem::path& dataDir, std::string& error, std::string& notice) {
    namespace fs = std::filesystem;
    notice.clear();
    bool damaged = false;
    std::unique_ptr<SqliteKeyValueStore> store = Open(dataDir, error, &damaged);
    if (store || !damaged) return store;

    // The damaged file and its journals move aside under one name; nothing is deleted.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const fs::path path = dataDir / kFileName;
    fs::path aside = dataDir / fmt::format("{}.damaged.{}", kFileName, stamp);
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = dataDir / fmt::format("{}.damaged.{}-{}", kFileName, stamp, n);
    const std::string reason = error;
    fs::rename(path, aside, ec);
    if (ec) {
        error = fmt::format("{}; it could not be moved aside: {}", reason, ec.message());
        return nullptr;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path side = path;
        side += suffix;
        if (!fs::exists(side, ec)) continue;
        fs::path sideAside = aside;
        sideAside += suffix;
        fs::rename(side, sideAside, ec);
    }
    store = Open(dataDir, error);
    if (store)
        notice = fmt::format("{}; it was moved to '{}' and a fresh save was started", reason, aside.string());
    return store;
}

SqliteKeyValueStore::SqliteKeyValueStore(sqlite3* db, std::filesystem::path path)
    : _db(db), _path(std::move(path)) {}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    for (sqlite3_stmt* statement : {_get, _set, _has, _delete, _copy, _keys}) sqlite3_finalize(statement);
    sqlite3_close_v2(_db);
}

bool SqliteKeyValueStore::Prepare(std::string& error) {
    const struct {
        sqlite3_stmt** statement;
        const char* sql;
    } statements[] = {
        {&_get, "SELECT value FROM kv WHERE key = ?1"},
        {&_set,
         "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&_has, "SELECT 1 FROM kv WHERE key = ?1"},
        {&_delete, "DELETE FROM kv WHERE key = ?1"},
        // One statement, so the copy is one transaction and the value never leaves SQLite. The WHERE
        // clause also keeps the upsert's ON CONFLICT from being parsed as a join constraint.
        {&_copy,
         "INSERT INTO kv(key, value) SELECT ?2, value FROM kv WHERE key = ?1 "
         "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&_keys, "SELECT key FROM kv ORDER BY key"},
    };
    for (const auto& s : statements) {
        if (sqlite3_prepare_v3(_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.statement, nullptr) !=
            SQLITE_OK) {
            error = fmt::format("the save file '{}' cannot be used: {}", _path.string(), sqlite3_errmsg(_db));
            return false;
        }
    }
    return true;
}

void SqliteKeyValueStore::LogFailure(const char* operation, std::string_view key, int code) const {
    Log::Error("store: {} '{}' failed in '{}': {} ({})", operation, key, _path.string(), sqlite3_errmsg(_db),
               code);
}

std::optional<std::string> SqliteKeyValueStore::Get(std::string_view key) {
    if (!IsValidKey(key)) {
        Log::Warning("store: get refused: the key contains a NUL byte");
        return std::nullopt;
    }
    StatementUse use(_get);
    int rc = BindText(_get, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(_get);
    if (rc == SQLITE_ROW) return ColumnText(_get, 0);
    if (rc != SQLITE_DONE) LogFailure("get", key, rc);
    return std::nullopt;
}

bool SqliteKeyValueStore::Set(std::string_view key, std::string_view value) {
    if (!IsValidKey(key)) {
        Log::Warning("store: set refused: the key contains a NUL byte");
        return false;
    }
    StatementUse use(_set);
    int rc = BindText(_set, 1, key);
    if (rc == SQLITE_OK) rc = BindText(_set, 2, value);
    if (rc == SQLITE_OK) rc = sqlite3_step(_set);
    if (rc == SQLITE_DONE) return true;
    LogFailure("set", key, rc);
    return false;
}

bool SqliteKeyValueStore::Has(std::string_view key) {
    if (!IsValidKey(key)) {
        Log::Warning("store: has refused: the key contains a NUL byte");
        return false;
    }
    StatementUse use(_has);
    int rc = BindText(_has, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(_has);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) LogFailure("has", key, rc);
    return false;
}

bool SqliteKeyValueStore::Delete(std::string_view key) {
    if (!IsValidKey(key)) {
        Log::Warning("store: delete refused: the key contains a NUL byte");
        return false;
    }
    StatementUse use(_delete);
    int rc = BindText(_delete, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(_delete);
    if (rc == SQLITE_DONE) return true;
    LogFailure("delete", key, rc);
    return false;
}

bool SqliteKeyValueStore::Copy(std::string_view from, std::string_view to) {
    if (!IsValidKey(from) || !IsValidKey(to)) {
        Log::Warning("store: copy refused: a key contains a NUL byte");
        return false;
    }
    StatementUse use(_copy);
    int rc = BindText(_copy, 1, from);
    if (rc == SQLITE_OK) rc = BindText(_copy, 2, to);
    if (rc == SQLITE_OK) rc = sqlite3_step(_copy);
    if (rc != SQLITE_DONE) {
        LogFailure("copy", from, rc);
        return false;
    }
    if (sqlite3_changes(_db) == 0) {
        Log::Warning("store: copy '{}' to '{}' failed: no value under '{}'", from, to, from);
        return false;
    }
    return true;
}

std::vector<std::string> SqliteKeyValueStore::Keys() {
    std::vector<std::string> keys;
    StatementUse use(_keys);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(_keys)) == SQLITE_ROW) keys.push_back(ColumnText(_keys, 0));
    if (rc != SQLITE_DONE) {
        LogFailure("keys", "", rc);
        return {};
    }
    return keys;
}

}  // namespace platform
