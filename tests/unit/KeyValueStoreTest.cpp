// KeyValueStore: one contract run on both stores, then what only the SQLite file can get wrong:
// reopening, the schema, unusable files, and a writer killed in the middle of a write.

#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/json/Json.h"
#include "platform/services/Log.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/store/SqliteKeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

// A fresh directory per test, removed with everything in it afterwards.
class TempDir {
public:
    // mkdtemp writes the chosen name over the six X characters, so it needs a writable string, and
    // the path can only be stored after the call.
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "pairdrop-kv-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed: " << std::strerror(errno);
        _path = pattern;
    }
    // Not copyable, because the destructor of a copy would delete the directory while the first
    // object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        // The error_code overload keeps remove_all from throwing out of a destructor, so a failed
        // cleanup does not end the test run.
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

// Collects log lines while alive instead of printing them.
class LogCapture {
public:
    // The sink holds a pointer to this object, so the object must stay where it is until the
    // destructor resets the sink. Each message is copied into a string of its own, because the
    // view is only borrowed for the call.
    LogCapture() {
        Log::SetSink([this](LogLevel level, std::string_view message) {
            if (level != LogLevel::Info) problems.emplace_back(message);
        });
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture() { Log::ResetSink(); }
    std::vector<std::string> problems;  // warnings and errors
};

// A file that cannot be opened reads as an empty string, the same as an empty file, so callers
// check that the file exists when the difference matters.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;  // not istreambuf_iterator: GCC's -O2 sees a null dereference inside it
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A failed open is recorded here with the store's own message, but the null pointer is still
// returned. A caller that goes on to use the store has to assert that it is not null.
std::unique_ptr<SqliteKeyValueStore> OpenSqlite(const fs::path& dir) {
    std::string error;
    auto store = SqliteKeyValueStore::Open(dir, error);
    EXPECT_NE(store, nullptr) << error;
    return store;
}

// Both makers offer the same static Make, so the fixture can take either as its template argument.
// This one needs no directory and ignores it.
struct MemoryStore {
    static std::unique_ptr<KeyValueStore> Make(const fs::path&) {
        return std::make_unique<MemoryKeyValueStore>();
    }
};
struct SqliteStore {
    static std::unique_ptr<KeyValueStore> Make(const fs::path& dir) { return OpenSqlite(dir); }
};

// Any type other than MemoryStore is named "Sqlite", so a third maker in the type list needs its
// own case here.
struct StoreNames {
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, MemoryStore> ? "Memory" : "Sqlite";
    }
};

// ------------------------------------------------------------------------------ the shared contract

template <class Maker>
class KeyValueStoreTest : public testing::Test {
protected:
    // This is done in SetUp and not in a constructor because a fatal assertion needs a void
    // function to return from, and a fatal failure here makes gtest skip the test body, which
    // dereferences the store.
    void SetUp() override {
        store = Maker::Make(dir.Path());
        ASSERT_NE(store, nullptr);
    }
    // The order of these members matters. The log is captured before SetUp opens the store, and
    // destruction runs in reverse: the store closes first, then the sink is reset, then the
    // directory goes, so no file is removed under an open store.
    TempDir dir;
    LogCapture log;
    std::unique_ptr<KeyValueStore> store;
};

using Stores = testing::Types<MemoryStore, SqliteStore>;
TYPED_TEST_SUITE(KeyValueStoreTest, Stores, StoreNames);

TYPED_TEST(KeyValueStoreTest, AbsentKeyIsNotAFailure) {
    KeyValueStore& s = *this->store;
    EXPECT_EQ(s.Get("save"), std::nullopt);
    EXPECT_FALSE(s.Has("save"));
    EXPECT_TRUE(s.Delete("save"));
    EXPECT_TRUE(s.Keys().empty());
    // The streamed part is evaluated only when the check fails, which means there is at least one
    // line, so front() is never called on an empty vector.
    EXPECT_TRUE(this->log.problems.empty()) << this->log.problems.front();
}

