// The audio player on the silent device: track changes and their cross-fade (also two quick changes,
// also while game time is stopped), the pools running out, missing settings, volumes clamped and the
// sounds switch silencing the music, sources freeing themselves, the random pitch kept off the shared
// generator; and the developer keys and console commands.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "audio/AudioDebugSystem.h"
#include "audio/AudioSettings.h"
#include "audio/AudioSoundsAndTracksPlayerSystem.h"
#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameServices.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/console/DevConsole.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/time/Time.h"

namespace {

using GAME::Datas;
using GAME::EnumSound;
using GAME::EnumTrack;
using GAME::Events;
using platform::AudioSource;

// One simulated frame. Time in these tests moves only through engine ticks of this length, so
// results do not depend on the speed of the machine.
constexpr float kFrame = 1.0f / 60.0f;
// Goes into the settings as the track fade time in seconds, about 30 frames. The waits below are
// built from it, so changing it moves them too.
constexpr float kFade = 0.5f;

// Listens to the events themselves, not to the sources, so a request is recorded even when the
// player drops it. It registers its own address with the events, so it must stay where it was
// built; subs comes last and is therefore destroyed before the vectors the handlers write to.
struct SoundLog {
    std::vector<EnumSound> sounds;
    std::vector<EnumTrack> tracks;
    platform::Subscriptions subs;
    SoundLog() {
        subs.On<&SoundLog::Sound>(Events::Audio.PlaySound, this);
        subs.On<&SoundLog::Track>(Events::Audio.ChangeTrack, this);
    }
    void Sound(EnumSound s, float) { sounds.push_back(s); }
    void Track(EnumTrack t, float) { tracks.push_back(t); }
};

// Prepares settings, clips and save data, but leaves the sources and the player to Start, so a
// test can first change the settings or the saved volumes. The systems reach these members through
// global pointers, which is why TearDown resets so much shared state.
class AudioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps warnings and ignores other levels, so tests can compare the whole list exactly.
        // The text is copied out of the view, and the sink holds this fixture's address, so it
        // must be removed in TearDown.
        platform::Log::SetSink([this](platform::LogLevel severity, std::string_view m) {
            if (severity == platform::LogLevel::Warning) warnings.emplace_back(m);
        });
        lobby.name = "lobby";
        lobby.length = 4.0f;
        level.name = "level";
        level.length = 3.0f;
        pop.name = "pop";
        pop.length = 0.5f;
        settings.trackFadeTime = kFade;
        // Level and GameBackgroundTest share one clip on purpose or not, the effect is the same:
        // comparing clips cannot tell these two tracks apart, so tests using both look at the
        // source index instead.
        settings.tracks = {{EnumTrack::Lobby, "lobby", true, &lobby},
                           {EnumTrack::Level, "level", true, &level},
                           {EnumTrack::GameBackgroundTest, "level", true, &level}};
        // One plain sound, one raised by 12 semitones and one with a random pitch, all on the same
        // half-second clip. Sounds not listed here, such as Doors, have no settings.
        settings.sounds = {{EnumSound::Grab, "pop", false, 0.0f, &pop},
                           {EnumSound::Match, "pop", false, 12.0f, &pop},
                           {EnumSound::CoinsLand, "pop", true, 0.0f, &pop}};
        GAME::Settings::AudioSettings = &settings;
        engine.CreateObject("Datas").AddComponent<GAME::Datas>();
    }
    void TearDown() override {
        // Time scale, input, log sink and the pointers below are static and would otherwise leak
        // into the next test; one test leaves the time scale at 0.
        platform::Time::SetTimeScale(1.0f);
        platform::Input::Reset();
        platform::Log::ResetSink();
        GAME::Settings::Reset();
        GAME::Refs::Reset();
        GAME::GameServices::Reset();
    }
    // The start-up scene's part: the pools, then the player, then Audio.Init with the saved volumes.
    void Start(int trackSources, int soundSources) {
        // The pools are filled in creation order, so index 0 is the first source that the search
        // for a free one meets. The tests rely on this when they expect a track or sound at a
        // given index.
        for (int i = 0; i < trackSources; ++i)
            GAME::Refs::TrackAudioSources.push_back(
                &engine.CreateObject("Track").AddComponent<AudioSource>());
        for (int i = 0; i < soundSources; ++i)
            GAME::Refs::SoundAudioSources.push_back(
                &engine.CreateObject("Sound").AddComponent<AudioSource>());
        auto& player = engine.CreateObject("Player");
        player.AddComponent<GAME::AudioSoundsAndTracksPlayerSystem>();
        player.AddComponent<GAME::AudioDebugSystem>();
        // Applies the saved volumes to the sources, so values a test wants loaded must be in Datas
        // before Start is called.
        Events::Audio.Init.Raise();
    }
    // Rounds up to whole frames, so 0.01 s still runs one tick. Waits for an end add a small
    // margin because the last frame need not fall exactly on it.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(std::ceil(s / kFrame)); ++i) engine.Tick(kFrame);
    }
    // No range check: the index must be below the number of sources given to Start.
    static AudioSource& Track(int i) { return *GAME::Refs::TrackAudioSources[static_cast<std::size_t>(i)]; }
    static AudioSource& Sound(int i) { return *GAME::Refs::SoundAudioSources[static_cast<std::size_t>(i)]; }
    // Fades are looked up by the address of the source they act on.
    bool Fading(const AudioSource& s) { return engine.Tweens().IsTweening(&s); }
    // Lists clips in pool order. A track that is fading out still counts until its source is
    // released, so tests wait past the fade before expecting a single clip.
    static std::vector<const platform::AudioClip*> Playing(const std::vector<AudioSource*>& pool) {
        std::vector<const platform::AudioClip*> clips;
        for (const AudioSource* s : pool)
            if (s->IsPlaying()) clips.push_back(s->clip);
        return clips;
    }
    using Clips = std::vector<const platform::AudioClip*>;

    platform::Engine engine;
    GAME::AudioSettings settings;
    platform::AudioClip lobby, level, pop;
    std::vector<std::string> warnings;
};

