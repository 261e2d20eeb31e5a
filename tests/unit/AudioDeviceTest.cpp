// The sound output: without one (here a driver list that names no real driver) the game gets the
// silent device and one log line, never a failure; and an audio source keeps its play state on it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/services/Log.h"

namespace {

TEST(AudioDeviceTest, WithoutAnOutputTheSilentDeviceStandsInWithOneLogLine) {
    ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    // The sink refers to this local list, so it is removed right after the device is opened,
    // before a failed ASSERT could leave the test. The driver variable is cleared for the same
    // reason: the whole process shares it.
    std::vector<std::string> lines;
    platform::Log::SetSink([&lines](platform::LogLevel, std::string_view m) { lines.emplace_back(m); });
    std::unique_ptr<platform::AudioDevice> device = platform::OpenAudioDevice();
    platform::Log::ResetSink();
    ::unsetenv("ALSOFT_DRIVERS");
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->IsSilent());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("silently"), std::string::npos) << lines[0];
}

TEST(AudioDeviceTest, ASourceOnTheSilentDevicePlaysForItsClipsLengthAndLoopsUntilStopped) {
    platform::Engine engine;
    platform::AudioClip clip;
    clip.length = 0.5f;
    auto& source = engine.CreateObject("Source").AddComponent<platform::AudioSource>();
    source.Play();
    EXPECT_FALSE(source.IsPlaying()) << "no clip, nothing to play";
    source.clip = &clip;
    source.Play(0.25f);
    EXPECT_TRUE(source.IsWaiting());
    // 30 frames are 0.25 s of waiting and 0.25 s of the 0.5 s clip.
    for (int i = 0; i < 30; ++i) engine.Tick(1.0f / 60.0f);  // 0.5 s: started after 0.25 s
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FALSE(source.IsWaiting());
    // 18 more frames bring the total to 0.8 s, past the end at 0.25 + 0.5 = 0.75 s.
    for (int i = 0; i < 18; ++i) engine.Tick(1.0f / 60.0f);
    EXPECT_FALSE(source.IsPlaying()) << "ended 0.5 s after its start";
    source.loop = true;
    source.Play();
    // 120 frames are 2 s, four times the clip's length, so only looping can keep it playing.
    for (int i = 0; i < 120; ++i) engine.Tick(1.0f / 60.0f);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioDeviceTest, VolumeAndPitchStayInRange) {
    platform::Engine engine;
    auto& source = engine.CreateObject("Source").AddComponent<platform::AudioSource>();
    // NaN is not caught by an ordinary clamp, because its comparisons are false. It needs a case
    // of its own and becomes full volume.
    const std::pair<float, float> volumes[] = {
        {0.3f, 0.3f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {std::nanf(""), 1.0f}};
    for (const auto& [given, kept] : volumes) {
        source.SetVolume(given);
        EXPECT_FLOAT_EQ(source.Volume(), kept) << given;
    }
    // The lower limit stays above 0, since at a pitch of 0 a clip would never reach its end.
    source.SetPitch(0.0f);
    EXPECT_FLOAT_EQ(source.Pitch(), 0.01f);
    source.SetPitch(std::nanf(""));
    EXPECT_FLOAT_EQ(source.Pitch(), 1.0f);
}

}  // namespace