TYPED_TEST(KeyValueStoreTest, AwkwardKeysAndValuesRoundTripExactly) {
    struct Row {
        std::string key;
        std::string value;
    };
    // The NUL row passes its length, 6 + 1 + 5 = 12, because building the string from the literal
    // alone would stop after "before". The last row is 4 << 20 = 4194304 bytes plus "end", so a
    // cut at the tail would show.
    const std::vector<Row> rows = {
        {"save", R"({"coins":10})"},
        {"it's \"quoted\"", "value with 'single' and \"double\" quotes"},
        {"'); DROP TABLE kv; --", "'); DELETE FROM kv; --"},
        {"100%_match*?", "LIKE wildcards % and _"},
        {"back\\slash", "C:\\path\\file"},
        {"ключ 🎮 ü", "значение ✓ 日本語"},
        {"", "the empty key"},
        {"empty value", ""},
        {" padded ", "  spaces  "},
        {"line\nbreak\ttab", "multi\nline\r\nvalue\t"},
        {"nul in value", std::string("before\0after", 12)},
        {"not utf-8 \xff\xfe", "\xc3\x28 \xa0\xa1"},
        {"large", std::string(4 << 20, 'x') + "end"},
    };
    KeyValueStore& s = *this->store;
    // All rows are stored before any is read back, so a key that clashes with another, or a quote
    // that ends up executed as SQL, shows as a wrong or missing row in the loop below.
    for (const Row& r : rows) ASSERT_TRUE(s.Set(r.key, r.value)) << r.key;

    std::vector<std::string> keys;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        const std::optional<std::string> got = s.Get(r.key);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->size(), r.value.size());
        EXPECT_TRUE(*got == r.value);  // not EXPECT_EQ: a failure would print 4 MiB
        EXPECT_TRUE(s.Has(r.key));
        keys.push_back(r.key);
    }
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(s.Keys(), keys);
    EXPECT_TRUE(this->log.problems.empty());
}

// A lookup must match the whole key, byte for byte: no patterns, no case folding, no trimming.
TYPED_TEST(KeyValueStoreTest, LookupsMatchWholeKeysOnly) {
    KeyValueStore& s = *this->store;
    // Read as LIKE patterns, these stored keys would match too much: "a_c" would match "abc", and
    // "ab%" would match both "ab" and "abx". "Key" covers letter case, padding and prefixes.
    ASSERT_TRUE(s.Set("a_c", "1"));
    ASSERT_TRUE(s.Set("ab%", "2"));
    ASSERT_TRUE(s.Set("Key", "3"));
    for (const char* other : {"abc", "ab", "a", "abx", "a_", "key", "KEY", "Key ", " Key", "Ke", ""}) {
        EXPECT_FALSE(s.Has(other)) << "'" << other << "'";
        EXPECT_EQ(s.Get(other), std::nullopt) << "'" << other << "'";
    }
    // No key has this exact name, so the call succeeds and removes nothing. Taken as a pattern it
    // would remove both "a_c" and "ab%".
    EXPECT_TRUE(s.Delete("a%"));
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"Key", "a_c", "ab%"}));
}

TYPED_TEST(KeyValueStoreTest, OverwriteReplacesTheWholeValue) {
    KeyValueStore& s = *this->store;
    // Each value is shorter than the last, 10000 bytes, then 5, then 0, so any remains of an
    // earlier value would show up in the result.
    ASSERT_TRUE(s.Set("save", std::string(10000, 'L')));
    ASSERT_TRUE(s.Set("save", "short"));
    EXPECT_EQ(s.Get("save"), "short");
    ASSERT_TRUE(s.Set("save", ""));
    EXPECT_EQ(s.Get("save"), "");
    EXPECT_TRUE(s.Has("save"));  // an empty value is still a value
    EXPECT_EQ(s.Keys(), std::vector<std::string>{"save"});
}

TYPED_TEST(KeyValueStoreTest, DeleteRemovesOnlyThatKey) {
    KeyValueStore& s = *this->store;
    ASSERT_TRUE(s.Set("a", "1"));
    ASSERT_TRUE(s.Set("ab", "2"));
    ASSERT_TRUE(s.Set("b", "3"));
    EXPECT_TRUE(s.Delete("a"));
    EXPECT_FALSE(s.Has("a"));
    EXPECT_EQ(s.Get("ab"), "2");
    EXPECT_EQ(s.Get("b"), "3");
    EXPECT_TRUE(s.Delete("a"));  // again: still absent, still fine
    ASSERT_TRUE(s.Set("a", "back"));
    EXPECT_EQ(s.Get("a"), "back");
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"a", "ab", "b"}));
}

