// Fuzz target: the saved-game reader.
//
// Oracles (a failure aborts, which libFuzzer reports):
//   - a save that loads re-saves, and the re-saved text loads to an equal record and re-saves to the
//     same text;
//   - every integer the input holds for a known field comes back unchanged in the re-saved form (a
//     64-bit tick count narrowed on the way shows here);
//   - a save that does not load leaves the record exactly as it was;
//   - the range rule and the saved-level check run on whatever loaded, without undefined behaviour,
//     and the range rule leaves nothing out of range (a second pass changes nothing).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/LocalData.h"
#include "core/LocalDataJson.h"
#include "core/LocalDataRanges.h"
#include "levels/LevelsGenerationSystem.h"
#include "platform/json/Json.h"

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "oracle failed: %s\n", what);
    std::abort();
}

// A record no input can leave unchanged by accident: every field differs from a fresh one.
GAME::LocalData Sentinel() {
    GAME::LocalData d;
    d.dataVersion = 7.5f;
    d.audio = {12.0f, 34.0f};
    d.sessionsCount = 11;
    d.completeLevelsCount = 22;
    d.lives = {3, 638712345678901234};
    d.coins = 44;
    d.chests = {GAME::ChestLocalData(GAME::EnumChest::Levels)};
    d.playerLevel = {5, 55.5f};
    d.isVibrationsDisabled = true;
    d.hints = 6;
    d.itemPairsToGenerate = {{1, 2, 4}};
    d.starsCount = 77;
    d.timerSeconds = 88;
    d.rateUs = {true, 99};
    return d;
}

// Integers of `input` under keys that `saved` (the re-saved form) also has must be equal there.
void SameIntegers(const platform::Json& input, const platform::Json& saved) {
    if (input.is_object() && saved.is_object()) {
        for (auto it = input.begin(); it != input.end(); ++it) {
            const auto found = saved.find(it.key());
            if (found != saved.end()) SameIntegers(it.value(), *found);
        }
    } else if (input.is_array() && saved.is_array()) {
        Check(input.size() == saved.size(), "a list changed its length");
        for (std::size_t i = 0; i < input.size(); ++i) SameIntegers(input[i], saved[i]);
    } else if (input.is_number_integer() && saved.is_number_integer()) {
        const bool inputSigned = input.is_number_unsigned() ? false : true;
        if (inputSigned)
            Check(input.get<int64_t>() == saved.get<int64_t>(), "an integer changed on the way");
        else
            Check(input.get<uint64_t>() == saved.get<uint64_t>(), "an integer changed on the way");
    }
}

GAME::LevelsSettings Levels() {
    GAME::LevelsSettings levels;
    levels.levels = {GAME::LevelSettings{{}, {GAME::CopiesCount{2, 3}, GAME::CopiesCount{4, 2}}}};
    return levels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const GAME::LocalData sentinel = Sentinel();
    GAME::LocalData loaded = sentinel;
    std::string error;
    if (!GAME::ParseLocalData(text, loaded, error)) {
        Check(loaded == sentinel, "a failed read changed the record");
        Check(!error.empty(), "a failed read gave no reason");
        return 0;
    }
    const std::string saved = GAME::SerializeLocalData(loaded);
    GAME::LocalData again = sentinel;
    Check(GAME::ParseLocalData(saved, again, error), "a re-saved game does not load");
    Check(again == loaded, "a re-saved game loads to another record");
    Check(GAME::SerializeLocalData(again) == saved, "saving twice gives two texts");

    platform::Json input, output;
    Check(platform::ParseJson(text, input, error) && platform::ParseJson(saved, output, error),
          "JSON re-read");
    SameIntegers(input, output);

    static const GAME::LevelsSettings levels = Levels();
    (void)GAME::LevelsGenerationSystem::SavedLevelProblem(loaded.itemPairsToGenerate, levels);
    const int64_t now = 638712000000000000;
    (void)GAME::BringIntoRange(loaded, now);
    Check(GAME::BringIntoRange(loaded, now).empty(), "the range rule left something out of range");
    for (int i = 0; i < 3; ++i) loaded.completeLevelsCount = GAME::CountUp(loaded.completeLevelsCount);
    Check(loaded.completeLevelsCount >= 0 && loaded.completeLevelsCount <= GAME::kMaxCount,
          "a counter left its range");
    return 0;
}