TEST_F(AudioPlayerTest, ATrackChangeFadesTheOldTrackOutAndStartsTheNewOneAtOnce) {
    Start(2, 1);
    Events::Audio.ChangeTrack.Raise(EnumTrack::Lobby, 0.0f);
    EXPECT_EQ(Track(0).clip, &lobby);
    EXPECT_TRUE(Track(0).loop);
    Seconds(1.0f);
    Events::Audio.ChangeTrack.Raise(EnumTrack::Level, 0.0f);
    EXPECT_TRUE(Fading(Track(0)));
    EXPECT_EQ(Track(1).clip, &level);
    EXPECT_FLOAT_EQ(Track(1).Volume(), 1.0f) << "no fade-in";
    // Checks the middle of the fade with strict bounds, which rules out both a sudden cut and a
    // fade that never started.
    Seconds(kFade * 0.5f);
    EXPECT_GT(Track(0).Volume(), 0.0f);
    EXPECT_LT(Track(0).Volume(), 1.0f);
    // Together with the first half this makes 0.6 s, past the 0.5 s fade, so the old source has
    // been stopped, cleared and given its volume back.
    Seconds(kFade * 0.5f + 0.1f);
    EXPECT_EQ(Playing(GAME::Refs::TrackAudioSources), Clips{&level});
    EXPECT_EQ(Track(0).clip, nullptr) << "released";
    EXPECT_FLOAT_EQ(Track(0).Volume(), 1.0f) << "back at the music volume";
    EXPECT_TRUE(warnings.empty());
}

TEST_F(AudioPlayerTest, QuickTrackChangesFadeEveryPlayingTrackSoOnlyTheNewestPlaysOn) {
    Start(3, 1);
    Events::Audio.ChangeTrack.Raise(EnumTrack::Lobby, 0.0f);
    Events::Audio.ChangeTrack.Raise(EnumTrack::Level, 0.0f);
    // Less than the fade time, so source 0 is still fading when the third track is asked for and
    // two sources are playing at once.
    Seconds(0.1f);
    Events::Audio.ChangeTrack.Raise(EnumTrack::GameBackgroundTest, 0.0f);
    EXPECT_TRUE(Fading(Track(0)));
    EXPECT_TRUE(Fading(Track(1))) << "the second track fades too, not only the first one found";
    EXPECT_TRUE(Track(2).IsPlaying());
    Seconds(kFade + 0.1f);
    // Counts sources rather than comparing clips, since the second and third tracks use the same
    // clip.
    EXPECT_EQ(Playing(GAME::Refs::TrackAudioSources).size(), 1u);
    EXPECT_TRUE(Track(2).IsPlaying());
}