TYPED_TEST(KeyValueStoreTest, CopyMakesAnIndependentDuplicate) {
    KeyValueStore& s = *this->store;
    const std::string save = R"({"coins":10,"name":"it's"})" + std::string(20000, ' ');
    ASSERT_TRUE(s.Set("save", save));
    ASSERT_TRUE(s.Copy("save", "save.backup"));
    EXPECT_EQ(s.Get("save.backup"), save);
    EXPECT_EQ(s.Get("save"), save);
    // Changing the source and then deleting it shows that the backup holds its own bytes and does
    // not refer back to the source key.
    ASSERT_TRUE(s.Set("save", "newer"));
    EXPECT_EQ(s.Get("save.backup"), save);
    ASSERT_TRUE(s.Delete("save"));
    EXPECT_EQ(s.Get("save.backup"), save);
}

TYPED_TEST(KeyValueStoreTest, CopyOverwritesTheTargetAndCopiesEmptyValues) {
    KeyValueStore& s = *this->store;
    ASSERT_TRUE(s.Set("from", "new"));
    ASSERT_TRUE(s.Set("to", "old and longer"));
    ASSERT_TRUE(s.Copy("from", "to"));
    EXPECT_EQ(s.Get("to"), "new");
    // An empty source must count as present: the copy succeeds and stores "", unlike a copy from a
    // missing key.
    ASSERT_TRUE(s.Set("blank", ""));
    ASSERT_TRUE(s.Copy("blank", "blank copy"));
    EXPECT_EQ(s.Get("blank copy"), "");
    // Copying a key onto itself succeeds and keeps the value. An implementation that cleared the
    // target before reading the source would lose it here.
    ASSERT_TRUE(s.Copy("from", "from"));
    EXPECT_EQ(s.Get("from"), "new");
}

TYPED_TEST(KeyValueStoreTest, CopyFromAMissingKeyFailsAndLeavesTheTarget) {
    KeyValueStore& s = *this->store;
    ASSERT_TRUE(s.Set("to", "keep me"));
    // The three calls cover an existing target, a target equal to the missing source, and a target
    // that does not exist yet. None may create or change a key, and each logs exactly one problem,
    // which gives the 3 below.
    EXPECT_FALSE(s.Copy("missing", "to"));
    EXPECT_FALSE(s.Copy("missing", "missing"));
    EXPECT_FALSE(s.Copy("missing", "fresh"));
    EXPECT_EQ(s.Get("to"), "keep me");
    EXPECT_FALSE(s.Has("fresh"));
    EXPECT_FALSE(s.Has("missing"));
    ASSERT_EQ(this->log.problems.size(), 3u);
    EXPECT_NE(this->log.problems[0].find("missing"), std::string::npos) << this->log.problems[0];
}

TYPED_TEST(KeyValueStoreTest, KeysAreSortedByBytes) {
    KeyValueStore& s = *this->store;
    std::vector<std::string> keys = {"b", "B", "a", "\xc3\xa4", "a\x7f", "a ", "aa", "1", "~", "Z", "é", ""};
    for (const std::string& k : keys) ASSERT_TRUE(s.Set(k, "v"));
    // std::string compares its characters as unsigned bytes, so the keys starting with 0xC3 come
    // after "~" (0x7E). With signed comparison or a locale's order they would land elsewhere. The
    // empty key sorts first.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(s.Keys(), keys);
}

// A NUL would end the key early in C APIs; such keys are refused rather than silently shortened.
TYPED_TEST(KeyValueStoreTest, KeyWithANulByteIsRefusedAndLogged) {
    KeyValueStore& s = *this->store;
    // The explicit length 5 keeps the NUL and the "ve" after it. "sa" is stored as well because a
    // key cut at the NUL would hit it: Set would overwrite it, Delete would remove it and Has
    // would return true.
    const std::string key("sa\0ve", 5);
    ASSERT_TRUE(s.Set("sa", "short key"));
    EXPECT_FALSE(s.Set(key, "v"));
    EXPECT_FALSE(s.Copy("sa", key));
    EXPECT_FALSE(s.Copy(key, "x"));
    EXPECT_FALSE(s.Delete(key));
    EXPECT_FALSE(s.Has(key));
    EXPECT_EQ(s.Get(key), std::nullopt);
    EXPECT_EQ(s.Get("sa"), "short key");
    EXPECT_EQ(s.Keys(), std::vector<std::string>{"sa"});
    // One line for each of the six refused calls: Set, Copy with the key as target, Copy with it
    // as source, Delete, Has and Get. The two lookups therefore log too, unlike a lookup of a key
    // that is merely absent.
    EXPECT_EQ(this->log.problems.size(), 6u);
}

