#pragma once
// SqliteKeyValueStore: the KeyValueStore of a real run, kept in `save.db` in the data directory, one
// row per key in the table kv(key TEXT PRIMARY KEY, value TEXT NOT NULL).
//
// Contracts, beyond those of KeyValueStore.h
//   - Open creates the directory (with parents) and the file as needed and checks what it finds: a
//     directory that cannot be made or written, a save.db that is not an SQLite database, is damaged,
//     is read-only, or holds a `kv` table of another shape gives null and one clear message naming
//     the path. Open never deletes, moves or rewrites an existing file it cannot use.
//   - Every write is one transaction, committed before the call returns: a process killed after it
//     returned keeps the value, one killed during it keeps the previous value whole. The file is kept
//     in WAL mode (save.db-wal and save.db-shm beside it while open), synced at checkpoints: a
//     power cut may lose the latest commits but never damages the file (see the pragmas in the .cpp).
//   - Values go in and out through bound parameters only; no SQL is ever built from keys or values.
//   - Another process holding a lock is waited for up to kBusyTimeoutMs before a call fails.
//   - One connection, main thread only. Do not carry an open store across fork().

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteKeyValueStore final : public KeyValueStore {
public:
    static constexpr const char* kFileName = "save.db";
    static constexpr int kBusyTimeoutMs = 2000;

    // `damaged` (when given) tells a file that is damaged or not ours (not a database, a failed
    // check, a kv table of another shape) from a place that cannot be used (rights, a directory).
    static std::unique_ptr<SqliteKeyValueStore> Open(const std::filesystem::path& dataDir, std::string& error,
                                                     bool* damaged = nullptr);
    // Open, but a damaged save.db (and its -wal/-shm/-journal) is renamed to
    // "save.db.damaged.<UTC time>" and a fresh store is opened; `notice` then says so in one line.
    // The damaged file is never deleted; a place that cannot be used still fails as in Open.
    static std::unique_ptr<SqliteKeyValueStore> OpenSettingAsideDamaged(const std::filesystem::path& dataDir,
                                                                        std::string& error,
                                                                        std::string& notice);
    ~SqliteKeyValueStore() override;

    std::optional<std::string> Get(std::string_view key) override;
    bool Set(std::string_view key, std::string_view value) override;
    bool Has(std::string_view key) override;
    bool Delete(std::string_view key) override;
    bool Copy(std::string_view from, std::string_view to) override;
    std::vector<std::string> Keys() override;

    const std::filesystem::path& Path() const { return _path; }  // the save.db file

private:
    SqliteKeyValueStore(sqlite3* db, std::filesystem::path path);
    bool Prepare(std::string& error);
    void LogFailure(const char* operation, std::string_view key, int code) const;

    sqlite3* _db = nullptr;
    std::filesystem::path _path;
    sqlite3_stmt* _get = nullptr;
    sqlite3_stmt* _set = nullptr;
    sqlite3_stmt* _has = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _copy = nullptr;
    sqlite3_stmt* _keys = nullptr;
};

}  // namespace platform