TEST_F(AudioPlayerTest, WithTwoTrackSourcesAThirdChangeInOneFrameWarnsAndEndsTheMusic) {
    Start(2, 1);
    Events::Audio.ChangeTrack.Raise(EnumTrack::Lobby, 0.0f);
    Events::Audio.ChangeTrack.Raise(EnumTrack::Level, 0.0f);
    // Source 0 is already fading and source 1 is sent fading by this request too. Fading sources
    // are still busy, so none is left for the new track and the music ends in silence.
    Events::Audio.ChangeTrack.Raise(EnumTrack::GameBackgroundTest, 0.0f);
    EXPECT_EQ(warnings, std::vector<std::string>{"No more free audio sources for tracks!"});
    EXPECT_TRUE(Fading(Track(0)) && Fading(Track(1)));
    Seconds(kFade + 0.1f);
    EXPECT_TRUE(Playing(GAME::Refs::TrackAudioSources).empty());
}

TEST_F(AudioPlayerTest, FadesRunOnRealTimeWhileGameTimeIsStopped) {
    Start(2, 1);
    Events::Audio.ChangeTrack.Raise(EnumTrack::Lobby, 0.0f);
    platform::Time::SetTimeScale(0.0f);  // a pop-up stops the level
    Events::Audio.ChangeTrack.Raise(EnumTrack::Level, 0.0f);
    // The ticks have normal length but the time scale is 0, so a fade on scaled time would never
    // finish and both clips would still be listed.
    Seconds(kFade + 0.1f);
    EXPECT_EQ(Playing(GAME::Refs::TrackAudioSources), Clips{&level});
}

TEST_F(AudioPlayerTest, AMusicVolumeChangeDuringAFadeReachesTheFadingSourceWhenItIsReleased) {
    Start(2, 1);
    Events::Audio.ChangeTrack.Raise(EnumTrack::Lobby, 0.0f);
    Events::Audio.ChangeTrack.Raise(EnumTrack::Level, 0.0f);
    Seconds(kFade * 0.5f);
    // Taken before the volume change, as the reference for showing that the fade goes on
    // downwards.
    const float halfway = Track(0).Volume();
    Events::Audio.ChangeTracksVolume.Raise(40.0f);
    EXPECT_FLOAT_EQ(Track(1).Volume(), 0.4f);
    Seconds(kFrame);
    EXPECT_LT(Track(0).Volume(), halfway) << "keeps fading to 0";
    Seconds(kFade);
    EXPECT_FALSE(Track(0).IsPlaying());
    // The released source takes the music volume of that moment, 40 / 100 = 0.4, not the 1.0 it
    // had when the fade began.
    EXPECT_FLOAT_EQ(Track(0).Volume(), 0.4f);
}

TEST_F(AudioPlayerTest, MissingSettingsWarnWithTheMemberNameAndDropTheRequest) {
    // Index 1 is Level in the order set by SetUp; reordering that list would remove another track.
    settings.tracks.erase(settings.tracks.begin() + 1);  // no Level
    Start(2, 1);
    Events::Audio.ChangeTrack.Raise(EnumTrack::Lobby, 0.0f);
    Events::Audio.ChangeTrack.Raise(EnumTrack::Level, 0.0f);
    Events::Audio.PlaySound.Raise(EnumSound::Doors, 0.0f);
    EXPECT_EQ(warnings, (std::vector<std::string>{"No settings for track of type Level",
                                                  "No settings for sound of type Doors"}));
    EXPECT_FALSE(Sound(0).IsPlaying());
    // A request without settings starts nothing but still fades out the current track, so the
    // result is silence, not the old music playing on.
    Seconds(kFade + 0.1f);
    EXPECT_TRUE(Playing(GAME::Refs::TrackAudioSources).empty()) << "the old track still faded out";
}

TEST_F(AudioPlayerTest, SoundsTakeTheFirstFreeSourceAndAreDroppedWhenThePoolIsBusy) {
    Start(1, 2);
    Events::Audio.PlaySound.Raise(EnumSound::Grab, 0.0f);
    Events::Audio.PlaySound.Raise(EnumSound::Grab, 1.0f);  // waiting for its start counts as playing
    EXPECT_TRUE(Sound(1).IsWaiting());
    Events::Audio.PlaySound.Raise(EnumSound::Grab, 0.0f);
    EXPECT_EQ(warnings, std::vector<std::string>{"No more free audio sources for sounds!"});
    Seconds(pop.length + 0.1f);
    EXPECT_FALSE(Sound(0).IsPlaying()) << "a one-shot frees its source at its end";
    EXPECT_TRUE(Sound(1).IsPlaying()) << "started after its delay";
    // Now 1.6 s have passed since the requests, beyond the delayed sound's end at 1.0 s of delay
    // plus 0.5 s of clip.
    Seconds(1.0f);
    EXPECT_FALSE(Sound(1).IsPlaying());
}

