// Strict JSON reading: wrong types and ranges fail with the problem and leave the target as it was,
// 64-bit integers stay exact, floats round as they were written, and no text makes the parser throw.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "platform/json/Json.h"

namespace {

using platform::Json;

// A parse failure is recorded but does not stop the test: j is returned as ParseJson left it, so a
// caller's following at() may fail as well.
Json Parsed(std::string_view text) {
    Json j;
    std::string error;
    EXPECT_TRUE(platform::ParseJson(text, j, error)) << text << ": " << error;
    return j;
}

// One reader of each kind run against `obj["v"]`; reports whether `out` was changed.
struct Reader {
    const char* name;
    // Returns what the wrapped reader returned and passes its error text on. `changed` is set on
    // success and on failure alike, which lets a test prove that a refused value was not written.
    std::function<bool(const Json&, std::string&, bool& changed)> read;
};

// Read is a template argument, so the lambda has to capture only the sentinel. This gives readers
// with different target types one common signature, and they can then share a table.
template <class T, bool (*Read)(const Json&, T&, std::string&)>
Reader MakeReader(const char* name, T sentinel) {
    return Reader{name, [sentinel](const Json& obj, std::string& error, bool& changed) {
                      T out = sentinel;
                      // at() needs the key to exist, so every text fed to a Reader must be an
                      // object with a "v" member.
                      const bool ok = Read(obj.at("v"), out, error);
                      // A write shows only if it differs from the sentinel: an int reader that
                      // wrongly turned "7" into 7 would be seen because out began as -77.
                      changed = !(out == sentinel);
                      return ok;
                  }};
}

const Reader kInt = MakeReader<int, &platform::ReadInt>("int", -77);
const Reader kInt64 = MakeReader<int64_t, &platform::ReadInt64>("int64", -77);
const Reader kFloat = MakeReader<float, &platform::ReadFloat>("float", -77.5f);
const Reader kBool = MakeReader<bool, &platform::ReadBool>("bool", true);
const Reader kString = MakeReader<std::string, &platform::ReadString>("string", std::string("keep"));

// Whole values such as 3.0 and 1e3 are refused too: a fraction or an exponent makes the JSON
// number a floating one, whatever its value. The float reader has no integer row here because it
// accepts integers.
TEST(JsonReadTest, WrongTypeFailsSayingWhatWasExpectedAndKeepsOut) {
    struct Row {
        const Reader* reader;
        const char* value;
    };
    const Row rows[] = {
        {&kInt, R"("7")"},  {&kInt, "1.5"},        {&kInt, "3.0"},      {&kInt, "1e3"},
        {&kInt, "true"},    {&kInt, "null"},       {&kInt, "[1]"},      {&kInt, "{}"},
        {&kInt64, "1.0"},   {&kInt64, R"("1")"},   {&kInt64, "null"},   {&kFloat, R"("1")"},
        {&kFloat, "null"},  {&kFloat, "true"},     {&kFloat, "[1.0]"},  {&kBool, "1"},
        {&kBool, "0"},      {&kBool, R"("true")"}, {&kBool, "null"},    {&kString, "1"},
        {&kString, "null"}, {&kString, "[]"},      {&kString, "false"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.reader->name << " from " << r.value);
        const Json obj = Parsed(std::string(R"({"v": )") + r.value + "}");
        std::string error;
        bool changed = false;
        EXPECT_FALSE(r.reader->read(obj, error, changed));
        EXPECT_FALSE(changed);
        // rfind with position 0 can match only at the start, so this is a prefix test. "expected
        // an integer, got string" passes both this check and the next.
        EXPECT_EQ(error.rfind("expected ", 0), 0u) << error;
        EXPECT_NE(error.find(", got "), std::string::npos) << error;
    }
}

// The rows sit on both int limits and one step past them. The larger ones would look harmless
// after a plain narrowing: 4294967296 is 2^32, whose low 32 bits are 0, and 18446744073709551615
// would become -1.
TEST(JsonReadTest, IntOutsideItsRangeFails) {
    struct Row {
        const char* text;
        bool ok;
        int value;
    };
    const Row rows[] = {
        {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"0", true, 0},
        {"-0", true, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"4294967296", false, 0},
        {"9223372036854775807", false, 0},
        {"18446744073709551615", false, 0},
        {"-9223372036854775808", false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const Json obj = Parsed(std::string(R"({"lives": )") + r.text + "}");
        // No row expects 5, so the check on out tells a value that was read from a target left
        // alone.
        int out = 5;
        std::string error;
        EXPECT_EQ(platform::ReadInt(obj.at("lives"), out, error), r.ok) << error;
        EXPECT_EQ(out, r.ok ? r.value : 5);
        if (!r.ok) {
            EXPECT_NE(error.find("out of the range of an int"), std::string::npos) << error;
        }
    }
}

// 2^63 and 2^64 - 1 parse as unsigned 64-bit integers, so the reader must check them before
// converting: a bare cast would turn them into INT64_MIN and -1. A detour through double would
// turn 9007199254740993 into 9007199254740992.
TEST(JsonReadTest, Int64IsExactToTheLastBit) {
    struct Row {
        const char* text;
        bool ok;
        int64_t value;
    };
    const Row rows[] = {
        {"2147483648", true, int64_t{2147483648}},  // above 2^31
        {"-2147483649", true, int64_t{-2147483649}},
        {"9007199254740993", true, int64_t{9007199254740993}},      // 2^53 + 1: not a double
        {"638712000000000001", true, int64_t{638712000000000001}},  // a tick count
        {"9223372036854775806", true, INT64_MAX - 1},
        {"9223372036854775807", true, INT64_MAX},
        {"-9223372036854775808", true, INT64_MIN},
        {"9223372036854775808", false, 0},
        {"18446744073709551615", false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const Json obj = Parsed(std::string(R"({"lastUseTicks": )") + r.text + "}");
        int64_t out = 9;
        std::string error;
        EXPECT_EQ(platform::ReadInt64(obj.at("lastUseTicks"), out, error), r.ok) << error;
        EXPECT_EQ(out, r.ok ? r.value : 9);
        if (!r.ok) {
            EXPECT_NE(error.find("out of the range of a 64-bit integer"), std::string::npos) << error;
        }
    }
}

// The values go in as signed integers, but the parser stores non-negative ones as unsigned.
// Reading back thus covers both storage kinds, and the values near the limits would show a loss of
// precision in the written text.
TEST(JsonReadTest, Int64SurvivesWriteAndReadBack) {
    for (int64_t v :
         {INT64_MAX, INT64_MAX - 1, INT64_MIN, INT64_MIN + 1, int64_t{1} << 62, (int64_t{1} << 53) + 1}) {
        Json obj;
        obj["t"] = v;
        const Json back = Parsed(obj.dump());
        int64_t out = 0;
        std::string error;
        ASSERT_TRUE(platform::ReadInt64(back.at("t"), out, error)) << error;
        EXPECT_EQ(out, v);
    }
}

// The limit is where rounding to float reaches infinity, not the largest float itself. Half an ulp
// there is about 1.014e31: 3.4028235e38 lies some 0.34e31 above the maximum and rounds down to it,
// while 3.40282357e38 lies about 1.036e31 above and is refused.
TEST(JsonReadTest, FloatTakesAnyFiniteNumberInRange) {
    struct Row {
        const char* text;
        bool ok;
        float value;
    };
    const Row rows[] = {
        {"1.5", true, 1.5f},
        {"3", true, 3.0f},
        {"-2", true, -2.0f},
        {"0.1", true, 0.1f},
        {"1e38", true, 1e38f},
        {"3.4028234663852886e38", true, std::numeric_limits<float>::max()},
        {"3.4028235e38", true,
         std::numeric_limits<float>::max()},  // its shortest text: a double just above it
        {"-3.4028235e38", true, -std::numeric_limits<float>::max()},
        {"3.40282357e38", false, 0},  // past half an ulp: would round to infinity
        {"18446744073709551615", true, 18446744073709551615.0f},
        {"1e39", false, 0},
        {"-1e39", false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const Json obj = Parsed(std::string(R"({"speed": )") + r.text + "}");
        float out = 7.0f;
        std::string error;
        EXPECT_EQ(platform::ReadFloat(obj.at("speed"), out, error), r.ok) << error;
        // The comparison is exact on purpose: 0.1 must arrive as the very float that 0.1f denotes,
        // with no tolerance to hide a rounding difference.
        EXPECT_EQ(out, r.ok ? r.value : 7.0f);
        if (!r.ok) {
            EXPECT_NE(error.find("out of the range of a float"), std::string::npos) << error;
        }
    }
}

// NaN and infinity have no JSON text, but a value built in code can hold them.
TEST(JsonReadTest, FloatRejectsNonFiniteValues) {
    for (double v :
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        Json obj;
        obj["speed"] = v;
        float out = 7.0f;
        std::string error;
        EXPECT_FALSE(platform::ReadFloat(obj.at("speed"), out, error)) << v;
        EXPECT_EQ(out, 7.0f);
        // This message has no ", got" part, unlike the wrong-type errors, because the value is a
        // number of the right kind.
        EXPECT_EQ(error, "expected a finite number");
    }
}

TEST(JsonReadTest, BoolAndStringReadTheirOwnTypes) {
    const Json obj = Parsed(R"({"on": false, "name": "caf\u00e9 \"5\"", "empty": ""})");
    bool on = true;
    // `empty` starts as "x" so that reading an empty string is visible as a write.
    std::string name, empty = "x", error;
    EXPECT_TRUE(platform::ReadBool(obj.at("on"), on, error));
    EXPECT_TRUE(platform::ReadString(obj.at("name"), name, error));
    EXPECT_TRUE(platform::ReadString(obj.at("empty"), empty, error));
    EXPECT_FALSE(on);
    EXPECT_EQ(name, "café \"5\"");
    EXPECT_EQ(empty, "");
    // One error string serves all three reads, so this also shows that a successful read leaves it
    // untouched.
    EXPECT_TRUE(error.empty()) << error;
}

TEST(JsonReadTest, ValueReadersServeListElementsWithoutAKey) {
    const Json list = Parsed(R"([4, "x", 9223372036854775807, 2.5, true])");
    int i = 0;
    int64_t big = 0;
    float f = 0;
    bool b = false;
    std::string error;
    EXPECT_TRUE(platform::ReadInt(list[0], i, error));
    EXPECT_TRUE(platform::ReadInt64(list[2], big, error));
    EXPECT_TRUE(platform::ReadFloat(list[3], f, error));
    EXPECT_TRUE(platform::ReadBool(list[4], b, error));
    EXPECT_EQ(i, 4);
    EXPECT_EQ(big, INT64_MAX);
    EXPECT_EQ(f, 2.5f);
    EXPECT_TRUE(b);
    // The failed read comes last on purpose: i still holds 4 from the first element, and the final
    // check proves the failure did not overwrite it.
    EXPECT_FALSE(platform::ReadInt(list[1], i, error));
    EXPECT_EQ(error, "expected an integer, got string");
    EXPECT_EQ(i, 4);
}

// ParseJson and the readers must accept nlohmann::json as well as platform::Json. 3000000000 fits
// a 64-bit integer but exceeds 2147483647, so parsing succeeds and only ReadInt refuses it,
// quoting the number.
TEST(JsonReadTest, PlainJsonIsReadTheSameWay) {
    nlohmann::json authored;
    std::string error;
    ASSERT_TRUE(platform::ParseJson(R"({"count": 3000000000, "n": 1})", authored, error)) << error;
    int n = 0;
    int count = 0;
    EXPECT_TRUE(platform::ReadInt(authored.at("n"), n, error));
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(platform::ReadInt(authored.at("count"), count, error));
    EXPECT_EQ(error, "3000000000 is out of the range of an int");
}

TEST(JsonParseTest, MalformedTextFailsWithAMessageAndNeverThrows) {
    // Never closed, so it must fail, and its 100000 levels also check that deep nesting ends in an
    // error instead of exhausting the stack.
    const std::string deepOpen(100000, '[');
    // The rows are std::string because one contains a NUL byte. That row passes its length, 12,
    // explicitly, as a C string would end at the NUL; adjust the count if its text changes.
    const std::string rows[] = {
        "",
        "   ",
        "{",
        R"({"a":})",
        R"({"a":1,})",
        "[1, 2",
        "garbage",
        R"({"a": 1} trailing)",
        "{} {}",
        "// comment\n{}",
        "NaN",
        "[Infinity]",
        "1e400",
        "\"\xff\xfe\"",                        // not UTF-8
        std::string("{\"a\": \"x\0y\"}", 12),  // raw control character inside a string
        "{'a': 1}",
        deepOpen,
    };
    for (const std::string& text : rows) {
        SCOPED_TRACE(testing::Message() << "'" << text.substr(0, 40) << "'");
        Json out = {{"keep", 1}};
        std::string error;
        // ok starts true, so a call that throws before assigning it also fails the next check.
        bool ok = true;
        EXPECT_NO_THROW(ok = platform::ParseJson(text, out, error));
        EXPECT_FALSE(ok);
        EXPECT_FALSE(error.empty());
        // A failed parse must leave the previous document in place, not an empty or half-built
        // one.
        EXPECT_EQ(out, (Json{{"keep", 1}}));
    }
    // The message locates the fault.
    Json out;
    std::string error;
    EXPECT_FALSE(platform::ParseJson("{\n  \"a\": 1,\n  \"b\": ?\n}", out, error));
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
}

TEST(JsonParseTest, ValidTextParsesKeepingKeyOrder) {
    // Balanced brackets 5000 deep are valid and must parse, so any guard against deep nesting has
    // to leave room for them.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    Json out;
    std::string error;
    ASSERT_TRUE(
        platform::ParseJson(R"({"zeta": 1, "alpha": [true, null], "mid": {"b": 2, "a": 1}})", out, error))
        << error;
    // Comparing the dumped text makes key order count: a container that sorts its keys would put
    // alpha before zeta, and a before b in the inner object.
    EXPECT_EQ(out.dump(), R"({"zeta":1,"alpha":[true,null],"mid":{"b":2,"a":1}})");
    EXPECT_TRUE(platform::ParseJson(deep, out, error)) << error;
    EXPECT_TRUE(platform::ParseJson(" 42 ", out, error));
    EXPECT_EQ(out, Json(42));
}

}  // namespace
