#pragma once
// KeyValueStore: the game's persistent strings by key (the save, its backups, settings of the player).
//
//   KeyValueStore         the interface game code sees (GameServices::store)
//   MemoryKeyValueStore   in memory, for tests; can be told to refuse writes
//   SqliteKeyValueStore   the save.db file in the data directory
//
// Contracts (every implementation)
//   - Nothing throws to the caller. Every failure returns false (Get: nullopt) and writes one log line
//     naming the operation and the key; absence alone is not a failure and logs nothing.
//   - A key is any byte string without a NUL byte ('\0' keys are refused as failures), the empty string
//     included. A value is any byte string, empty included; both are returned exactly as stored.
//   - Set inserts or overwrites. Delete of an absent key succeeds (the key is absent afterwards).
//   - Copy(from, to) stores the value of `from` under `to` (overwriting `to`) without handing it to the
//     caller; a missing `from` is a failure and leaves `to` untouched. Copy onto itself succeeds.
//   - Keys() lists every key once, sorted by bytes (as std::string's operator< sorts).
//   - Each successful write is complete when the call returns: nothing is batched for later.
//   - Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class KeyValueStore {
public:
    KeyValueStore() = default;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;
    virtual ~KeyValueStore() = default;

    virtual std::optional<std::string> Get(std::string_view key) = 0;
    virtual bool Set(std::string_view key, std::string_view value) = 0;
    virtual bool Has(std::string_view key) = 0;
    virtual bool Delete(std::string_view key) = 0;
    virtual bool Copy(std::string_view from, std::string_view to) = 0;
    virtual std::vector<std::string> Keys() = 0;

    static bool IsValidKey(std::string_view key) { return key.find('\0') == std::string_view::npos; }
};

}  // namespace platform