TEST_F(AudioPlayerTest, ASoundAnOctaveUpPlaysAtTwiceThePitchAndEndsInHalfTheTime) {
    Start(1, 1);
    Events::Audio.PlaySound.Raise(EnumSound::Match, 0.0f);
    // 12 semitones give 2^(12/12) = 2.
    EXPECT_FLOAT_EQ(Sound(0).Pitch(), 2.0f);
    // At double pitch the 0.5 s clip lasts 0.25 s. Two spare frames allow for rounding and stay
    // well short of the unshifted length.
    Seconds(pop.length * 0.5f + 2 * kFrame);
    EXPECT_FALSE(Sound(0).IsPlaying());
}

TEST_F(AudioPlayerTest, TheRandomPitchLeavesTheSharedGeneratorAlone) {
    // Three sources, so each of the three sounds gets its own and none is dropped before its pitch
    // is chosen.
    Start(1, 3);
    platform::Random::Seed(7);
    // The first number after the seed. After seeding again, the sounds are played and the next
    // draw must be this same number; a single draw by the player would shift the sequence.
    const uint32_t untouched = platform::Random::NextUInt();
    platform::Random::Seed(7);
    for (int i = 0; i < 3; ++i) Events::Audio.PlaySound.Raise(EnumSound::CoinsLand, 0.0f);
    EXPECT_EQ(platform::Random::NextUInt(), untouched) << "a level plays the same with sound on or off";
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(Sound(i).Pitch(), 0.9f);
        EXPECT_LE(Sound(i).Pitch(), 1.1f);
    }
}

// A volume in percent as found in the save data, and the value expected after Init.
struct SavedVolume {
    float saved;
    float kept;
};

class AudioVolumeTable : public AudioPlayerTest, public ::testing::WithParamInterface<SavedVolume> {};

TEST_P(AudioVolumeTable, SavedVolumesAreClampedWhenApplied) {
    const SavedVolume v = GetParam();
    // Set before Start, because Init is what reads and corrects them. The corrected value must be
    // written back to the data as well as reach the sources.
    Datas::Local().audio.trackVolumeInPercent = v.saved;
    Datas::Local().audio.soundsVolumeInPercent = v.saved;
    Start(1, 1);
    EXPECT_FLOAT_EQ(Datas::Local().audio.trackVolumeInPercent, v.kept);
    EXPECT_FLOAT_EQ(Datas::Local().audio.soundsVolumeInPercent, v.kept);
    EXPECT_FLOAT_EQ(Sound(0).Volume(), v.kept / 100.0f);
    EXPECT_FLOAT_EQ(Track(0).Volume(), v.kept / 100.0f);
}

// In range, below, above, not a number and infinite. NaN needs its own case because comparisons
// with it are false, so a plain clamp can let it through; here it becomes full volume.
INSTANTIATE_TEST_SUITE_P(Volumes, AudioVolumeTable,
                         ::testing::Values(SavedVolume{35.0f, 35.0f}, SavedVolume{-5.0f, 0.0f},
                                           SavedVolume{150.0f, 100.0f},
                                           SavedVolume{std::numeric_limits<float>::quiet_NaN(), 100.0f},
                                           SavedVolume{std::numeric_limits<float>::infinity(), 100.0f}));

TEST_F(AudioPlayerTest, SoundsOffSilencesTheMusicAndOnBringsBackItsOwnVolume) {
    Datas::Local().audio.trackVolumeInPercent = 40.0f;
    Start(2, 1);
    Events::Audio.ChangeTrack.Raise(EnumTrack::Lobby, 0.0f);
    Events::Audio.ChangeSoundsVolume.Raise(0.0f);
    EXPECT_FLOAT_EQ(Track(0).Volume(), 0.0f);
    EXPECT_FLOAT_EQ(Sound(0).Volume(), 0.0f);
    EXPECT_FLOAT_EQ(Datas::Local().audio.trackVolumeInPercent, 40.0f) << "the music's own volume is kept";
    Events::Audio.ChangeTrack.Raise(EnumTrack::Level, 0.0f);
    EXPECT_FLOAT_EQ(Track(1).Volume(), 0.0f) << "a new track starts silent too";
    // Source 0 is fading out by now, so the returning volume is checked on source 1: the kept 40
    // percent, not the 100 given for the sounds.
    Events::Audio.ChangeSoundsVolume.Raise(100.0f);
    EXPECT_FLOAT_EQ(Track(1).Volume(), 0.4f);
}

