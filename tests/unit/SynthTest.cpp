// Sounds made from recipes: note names, lengths, and the shipped clips as a player hears them (no
// click at either end, no clipping, loops that join without a seam, every moment's sound present).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/AudioContent.h"
#include "platform/audio/Synth.h"
#include "scenes/Content.h"

namespace {

using GAME::NoteFrequency;

// Checks sound recipes at three depths: note names against their pitch, a one-note recipe against
// its computed length and rendered samples, and the real content, loaded and rendered clip by
// clip. The last test pairs clips with recipes by index, so both lists must keep the same order.
// It measures raw 16-bit samples, with limits given in sample units or as a share of 32767.
struct NoteCase {
    const char* name;
    float hz;  // 0: not a note
};

TEST(SynthTest, NoteNamesGiveEqualTemperedFrequencies) {
    const NoteCase cases[] = {{"A4", 440.0f},    {"A3", 220.0f},    {"C4", 261.626f}, {"C#4", 277.183f},
                              {"Db4", 277.183f}, {"Bb3", 233.082f}, {"E6", 1318.51f}, {"H4", 0.0f},
                              {"A", 0.0f},       {"A9", 0.0f},      {"C##4", 0.0f},   {"a4", 0.0f},
                              {"", 0.0f}};
    for (const NoteCase& c : cases) {
        // The -1 makes the comparison below fail if a name is accepted but no frequency is
        // written. C4 lies nine semitones below A4: 440 x 2^(-9/12) = 261.626.
        float hz = -1.0f;
        EXPECT_EQ(NoteFrequency(c.name, hz), c.hz > 0.0f) << c.name;
        if (c.hz > 0.0f) {
            EXPECT_NEAR(hz, c.hz, 0.01f) << c.name;
        }
    }
}

platform::SynthRecipe OneNote(bool loop) {
    platform::SynthRecipe r;
    r.loop = loop;
    // A one-shot leaves the length at 0 and takes it from its note: start 0.9 + held 0.3 + release
    // 0.2 = 1.4 seconds.
    r.length = loop ? 1.0f : 0.0f;
    r.volume = 0.5f;
    platform::SynthVoice v;
    v.attack = 0.01f;
    v.release = 0.2f;
    v.notes = {{0.9f, 0.3f, 440.0f}};  // in a loop it rings past the end
    r.voices = {v};
    return r;
}

TEST(SynthTest, AOneShotLastsUntilItsLastReleaseAndALoopExactlyItsLength) {
    EXPECT_FLOAT_EQ(platform::RecipeLength(OneNote(false)), 1.4f);
    EXPECT_FLOAT_EQ(platform::RecipeLength(OneNote(true)), 1.0f);
    std::vector<int16_t> pcm;
    platform::RenderRecipe(OneNote(true), 8000, pcm);
    ASSERT_EQ(pcm.size(), 8000u);
    // The note's tail wrapped round to the loop's start.
    int16_t early = 0;
    // The note ends at 1.4 s, 0.4 s past the loop's end. At 8000 samples a second these 2000 cover
    // the first 0.25 s, which would be silent without the wrapped tail.
    for (std::size_t i = 0; i < 2000; ++i)
        early = std::max<int16_t>(early, static_cast<int16_t>(std::abs(pcm[i])));
    EXPECT_GT(early, 3000);
}

// The largest jump between neighbouring samples, as a share of full scale.
float LargestStep(const std::vector<int16_t>& pcm, std::size_t from, std::size_t to) {
    int step = 0;
    // Both samples of a pair lie inside [from, to), so a range of fewer than two samples gives 0.
    // The difference is taken in int, where a full swing of 65535 fits.
    for (std::size_t i = from + 1; i < to; ++i) step = std::max(step, std::abs(pcm[i] - pcm[i - 1]));
    return static_cast<float>(step) / 32767.0f;
}

TEST(SynthTest, TheShippedClipsStartAndEndQuietlyNeverClipAndLoopsJoinSmoothly) {
    GAME::Content content;
    std::string error;
    ASSERT_TRUE(GAME::LoadContent(GAME::DefaultContentDirectory(), content, error)) << error;
    GAME::RenderAudioClips(content.audio);
    ASSERT_FALSE(content.audio.clips.empty());
    for (std::size_t i = 0; i < content.audio.clips.size(); ++i) {
        const platform::AudioClip& clip = *content.audio.clips[i];
        const bool loop = content.audio.recipes[i].loop;
        const std::vector<int16_t>& pcm = clip.samples;
        ASSERT_EQ(pcm.size(),
                  static_cast<std::size_t>(std::ceil(clip.length * static_cast<float>(clip.sampleRate))))
            << clip.name;
        int peak = 0;
        double energy = 0.0;
        for (int16_t s : pcm) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            energy += static_cast<double>(s) * s;
        }
        const float rms = static_cast<float>(std::sqrt(energy / static_cast<double>(pcm.size()))) / 32767.0f;
        // In whole numbers the limit is 29490, which leaves a tenth of the range for other sounds.
        EXPECT_LT(peak, 32767 * 9 / 10) << clip.name << " is too loud: it would clip with anything else";
        EXPECT_GT(rms, 0.01f) << clip.name << " is nearly silent";
        if (loop) {
            // A loop's last sample is followed by its first, a pair LargestStep does not compare.
            // The limit of 0.05 is about 1638 sample units.
            const int seam = std::abs(pcm.front() - pcm.back());
            EXPECT_LT(static_cast<float>(seam) / 32767.0f, 0.05f) << clip.name << " clicks where it loops";
            EXPECT_GT(clip.length, 8.0f) << clip.name << " repeats too soon";
        } else {
            EXPECT_LT(std::abs(pcm.front()), 300) << clip.name << " starts with a click";
            EXPECT_LT(std::abs(pcm.back()), 300) << clip.name << " ends with a click";
            EXPECT_LT(clip.length, 1.5f) << clip.name << " lingers";
        }
        EXPECT_LT(LargestStep(pcm, 0, pcm.size()), 0.5f) << clip.name;
    }
}

}  // namespace
