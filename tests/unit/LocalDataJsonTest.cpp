// The saved form of LocalData: exact round trips (64-bit ticks, awkward floats), key order, defaults for
// missing keys, ignored extra keys, and strict rejection of malformed saves without touching `out`.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/json/NlohmannJson.h"

#include "core/LocalDataJson.h"

namespace GAME {
namespace {

using Json = nlohmann::ordered_json;

// Every field away from its default, so a field dropped by the writer or the reader shows.
LocalData FullyFilled() {
    // The tests rely on this record being complete, so a field added to LocalData needs a value
    // here that differs from its default. Otherwise the round trip still passes when the writer or
    // the reader forgets it.
    LocalData d;
    d.dataVersion = 1.1f;
    d.audio.trackVolumeInPercent = 35.5f;
    // Zero is a real change here, because a fresh record has both volumes at 100.
    d.audio.soundsVolumeInPercent = 0.0f;
    d.sessionsCount = 7;
    d.completeLevelsCount = 42;
    d.lives.livesCount = 3;
    d.lives.lastUseTicks = 638'400'000'000'000'000;  // a date in 2024
    d.coins = 1250;
    // Two elements with different contents, so a list that came back shortened or in another order
    // would not compare equal.
    d.chests = {ChestLocalData(EnumChest::Stars), ChestLocalData(EnumChest::Levels)};
    d.chests[0].progress = 17;
    d.chests[1].progress = 2;
    d.playerLevel.level = 4;
    d.playerLevel.experience = 63.25f;
    d.isVibrationsDisabled = true;
    d.hints = 9;
    d.itemPairsToGenerate = {ItemPairLocalData(3, 1, 2), ItemPairLocalData(11, 2, 4)};
    d.starsCount = 380;
    d.timerSeconds = 95;
    d.rateUs.playerRated = true;
    d.rateUs.lastRatedLevel = 12;
    return d;
}

float FloatFromBits(uint32_t bits) {
    float f;
    static_assert(sizeof f == sizeof bits);
    // Copying the bytes is the defined way to reinterpret them; reading the integer through a
    // float pointer would break the aliasing rules.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

LocalData ReadBack(const LocalData& data) {
    LocalData back;
    std::string error;
    // The check is not fatal because gtest's ASSERT macros need a function that returns void.
    // After a failed parse the caller still gets a record, and its own comparison goes on from
    // there.
    EXPECT_TRUE(ParseLocalData(SerializeLocalData(data), back, error)) << error;
    return back;
}

std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    // The order is meaningful because Json is ordered_json, which keeps keys as they were
    // inserted. The default nlohmann::json would sort them and hide the writer's order.
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

// --- round trips ------------------------------------------------------------------------------------

TEST(LocalDataJsonRoundTrip, FullyFilledRecordReadsBackEqual) {
    const LocalData data = FullyFilled();
    EXPECT_EQ(ReadBack(data), data);
}

TEST(LocalDataJsonRoundTrip, TicksStayExactBeyond32Bits) {
    // These values catch a trip through a narrower type. 2^53 + 1 is 9007199254740993 and would
    // come back from a double as 9007199254740992, and the largest int64_t would round up to 2^63,
    // which no longer fits.
    const int64_t cases[] = {
        (int64_t{1} << 31) + 1,                          // first value past a 32-bit int
        (int64_t{1} << 32) + 5, (int64_t{1} << 53) + 1,  // first value a double cannot hold
        (int64_t{1} << 62) - 1, (int64_t{1} << 62) + 3, std::numeric_limits<int64_t>::max(), -1,
    };
    for (const int64_t ticks : cases) {
        SCOPED_TRACE(ticks);
        LocalData data = FullyFilled();
        data.lives.lastUseTicks = ticks;
        EXPECT_EQ(ReadBack(data).lives.lastUseTicks, ticks);
    }
}

TEST(LocalDataJsonRoundTrip, FloatsStayExact) {
    const float cases[] = {
        0.1f,
        1.1f,
        100.0f,
        -0.0f,
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::epsilon(),
        FloatFromBits(0x15ae43fd),  // 7.038531e-26: its shortest text rounds to a neighbour via double
        FloatFromBits(0x95ae43fd),
    };
    for (const float value : cases) {
        SCOPED_TRACE(value);
        LocalData data = FullyFilled();
        // The same value goes into a field at the top level and into two nested records, so the
        // float handling is checked at both depths.
        data.dataVersion = value;
        data.audio.trackVolumeInPercent = value;
        data.playerLevel.experience = value;
        const LocalData back = ReadBack(data);
        // The bytes are compared because -0.0f == 0.0f is true, so a lost sign would slip through
        // the equality check on the next line.
        EXPECT_EQ(std::memcmp(&back.dataVersion, &value, sizeof value), 0) << back.dataVersion;
        EXPECT_EQ(back, data);
    }
}

TEST(LocalDataJsonRead, FloatTextJustAboveTheLargestFloatRoundsDownToIt) {
    LocalData out;
    std::string error;
    // As a double this number is slightly larger in size than the largest float, about
    // 3.40282347e38, but it lies closer to that than to the next step and rounds to it. A range
    // check made on the double before the conversion would wrongly refuse it. 3.4028236e38, among
    // the malformed cases below, lies past the halfway point and would round to infinity.
    ASSERT_TRUE(ParseLocalData(R"({"playerLevel":{"experience":-3.4028235e38}})", out, error)) << error;
    EXPECT_EQ(out.playerLevel.experience, -std::numeric_limits<float>::max());
}

TEST(LocalDataJsonRoundTrip, EmptyListsReadBackEmpty) {
    LocalData data = FullyFilled();
    data.chests.clear();
    data.itemPairsToGenerate.clear();
    EXPECT_EQ(ReadBack(data), data);
}

// --- the written form -------------------------------------------------------------------------------

TEST(LocalDataJsonWrite, KeysFollowDeclarationOrderAtEveryLevel) {
    const Json json = ToJson(FullyFilled());
    // Adding, renaming or moving a field changes this list, and with it the form of the saves.
    EXPECT_EQ(Keys(json), (std::vector<std::string>{
                              "dataVersion", "audio", "sessionsCount", "completeLevelsCount", "lives",
                              "coins", "chests", "playerLevel", "isVibrationsDisabled", "hints",
                              "itemPairsToGenerate", "starsCount", "timerSeconds", "rateUs"}));
    // On a const JSON value, operator[] inserts nothing and requires the key to exist, so these
    // lookups depend on the keys checked just above.
    EXPECT_EQ(Keys(json["audio"]),
              (std::vector<std::string>{"trackVolumeInPercent", "soundsVolumeInPercent"}));
    EXPECT_EQ(Keys(json["lives"]), (std::vector<std::string>{"livesCount", "lastUseTicks"}));
    EXPECT_EQ(Keys(json["chests"][0]), (std::vector<std::string>{"chest", "progress"}));
    EXPECT_EQ(Keys(json["playerLevel"]), (std::vector<std::string>{"level", "experience"}));
    EXPECT_EQ(Keys(json["itemPairsToGenerate"][0]),
              (std::vector<std::string>{"modelId", "groupId", "copies"}));
    EXPECT_EQ(Keys(json["rateUs"]), (std::vector<std::string>{"playerRated", "lastRatedLevel"}));
}

TEST(LocalDataJsonWrite, FreshRecordWritesNestedRecordsAndEmptyLists) {
    const std::string text = SerializeLocalData(LocalData{});
    // The whole text is compared, which fixes the compact form without spaces, the 0.0 that keeps
    // a float recognisable as one, and the empty lists written as [] instead of being left out.
    EXPECT_EQ(
        text,
        R"({"dataVersion":0.0,"audio":{"trackVolumeInPercent":100.0,"soundsVolumeInPercent":100.0},)"
        R"("sessionsCount":0,"completeLevelsCount":0,"lives":{"livesCount":0,"lastUseTicks":0},"coins":0,)"
        R"("chests":[],"playerLevel":{"level":0,"experience":0.0},"isVibrationsDisabled":false,"hints":0,)"
        R"("itemPairsToGenerate":[],"starsCount":0,"timerSeconds":0,)"
        R"("rateUs":{"playerRated":false,"lastRatedLevel":0}})");
}

TEST(LocalDataJsonWrite, EnumsAsIntegersTicksAsIntegersFloatsAsShortText) {
    const Json json = ToJson(FullyFilled());
    EXPECT_EQ(json["chests"][0]["chest"], Json(1));
    EXPECT_EQ(json["chests"][1]["chest"], Json(2));
    // True for whole numbers just when they are stored as integers. A floating-point value would
    // already have lost the low digits of large ticks.
    EXPECT_TRUE(json["lives"]["lastUseTicks"].is_number_integer());
    // The stored double has to be 1.1 itself, not 1.1f widened, as widening carries the float's
    // rounding error into the text.
    EXPECT_EQ(json["dataVersion"].dump(), "1.1");  // not 1.100000023841858
}

TEST(LocalDataJsonWrite, NonFiniteFloatIsWrittenAsZeroSoTheSaveStaysReadable) {
    LocalData data = FullyFilled();
    // JSON has no text for NaN or infinity, and the library writes them as null. The reader
    // refuses null for a number, so one such value would make the whole save unreadable if the
    // writer did not put 0 in its place.
    data.playerLevel.experience = std::numeric_limits<float>::quiet_NaN();
    data.audio.trackVolumeInPercent = std::numeric_limits<float>::infinity();
    const LocalData back = ReadBack(data);
    EXPECT_EQ(back.playerLevel.experience, 0.0f);
    EXPECT_EQ(back.audio.trackVolumeInPercent, 0.0f);
}

// --- missing and extra keys -------------------------------------------------------------------------

TEST(LocalDataJsonRead, MissingKeysKeepTheDefaultsOfAFreshRecord) {
    struct Case {
        const char* name;
        const char* text;
        void (*check)(const LocalData&);
    };
    const Case cases[] = {
        {"empty object", "{}", [](const LocalData& d) { EXPECT_EQ(d, LocalData{}); }},
        {"no rateUs", R"({"coins":5,"hints":2})",
         [](const LocalData& d) {
             EXPECT_EQ(d.coins, 5);
             EXPECT_FALSE(d.rateUs.playerRated);
             EXPECT_EQ(d.rateUs.lastRatedLevel, 0);
         }},
        {"no audio", R"({"sessionsCount":3})",
         [](const LocalData& d) {
             EXPECT_EQ(d.audio.trackVolumeInPercent, 100.0f);
             EXPECT_EQ(d.audio.soundsVolumeInPercent, 100.0f);
         }},
        {"audio with one volume", R"({"audio":{"trackVolumeInPercent":20}})",
         [](const LocalData& d) {
             EXPECT_EQ(d.audio.trackVolumeInPercent, 20.0f);
             EXPECT_EQ(d.audio.soundsVolumeInPercent, 100.0f);
         }},
        {"no lists", R"({"lives":{"livesCount":2}})",
         [](const LocalData& d) {
             EXPECT_TRUE(d.chests.empty());
             EXPECT_TRUE(d.itemPairsToGenerate.empty());
             EXPECT_EQ(d.lives.lastUseTicks, 0);
         }},
        {"list element missing a field", R"({"chests":[{"chest":2}],"itemPairsToGenerate":[{}]})",
         [](const LocalData& d) {
             // An element with a missing field is kept and completed with that field's default; it
             // is neither dropped nor an error. The same goes for the empty object in the other
             // list.
             EXPECT_EQ(d.chests, std::vector{ChestLocalData(EnumChest::Levels)});
             EXPECT_EQ(d.itemPairsToGenerate, std::vector{ItemPairLocalData()});
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        LocalData out = FullyFilled();  // a successful read replaces everything, defaults included
        std::string error;
        ASSERT_TRUE(ParseLocalData(test.text, out, error)) << error;
        test.check(out);
    }
}

TEST(LocalDataJsonRead, UnknownKeysAreIgnoredWhateverTheyHold) {
    // An ignored value may be nested to any depth. A reader that made one call per level would go
    // 5000 calls deep just to skip this one.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    const std::string cases[] = {
        R"({"coins":5,"gems":12})",
        R"({"coins":5,"lives":{"livesCount":1,"shield":true}})",
        R"({"coins":5,"chests":[{"chest":1,"progress":0,"colour":"red"}]})",
        R"({"coins":5,"future":null})",
        R"({"coins":5,"future":)" + deep + "}",
    };
    for (const std::string& text : cases) {
        // Cuts the trace to 80 characters, since the nested case alone is more than 10,000 long.
        SCOPED_TRACE(text.substr(0, 80));
        LocalData out;
        std::string error;
        ASSERT_TRUE(ParseLocalData(text, out, error)) << error;
        EXPECT_EQ(out.coins, 5);
    }
}

// --- malformed saves --------------------------------------------------------------------------------

struct Malformed {
    const char* name;
    std::string text;
    // A dotted path with list indexes, such as chests[1].chest. It is LocalData when the document
    // as a whole is at fault, either because it is not valid JSON or because its top value is not
    // an object.
    std::string path;  // the error must begin with "<path>: "
};

std::vector<Malformed> MalformedCases() {
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    // The integer cases sit right at the limits: 2147483648 is 2^31, one above the largest int,
    // -2147483649 is one below the smallest, and 9223372036854775808 is 2^63, one above the
    // largest int64_t. The two large floats fail at different stages: 1e39 fits a double, so the
    // field's own range check names the field, while 1e999 overflows even a double and fails in
    // the JSON parser, which knows no field path.
    return {
        {"not JSON", "hello", "LocalData"},
        {"empty text", "", "LocalData"},
        {"truncated", R"({"dataVersion":1.0,"audio":{"trackVol)", "LocalData"},
        {"trailing garbage", R"({"coins":1} x)", "LocalData"},
        {"array at top", "[1,2]", "LocalData"},
        {"null at top", "null", "LocalData"},
        {"deep array at top", deep, "LocalData"},
        {"string for int", R"({"coins":"12"})", "coins"},
        {"float for int", R"({"coins":12.5})", "coins"},
        {"bool for int", R"({"hints":true})", "hints"},
        {"int above 32 bits", R"({"coins":2147483648})", "coins"},
        {"int below 32 bits", R"({"starsCount":-2147483649})", "starsCount"},
        {"int beyond 64 bits", R"({"coins":99999999999999999999})", "coins"},
        {"string for long", R"({"lives":{"lastUseTicks":"638400000000000000"}})", "lives.lastUseTicks"},
        {"long above 63 bits", R"({"lives":{"lastUseTicks":9223372036854775808}})", "lives.lastUseTicks"},
        {"float for long", R"({"lives":{"lastUseTicks":6.384e17}})", "lives.lastUseTicks"},
        {"string for float", R"({"playerLevel":{"experience":"50"}})", "playerLevel.experience"},
        {"float beyond float range", R"({"playerLevel":{"experience":1e39}})", "playerLevel.experience"},
        {"float rounding to infinity", R"({"audio":{"soundsVolumeInPercent":3.4028236e38}})",
         "audio.soundsVolumeInPercent"},
        {"double overflow", R"({"dataVersion":1e999})", "LocalData"},
        {"number for bool", R"({"isVibrationsDisabled":1})", "isVibrationsDisabled"},
        {"null scalar", R"({"dataVersion":null})", "dataVersion"},
        {"null nested record", R"({"audio":null})", "audio"},
        {"array for nested record", R"({"rateUs":[]})", "rateUs"},
        {"wrong type inside nested record", R"({"rateUs":{"playerRated":"yes"}})", "rateUs.playerRated"},
        {"object for list", R"({"chests":{}})", "chests"},
        {"null list", R"({"itemPairsToGenerate":null})", "itemPairsToGenerate"},
        {"number as list element", R"({"chests":[1]})", "chests[0]"},
        {"enum out of range", R"({"chests":[{"chest":1,"progress":2},{"chest":7,"progress":0}]})",
         "chests[1].chest"},
        {"negative enum", R"({"chests":[{"chest":-1}]})", "chests[0].chest"},
        {"wrong type in later element",
         R"({"itemPairsToGenerate":[{"modelId":1,"groupId":2,"copies":3},{"modelId":1,"groupId":2,"copies":"3"}]})",
         "itemPairsToGenerate[1].copies"},
        {"deep garbage as list", R"({"chests":)" + deep + "}", "chests[0]"},
        {"good keys before a bad one", R"({"coins":5,"sessionsCount":9,"hints":"x"})", "hints"},
    };
}

TEST(LocalDataJsonRead, MalformedSavesFailNamingThePathAndLeaveOutUntouched) {
    for (const Malformed& test : MalformedCases()) {
        SCOPED_TRACE(test.name);
        const LocalData before = FullyFilled();
        // Starts filled instead of fresh, so a reader that resets the record or writes into it
        // before failing is noticed. In the last case coins and sessionsCount are good and come
        // before the bad hints, and yet coins must still be 1250, not 5.
        LocalData out = before;
        std::string error;
        // Starts as true, so if the call throws and assigns nothing, the check for false fails as
        // well.
        bool ok = true;
        EXPECT_NO_THROW(ok = ParseLocalData(test.text, out, error));
        EXPECT_FALSE(ok);
        // Searching backwards from position 0 can match just at the very start, so this asks
        // whether the error begins with the path.
        EXPECT_EQ(error.rfind(test.path + ": ", 0), 0u) << error;
        EXPECT_EQ(out, before);
    }
}

TEST(LocalDataJsonRead, ErrorsSayWhatWasExpected) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {R"({"lives":{"lastUseTicks":"1"}})", "lives.lastUseTicks: expected an integer, got string"},
        {R"({"audio":null})", "audio: expected an object, got null"},
        {R"({"coins":2147483648})", "coins: 2147483648 is out of the range of an int"},
        {R"({"chests":[{"chest":7}]})", "chests[0].chest: 7 is not a member of EnumChest"},
        {"[]", "LocalData: expected an object, got array"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        LocalData out;
        std::string error;
        EXPECT_FALSE(ParseLocalData(test.text, out, error));
        // The whole message is compared here, while the table of malformed saves checks just the
        // path in front of it.
        EXPECT_EQ(error, test.error);
    }
}

TEST(LocalDataJsonRead, ParseErrorsGiveThePosition) {
    LocalData out;
    std::string error;
    // The stray bracket stands after the line break, so the position must be counted in lines of
    // the text. Just the line is checked, not the rest of the message.
    EXPECT_FALSE(ParseLocalData("{\"coins\":\n  ]", out, error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

// Values that no text can produce but a JSON built in code can.
TEST(LocalDataJsonRead, NonFiniteNumbersInABuiltDocumentFail) {
    const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (const double value : values) {
        SCOPED_TRACE(value);
        Json json = ToJson(FullyFilled());
        // The value is set in the JSON object and given to FromJson directly. Going through text
        // would turn it into null and test another failure.
        json["playerLevel"]["experience"] = value;
        const LocalData before = FullyFilled();
        LocalData out = before;
        std::string error;
        // NaN makes each ordered comparison false, so a check that just asks whether the value is
        // above the largest float would let it through.
        EXPECT_FALSE(FromJson(json, out, error));
        EXPECT_EQ(error.rfind("playerLevel.experience: ", 0), 0u) << error;
        EXPECT_EQ(out, before);
    }
}

}  // namespace
}  // namespace GAME
