#pragma once
// MemoryKeyValueStore: a KeyValueStore held in memory, for tests and for running without a data
// directory. Follows every contract of KeyValueStore.h; the data is gone when the object is.
//
// SetFailWrites(true) makes Set, Delete and Copy fail (false and a log line) without changing
// anything, so tests can drive the game's "could not save" paths. Reads keep working.
// FailNextWrites(n) does the same for the next n writes only (a passing failure).

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace platform {

class MemoryKeyValueStore final : public KeyValueStore {
public:
    std::optional<std::string> Get(std::string_view key) override;
    bool Set(std::string_view key, std::string_view value) override;
    bool Has(std::string_view key) override;
    bool Delete(std::string_view key) override;
    bool Copy(std::string_view from, std::string_view to) override;
    std::vector<std::string> Keys() override;

    void SetFailWrites(bool fail) { _failWrites = fail; }
    void FailNextWrites(int count) { _failNext = count; }
    bool IsFailingWrites() const { return _failWrites; }
    std::size_t Count() const { return _values.size(); }

private:
    bool CanWrite(const char* operation, std::string_view key);

    std::map<std::string, std::string, std::less<>> _values;  // std::less<> finds by string_view
    bool _failWrites = false;
    int _failNext = 0;
};

}  // namespace platform
