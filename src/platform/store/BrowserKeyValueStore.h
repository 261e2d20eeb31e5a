#pragma once
// BrowserKeyValueStore: the game's strings in the page's localStorage (the browser build), under the
// same keys as save.db on the desktop with the prefix "pairdrop:", so another page of the same site
// cannot collide with them. localStorage writes are complete when setItem returns, as the store
// contract asks; the browser keeps them across reloads and closed tabs.
//
// Contracts (beyond KeyValueStore's)
//   - Values are byte strings: each byte is kept as one character (U+0000..U+00FF), so a UTF-8 save
//     reads back byte for byte.
//   - Storage that is full (QuotaExceededError) or refused (private mode, blocked site data) fails the
//     write, and the first such failure of the run logs one line and shows it on the page
//     (`#notice`); later failures return false without a new line, and the game goes on unsaved.
//     A refused read behaves as an empty store.

#include "platform/store/KeyValueStore.h"

namespace platform {

class BrowserKeyValueStore final : public KeyValueStore {
public:
    std::optional<std::string> Get(std::string_view key) override;
    bool Set(std::string_view key, std::string_view value) override;
    bool Has(std::string_view key) override;
    bool Delete(std::string_view key) override;
    bool Copy(std::string_view from, std::string_view to) override;
    std::vector<std::string> Keys() override;

private:
    bool Refused(const char* operation, std::string_view key, const std::string& reason);
    bool _told = false;
};

}  // namespace platform