// ---------------------------------------------------------------------------------- the fake only

TEST(KeyValueStoreMemoryTest, FailingWritesChangeNothingAndAreLogged) {
    LogCapture log;
    MemoryKeyValueStore s;
    ASSERT_TRUE(s.Set("save", "v1"));
    // While this is on, each of the four writes below returns false and logs one line, but reads
    // go on working, which is how the test sees that "v1" survived.
    s.SetFailWrites(true);
    EXPECT_FALSE(s.Set("save", "v2"));
    EXPECT_FALSE(s.Set("other", "v"));
    EXPECT_FALSE(s.Delete("save"));
    EXPECT_FALSE(s.Copy("save", "backup"));
    EXPECT_EQ(s.Get("save"), "v1");
    EXPECT_EQ(s.Keys(), std::vector<std::string>{"save"});
    EXPECT_EQ(log.problems.size(), 4u);
    s.SetFailWrites(false);
    EXPECT_TRUE(s.Set("save", "v2"));
    EXPECT_EQ(s.Get("save"), "v2");
}

// ------------------------------------------------------------------------------------ SQLite only

// Runs one query on the file through a separate connection, as another program would see it.
std::vector<std::vector<std::string>> Query(const fs::path& file, const char* sql) {
    std::vector<std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    // Without the create flag a missing file is an error instead of a new empty database. A failed
    // open can still hand back a handle, which holds the message and has to be closed.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db);
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    } else {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                // SQLite owns this text and may reuse it at the next step, so it is copied into
                // the row at once. A null pointer means SQL NULL and is spelled "(null)", so that
                // expected rows can be plain strings.
                const unsigned char* text = sqlite3_column_text(statement, c);
                row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "(null)");
            }
            rows.push_back(std::move(row));
        }
    }
    // The statement has to be finalized first, because sqlite3_close refuses to close a connection
    // that still has one. After a failed prepare the statement is null, and finalizing null does
    // nothing.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

using Rows = std::vector<std::vector<std::string>>;

TEST(SqliteKeyValueStoreTest, ReopeningKeepsEveryValue) {
    TempDir dir;
    {
        auto s = OpenSqlite(dir.Path());
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(s->Set("save", R"({"coins":10})"));
        ASSERT_TRUE(s->Set("gone", "x"));
        ASSERT_TRUE(s->Copy("save", "save.backup"));
        ASSERT_TRUE(s->Delete("gone"));
        ASSERT_TRUE(s->Set("empty", ""));
    }
    // The first store was destroyed at the end of the block above, so everything read from here on
    // comes from the file.
    auto s = OpenSqlite(dir.Path());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Keys(), (std::vector<std::string>{"empty", "save", "save.backup"}));
    EXPECT_EQ(s->Get("save"), R"({"coins":10})");
    EXPECT_EQ(s->Get("save.backup"), R"({"coins":10})");
    EXPECT_EQ(s->Get("empty"), "");
}

// Each call is its own committed transaction: another connection sees it before the store closes.
TEST(SqliteKeyValueStoreTest, EveryWriteIsCommittedWhenTheCallReturns) {
    TempDir dir;
    auto s = OpenSqlite(dir.Path());
    ASSERT_NE(s, nullptr);
    const fs::path file = s->Path();
    ASSERT_TRUE(s->Set("a", "1"));
    EXPECT_EQ(Query(file, "SELECT key, value FROM kv"), (Rows{{"a", "1"}}));
    ASSERT_TRUE(s->Copy("a", "b"));
    EXPECT_EQ(Query(file, "SELECT key, value FROM kv ORDER BY key"), (Rows{{"a", "1"}, {"b", "1"}}));
    ASSERT_TRUE(s->Delete("a"));
    EXPECT_EQ(Query(file, "SELECT key, value FROM kv"), (Rows{{"b", "1"}}));
    // And a second store on the same file (another instance of the game) reads it too.
    auto other = OpenSqlite(dir.Path());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->Get("b"), "1");
}