// --- the developer aid

TEST_F(AudioPlayerTest, DebugKeysRaiseTheirEventsButNotWhileTheConsoleTakesTyping) {
    Start(2, 1);
    SoundLog log;
    platform::Input::SetTextCaptured(true);  // typing "coins 50" into the console
    // The digits matter as much as the letters, since they set the music volume: typing an amount
    // into the console must not change it.
    for (platform::Key k : {platform::Key::S, platform::Key::Num5, platform::Key::Num0, platform::Key::T})
        platform::Input::PressKey(k);
    platform::Input::BeginFrame();  // the input phase of a frame (no router here)
    engine.Tick(kFrame);
    EXPECT_TRUE(log.sounds.empty());
    EXPECT_TRUE(log.tracks.empty());
    EXPECT_FLOAT_EQ(Datas::Local().audio.trackVolumeInPercent, 100.0f) << "the music volume was not changed";

    platform::Input::SetTextCaptured(false);
    platform::Input::PressKey(platform::Key::S);
    platform::Input::PressKey(platform::Key::T);
    platform::Input::PressKey(platform::Key::Num5);
    platform::Input::BeginFrame();
    engine.Tick(kFrame);
    // AttackTest has no settings in this fixture, but the log hears the event itself. Exactly one
    // entry also shows that the keys pressed during typing were not held back and delivered later.
    EXPECT_EQ(log.sounds, std::vector<EnumSound>{EnumSound::AttackTest});
    EXPECT_EQ(log.tracks, std::vector<EnumTrack>{EnumTrack::GameBackgroundTest});
    EXPECT_FLOAT_EQ(Datas::Local().audio.trackVolumeInPercent, 50.0f);
}

TEST_F(AudioPlayerTest, ConsoleSwitchesTheSoundAndSetsVolumes) {
    platform::DevConsole console;
    GAME::GameServices::console = &console;
    // Differs from the default of 100, so that switching back on can be seen to restore the
    // remembered value.
    Datas::Local().audio.soundsVolumeInPercent = 35.0f;
    Start(1, 1);
    EXPECT_EQ(console.Run("sound off"), "Sound is off");
    EXPECT_FLOAT_EQ(Datas::Local().audio.soundsVolumeInPercent, 0.0f);
    EXPECT_FLOAT_EQ(Track(0).Volume(), 0.0f);
    EXPECT_EQ(console.Run("sound on"), "Sound is on");
    EXPECT_FLOAT_EQ(Datas::Local().audio.soundsVolumeInPercent, 35.0f) << "the player's own volume, not 100";
    EXPECT_EQ(console.Run("volume music 20"), "The music volume is 20");
    EXPECT_FLOAT_EQ(Track(0).Volume(), 0.2f);
    // A missing number, a word, a number out of range and an unknown channel all get the same
    // usage reply, and the check of 20 percent further down shows that none of them changed the
    // music volume.
    for (const char* bad : {"volume music", "volume music loud", "volume music 120", "volume drums 5"})
        EXPECT_EQ(console.Run(bad), "usage: volume music|sounds N (N from 0 to 100)") << bad;
    EXPECT_EQ(console.Run("sound maybe"), "usage: sound on|off");
    EXPECT_FLOAT_EQ(Datas::Local().audio.trackVolumeInPercent, 20.0f);

    SoundLog log;
    EXPECT_EQ(console.Run("play Match"), "Playing Match");
    // Names must match in full and in case, so neither match nor Match2 is accepted for Match, and
    // None is refused as a sound to play.
    for (const char* bad : {"play", "play None", "play match", "play Match2"})
        EXPECT_EQ(console.Run(bad), "usage: play NAME (a sound, e.g. Match or LevelComplete)") << bad;
    EXPECT_EQ(log.sounds, std::vector<EnumSound>{EnumSound::Match}) << "only the named sound, once";
}

}  // namespace
