/*
 * Keeps strings in localStorage through small JavaScript functions that C++ calls with pointers
 * and lengths. Strings cross as raw bytes, and results come back in blocks that JavaScript takes
 * with _malloc and C++ frees through the Freed deleter. Set and Delete share one write function
 * and pass its failures to Refused, while Has and Copy are built on Get.
 */
#include "platform/store/BrowserKeyValueStore.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/services/Log.h"

namespace {

// Byte strings to and from localStorage, one character per byte. (No backslash in these bodies: the
// toolchain passes them on as JSON and cannot escape one.)
// clang-format off
EM_JS(void*, pd_store_get, (const char* key, int keyLength, int* length), {
    const bytes = (p, n) => { let s = ""; for (let i = 0; i < n; i += 8192)
        s += String.fromCharCode.apply(null, HEAPU8.subarray(p + i, p + Math.min(n, i + 8192))); return s; };
    let value;
    try { value = window.localStorage.getItem("pairdrop:" + bytes(key, keyLength)); } catch (e) { value = null; }
    if (value === null) { HEAP32[length >> 2] = -1; return 0; }
    const out = _malloc(value.length + 1);
    for (let i = 0; i < value.length; ++i) HEAPU8[out + i] = value.charCodeAt(i) & 255;
    HEAP32[length >> 2] = value.length;
    return out;
});

// Returns null on success, else the browser's reason (malloc'd).
EM_JS(char*, pd_store_write, (const char* key, int keyLength, const char* value, int valueLength, int remove), {
    const bytes = (p, n) => { let s = ""; for (let i = 0; i < n; i += 8192)
        s += String.fromCharCode.apply(null, HEAPU8.subarray(p + i, p + Math.min(n, i + 8192))); return s; };
    try {
        // bytes works in slices of 8192 because apply passes each byte as a separate argument and
        // engines limit how many a call may take; 20,000 bytes go as 8192, 8192 and 3616.
        const k = "pairdrop:" + bytes(key, keyLength);
        if (remove) window.localStorage.removeItem(k); else window.localStorage.setItem(k, bytes(value, valueLength));
        return 0;
    } catch (e) {
        const reason = String(e && e.name ? e.name + ": " + e.message : e);
        // lengthBytesUTF8 leaves out the terminator, so one byte is added for the zero that
        // stringToUTF8 writes.
        const n = lengthBytesUTF8(reason) + 1;
        const out = _malloc(n);
        stringToUTF8(reason, out, n);
        return out;
    }
});

// Every key of ours, NUL-separated, prefix removed (malloc'd); null when storage is refused.
EM_JS(char*, pd_store_keys, (int* length), {
    let keys = [];
    try {
        for (let i = 0; i < window.localStorage.length; ++i) {
            const k = window.localStorage.key(i);
            // The prefix has nine characters, so "pairdrop:coins" becomes "coins"; entries without
            // it are skipped.
            if (k !== null && k.startsWith("pairdrop:")) keys.push(k.substring(9));
        }
    } catch (e) { HEAP32[length >> 2] = -1; return 0; }
    const all = keys.join(String.fromCharCode(0));
    const out = _malloc(all.length + 1);
    for (let i = 0; i < all.length; ++i) HEAPU8[out + i] = all.charCodeAt(i) & 255;
    HEAP32[length >> 2] = keys.length === 0 ? 0 : all.length;
    return out;
});

EM_JS(void, pd_store_notice, (const char* text), {
    const notice = document.getElementById("notice");
    if (notice) { notice.textContent = UTF8ToString(text); notice.hidden = false; }
});
// clang-format on

struct Freed {
    // free matches _malloc because both work on the module's one heap.
    void operator()(void* p) const { std::free(p); }
};

}  // namespace

namespace platform {

// The result is false in every case, so Set and Delete can return it directly.
bool BrowserKeyValueStore::Refused(const char* operation, std::string_view key, const std::string& reason) {
    if (!_told) {
        _told = true;
        Log::Error("store: {} '{}' failed: the browser keeps no more of the save ({}); the game goes on",
                   operation, key, reason);
        pd_store_notice("Progress cannot be saved in this browser: its storage is full or switched off.");
    }
    return false;
}

std::optional<std::string> BrowserKeyValueStore::Get(std::string_view key) {
    if (!IsValidKey(key)) {
        Log::Warning("store: get refused: the key contains a NUL byte");
        return std::nullopt;
    }
    int length = 0;
    std::unique_ptr<void, Freed> value(pd_store_get(key.data(), static_cast<int>(key.size()), &length));
    // Absent and empty stay apart: a missing key or a refused read sets -1, while a stored empty
    // string gives length 0 and a real block.
    if (length < 0) return std::nullopt;
    return std::string(static_cast<const char*>(value.get()), static_cast<size_t>(length));
}

bool BrowserKeyValueStore::Set(std::string_view key, std::string_view value) {
    if (!IsValidKey(key)) {
        Log::Warning("store: set refused: the key contains a NUL byte");
        return false;
    }
    std::unique_ptr<char, Freed> reason(pd_store_write(key.data(), static_cast<int>(key.size()), value.data(),
                                                       static_cast<int>(value.size()), 0));
    return reason ? Refused("set", key, reason.get()) : true;
}

bool BrowserKeyValueStore::Has(std::string_view key) {
    // Reads the whole value to answer, and a key with a NUL byte gives false along with the
    // warning from Get.
    return Get(key).has_value();
}

bool BrowserKeyValueStore::Delete(std::string_view key) {
    if (!IsValidKey(key)) {
        Log::Warning("store: delete refused: the key contains a NUL byte");
        return false;
    }
    // The last argument selects removal, which ignores the value, so null and 0 are passed for it.
    // removeItem does not throw for a missing key, so deleting one returns true.
    std::unique_ptr<char, Freed> reason(
        pd_store_write(key.data(), static_cast<int>(key.size()), nullptr, 0, 1));
    return reason ? Refused("delete", key, reason.get()) : true;
}

bool BrowserKeyValueStore::Copy(std::string_view from, std::string_view to) {
    // Get and Set check the two keys, so a bad source key also ends in the "no such key" error,
    // after the warning from Get.
    const std::optional<std::string> value = Get(from);
    if (!value) {
        Log::Error("store: copy '{}' to '{}' failed: no such key", from, to);
        return false;
    }
    return Set(to, *value);
}

std::vector<std::string> BrowserKeyValueStore::Keys() {
    int length = 0;
    std::unique_ptr<char, Freed> all(pd_store_keys(&length));
    std::vector<std::string> keys;
    // A refused listing (-1) gives an empty list, as a length of 0 does.
    if (length <= 0) return keys;
    const std::string_view text(all.get(), static_cast<size_t>(length));
    size_t begin = 0;
    // The last key has no separator after it, so the loop ends after adding a key, not before. For
    // a, NUL, b the first pass adds "a" and moves begin to 2; the second finds no NUL, adds "b"
    // and stops.
    while (true) {
        const size_t end = text.find('\0', begin);
        keys.emplace_back(
            text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
        if (end == std::string_view::npos) break;
        begin = end + 1;
    }
    // The browser chooses the order in which localStorage lists its keys, so sorting gives callers
    // a stable one.
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace platform