TEST(SqliteKeyValueStoreTest, FileHoldsExactlyTheKvTableWithTextValues) {
    TempDir dir;
    auto s = OpenSqlite(dir.Path());
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->Set("save", "{}"));
    ASSERT_TRUE(s->Set("empty", ""));
    const fs::path file = dir.Path() / "save.db";
    ASSERT_EQ(s->Path(), file);
    // The filter skips the index SQLite makes by itself for a TEXT primary key, whose sql is NULL.
    // The CREATE text is compared character by character, so even a change of spacing in the
    // store's schema fails here.
    EXPECT_EQ(Query(file, "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL"),
              (Rows{{"table", "kv", "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT NOT NULL)"}}));
    // cid, name, type, notnull, default, pk
    EXPECT_EQ(Query(file, "PRAGMA table_info(kv)"),
              (Rows{{"0", "key", "TEXT", "0", "(null)", "1"}, {"1", "value", "TEXT", "1", "(null)", "0"}}));
    // Bound as text, not blobs, so other tools read them as the strings they are.
    EXPECT_EQ(Query(file, "SELECT typeof(key), typeof(value) FROM kv ORDER BY key"),
              (Rows{{"text", "text"}, {"text", "text"}}));
}

TEST(SqliteKeyValueStoreTest, SaveIsOneFileAtRest) {
    TempDir dir;
    {
        auto s = OpenSqlite(dir.Path());
        ASSERT_NE(s, nullptr);
        for (int i = 0; i < 20; ++i)
            ASSERT_TRUE(s->Set("save", std::string(static_cast<std::size_t>(i) * 1000, 'v')));
    }
    // The listing is made after the store has closed, so a journal or other side file left behind
    // would appear as a second name.
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"save.db"});
}

TEST(SqliteKeyValueStoreTest, OpenCreatesMissingParentDirectories) {
    TempDir dir;
    const fs::path nested = dir.Path() / "a" / "b c" / "pairdrop";
    auto s = OpenSqlite(nested);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(fs::is_regular_file(nested / "save.db"));
    EXPECT_TRUE(s->Set("k", "v"));
}

// A crashed first run can leave an empty file; SQLite reads that as an empty database.
TEST(SqliteKeyValueStoreTest, EmptyFileIsAFreshSave) {
    TempDir dir;
    WriteFile(dir.Path() / "save.db", "");
    auto s = OpenSqlite(dir.Path());
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->Keys().empty());
    EXPECT_TRUE(s->Set("k", "v"));
}

