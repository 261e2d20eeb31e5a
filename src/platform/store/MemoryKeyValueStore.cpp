/*
 * Keeps the pairs in an ordered map and answers reads straight from it. Set, Delete and Copy first
 * pass one shared gate, CanWrite, which refuses bad keys and plays the simulated failures before
 * the map is touched. Reads check only the key, so they neither fail on demand nor use up a
 * counted failure.
 */
#include "platform/store/MemoryKeyValueStore.h"

#include "platform/services/Log.h"

namespace platform {

bool MemoryKeyValueStore::CanWrite(const char* operation, std::string_view key) {
    // A bad key is refused first and leaves the failure count alone.
    if (!IsValidKey(key)) {
        Log::Warning("store: {} refused: the key contains a NUL byte", operation);
        return false;
    }
    // The count runs down even while _failWrites is set: after FailNextWrites(2), two writes spend
    // it and the third depends on the flag.
    if (_failNext > 0) {
        --_failNext;
        Log::Error("store: {} '{}' failed: this write is set to fail", operation, key);
        return false;
    }
    if (_failWrites) {
        Log::Error("store: {} '{}' failed: writes are set to fail", operation, key);
        return false;
    }
    return true;
}

std::optional<std::string> MemoryKeyValueStore::Get(std::string_view key) {
    if (!IsValidKey(key)) {
        Log::Warning("store: get refused: the key contains a NUL byte");
        return std::nullopt;
    }
    const auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

bool MemoryKeyValueStore::Set(std::string_view key, std::string_view value) {
    if (!CanWrite("set", key)) return false;
    const auto it = _values.find(key);
    if (it != _values.end()) {
        it->second.assign(value);
    } else {
        _values.emplace(std::string(key), std::string(value));
    }
    return true;
}

bool MemoryKeyValueStore::Has(std::string_view key) {
    if (!IsValidKey(key)) {
        Log::Warning("store: has refused: the key contains a NUL byte");
        return false;
    }
    return _values.find(key) != _values.end();
}

bool MemoryKeyValueStore::Delete(std::string_view key) {
    if (!CanWrite("delete", key)) return false;
    const auto it = _values.find(key);
    if (it != _values.end()) _values.erase(it);
    return true;
}

bool MemoryKeyValueStore::Copy(std::string_view from, std::string_view to) {
    if (!IsValidKey(from)) {
        Log::Warning("store: copy refused: the source key contains a NUL byte");
        return false;
    }
    // Checked before the lookup, so a counted failure is spent even when `from` is absent.
    if (!CanWrite("copy", to)) return false;
    const auto source = _values.find(from);
    if (source == _values.end()) {
        Log::Warning("store: copy '{}' to '{}' failed: no value under '{}'", from, to, from);
        return false;
    }
    // Tested after the lookup, so copying an absent key onto itself still fails.
    if (from == to) return true;
    return Set(to, source->second);  // map nodes never move, so the view into `from` stays valid
}

std::vector<std::string> MemoryKeyValueStore::Keys() {
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    // The map iterates in key order, so no sort is needed.
    for (const auto& entry : _values) keys.push_back(entry.first);
    return keys;
}

}  // namespace platform