TEST(SqliteKeyValueStoreTest, UnusablePlacesGiveAClearErrorAndAreLeftAlone) {
    struct Row {
        const char* name;
        std::function<fs::path(const fs::path& root)> prepare;  // returns the data directory to open
        const char* expected;                                   // part of the message
    };
    const Row rows[] = {
        {"text file",
         [](const fs::path& root) {
             WriteFile(root / "save.db",
                       "coins=10\nlives=3\nthis is not a database, whatever its name says\n");
             return root;
         },
         "not a database"},
        {"random bytes",
         [](const fs::path& root) {
             // The bytes are computed, not drawn at random, so every run tests the same file. Byte
             // 0 comes out as 0, so the content cannot start with the "S" of SQLite's header text.
             std::string bytes(8192, '\0');
             for (std::size_t i = 0; i < bytes.size(); ++i)
                 bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
             WriteFile(root / "save.db", bytes);
             return root;
         },
         "not a database"},
        {"SQLite header over garbage",
         [](const fs::path& root) {
             // The length 16 includes the NUL that ends the header text, and 16 + 4080 makes 4096
             // bytes. The opening text is right and the rest is not, so only the file name is
             // expected in the message.
             WriteFile(root / "save.db", std::string("SQLite format 3\0", 16) + std::string(4080, '\x5a'));
             return root;
         },
         "save.db"},
        {"foreign kv table",
         [](const fs::path& root) {
             // This is a valid database whose kv table has other column names and types. SQLite
             // itself opens it without complaint, so the refusal has to come from the store's
             // check of the table.
             sqlite3* db = nullptr;
             sqlite3_open((root / "save.db").c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE kv(k INTEGER, v BLOB); INSERT INTO kv VALUES(1, x'00')", nullptr,
                          nullptr, nullptr);
             sqlite3_close(db);
             return root;
         },
         "another shape"},
        {"save.db is a directory",
         [](const fs::path& root) {
             fs::create_directory(root / "save.db");
             return root;
         },
         "not a regular file"},
        {"data directory is a file",
         [](const fs::path& root) {
             WriteFile(root / "plain", "x");
             return root / "plain";
         },
         "plain"},
        {"data directory below a file",
         [](const fs::path& root) {
             WriteFile(root / "plain", "x");
             return root / "plain" / "pairdrop";
         },
         "cannot create the data directory"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TempDir dir;
        const fs::path dataDir = r.prepare(dir.Path());
        const fs::path file = dir.Path() / "save.db";
        // True for the first four rows only. In the others save.db is a directory or does not
        // exist, so there are no bytes to compare.
        const bool hadFile = fs::is_regular_file(file);
        const std::string before = hadFile ? ReadFile(file) : std::string();

        std::string error;
        // Plain Open must refuse without touching the file, both for its own sake and because the
        // second open below starts from the same file.
        auto store = SqliteKeyValueStore::Open(dataDir, error);
        EXPECT_EQ(store, nullptr);
        EXPECT_NE(error.find(r.expected), std::string::npos) << error;
        EXPECT_NE(error.find(dir.Path().string()), std::string::npos) << "names the path: " << error;
        if (hadFile) {
            EXPECT_TRUE(ReadFile(file) == before) << "the file was changed";
        }

        // The game's open: a damaged file moves aside whole and a fresh save starts; a place that
        // cannot be used still fails, and nothing is moved.
        const bool damaged = hadFile && fs::path(dataDir) == dir.Path();
        std::string notice;
        error.clear();
        store = SqliteKeyValueStore::OpenSettingAsideDamaged(dataDir, error, notice);
        // A store is expected exactly when a regular save.db was there to move away. That includes
        // the foreign kv table, although SQLite can read that file.
        EXPECT_EQ(store != nullptr, damaged) << error;
        if (!damaged) {
            EXPECT_TRUE(notice.empty());
            if (hadFile) {
                EXPECT_TRUE(ReadFile(file) == before);
            }
            continue;
        }
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->Keys().empty());
        EXPECT_TRUE(store->Set("k", "v"));
        std::vector<fs::path> aside;
        // rfind with position 0 tests for a prefix. The rest of the name is left open, and the
        // fresh save.db that now lies beside the moved file is not counted.
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            if (entry.path().filename().string().rfind("save.db.damaged.", 0) == 0)
                aside.push_back(entry.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadFile(aside[0]) == before) << "kept byte for byte";
        EXPECT_NE(notice.find(aside[0].string()), std::string::npos) << notice;
        EXPECT_EQ(notice.find('\n'), std::string::npos) << "one line";
    }
}

// ------------------------------------------------------------------------ a writer killed mid-write

// Pad bytes of value number n: large enough that each commit rewrites dozens of pages (so a kill can
// fall between them, which only a journal makes safe), growing so no two values have the same size.
std::size_t PadSize(int64_t counter) {
    // Value 1 gets 262144 + 700 = 262844 bytes. The writer and the checks after the kill both use
    // this formula, so the parent can work out the right size from the counter it reads back.
    return std::size_t{256} * 1024 + static_cast<std::size_t>(counter) * 700;
}

// The child's loop: each value is a complete JSON object, a little larger than the one before. One
// byte goes down the pipe when a value is built and its write begins: the parent's kill then lands
// inside a write, not in the JSON building around it.
[[noreturn]] void RunWriter(const fs::path& dir, int signalFd) {
    // This runs in the forked child and leaves only through _exit, which runs no destructors. A
    // normal return would unwind into the test and let the child's TempDir delete the directory
    // the parent is about to inspect. The exit codes tell the causes apart: 2 open, 3 Set, 4 pipe,
    // 5 loop finished.
    std::string error;
    auto store = SqliteKeyValueStore::Open(dir, error);
    if (!store) _exit(2);
    for (int64_t counter = 1; counter < 1000000; ++counter) {
        Json doc;
        // The counter also decides ticks, the number of items, the pad length and last, so a mix
        // of two values could not agree with itself. The ticks are far above 2^53, where doubles
        // are 128 apart, so a round trip through a double would lose the small addition.
        doc["counter"] = counter;
        doc["ticks"] = int64_t{638712000000000000} + counter;
        doc["items"] = Json::array();
        for (int64_t i = 0; i < counter; ++i) doc["items"].push_back(i);
        doc["pad"] = std::string(PadSize(counter), 'p');
        doc["last"] = counter;
        const std::string text = doc.dump();
        const char one = 1;
        // Byte n is sent only after Set has returned for value n - 1. The parent's lower bound on
        // the surviving counter rests on this order.
        if (write(signalFd, &one, 1) != 1) _exit(4);
        if (!store->Set("save", text)) _exit(3);
    }
    _exit(5);
}

TEST(SqliteKeyValueStoreCrashTest, KilledWriterLeavesTheLastCommittedValueWhole) {
    // Atomic additions keep the compiler from dropping the delay loop as work without effect. One
    // thread uses it, so relaxed order is enough.
    std::atomic<unsigned> spinSink{0};
    for (int round = 0; round < 12; ++round) {
        // Vary the moment: after a different number of writes, then a different amount of busy work
        // (counted, not timed), so the kill falls at different points of the journal's commit.
        const int started = 2 + round % 3;
        // The rounds wait for 2, 3 or 4 started writes in turn, and the spins grow from 0 to
        // 132000 in round 11. Waiting for at least 2 means value 1 is already committed, so "save"
        // must exist after every kill.
        const unsigned spins = static_cast<unsigned>(round) * 12000u;
        SCOPED_TRACE(testing::Message() << "round " << round << ": killed in write " << started << " after "
                                        << spins << " spins");
        TempDir dir;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunWriter(dir.Path(), fds[1]);
        }
        // The parent has to give up its copy of the write end. Otherwise read would never report
        // end of file if the child exited early, and the loop below would hang.
        close(fds[1]);
        int seen = 0;
        while (seen < started) {
            char buffer[128];
            // Asks only for the bytes still missing, so seen cannot go past started even when the
            // child has already sent more.
            const auto want = std::min<std::size_t>(sizeof buffer, static_cast<std::size_t>(started - seen));
            const ssize_t n = read(fds[0], buffer, want);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            seen += static_cast<int>(n);
        }
        for (unsigned i = 0; i < spins; ++i) spinSink.fetch_add(1, std::memory_order_relaxed);
        // SIGKILL cannot be caught, so the child gets no chance to finish or tidy up. waitpid then
        // makes sure it is gone, and its file locks with it, before the file is opened again.
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        close(fds[0]);
        // Checked only after the child is reaped and the pipe closed, so a failing round leaves
        // neither behind.
        ASSERT_EQ(seen, started) << "the writer stopped by itself, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        LogCapture log;
        auto store = OpenSqlite(dir.Path());  // rolls back the interrupted write, if any
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->Keys(), std::vector<std::string>{"save"});
        const std::optional<std::string> raw = store->Get("save");
        ASSERT_TRUE(raw.has_value());
        Json doc;
        std::string error;
        ASSERT_TRUE(ParseJson(*raw, doc, error)) << error;
        int64_t counter = 0, last = 0, ticks = 0;
        std::string pad;
        ASSERT_TRUE(ReadInt64(doc.at("counter"), counter, error) && ReadInt64(doc.at("last"), last, error) &&
                    ReadInt64(doc.at("ticks"), ticks, error) && ReadString(doc.at("pad"), pad, error))
            << error;
        // With started = 3, bytes 1 to 3 have arrived, so Set has returned for values 1 and 2 and
        // the counter must be at least 2. It may be higher, because the child keeps writing until
        // the signal lands.
        EXPECT_GE(counter, started - 1) << "a write that had returned was lost";
        EXPECT_EQ(last, counter);
        EXPECT_EQ(ticks, int64_t{638712000000000000} + counter);
        EXPECT_EQ(pad.size(), PadSize(counter));
        ASSERT_TRUE(doc["items"].is_array());
        EXPECT_EQ(doc["items"].size(), static_cast<std::size_t>(counter));
        EXPECT_TRUE(log.problems.empty());
    }
}

}  // namespace
