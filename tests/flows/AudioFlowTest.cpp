// Sounds, music and haptics at the moments of play, on the real scenes: the lobby and level loops,
// the sounds of one pair dragged onto the hole, the last ten seconds of the timer, and the haptics
// switch (saved at once, silent when off, one pulse when switched on).

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/Refs.h"
#include "harness/GameHarness.h"
#include "items/ItemStates.h"
#include "levels/LevelsRefs.h"
#include "platform/services/Haptics.h"
#include "platform/services/Log.h"

namespace {

using GAME::Datas;
using GAME::EnumSound;
using GAME::EnumTrack;
using GAME::Events;
using GAME::test::GameHarness;
using platform::HapticPulse;

// Subscribes to the game's events for as long as it lives. The subscriptions hold its address, so
// it has to stay where it was created. Tests create it before booting, so that the lobby's track
// is heard too.
struct Recorder {
    std::vector<EnumSound> sounds;
    std::vector<EnumTrack> tracks;
    std::vector<std::pair<uint64_t, HapticPulse>> pulses;  // frame, pulse
    int matched = 0;
    platform::Subscriptions subs;
    Recorder() {
        subs.On<&Recorder::Sound>(Events::Audio.PlaySound, this);
        subs.On<&Recorder::Track>(Events::Audio.ChangeTrack, this);
        subs.On<&Recorder::Matched>(Events::Items.Matched, this);
    }
    void Sound(EnumSound s, float) { sounds.push_back(s); }
    void Track(EnumTrack t, float) { tracks.push_back(t); }
    void Matched() { ++matched; }
    int Count(EnumSound s) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), s)); }
};

class AudioFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before a test boots the game, so pulses from the very start land in the recorder.
        // TearDown takes it away again before the fixture's members are destroyed.
        platform::Haptics::SetCurrent(&haptics);
        // Keeps warnings and anything more severe, which lets a test require that play logged
        // none.
        platform::Log::SetSink([this](platform::LogLevel severity, std::string_view m) {
            if (severity >= platform::LogLevel::Warning) warnings.emplace_back(m);
        });
    }
    void TearDown() override {
        platform::Haptics::SetCurrent(nullptr);
        platform::Log::ResetSink();
    }

    void BootPastTheTutorial() { h.BootWith(h.SavedPlayer(1)); }
    // Drags items onto the hole until one more pair has matched.
    void MatchOnePair(const Recorder& rec) {
        // The target is relative to what has matched so far, so the helper can be called again
        // within one test.
        const int target = rec.matched + 1;
        const platform::Vec3 hole = GAME::Refs::Levels->holeCenter->GetPosition();
        // Thirty turns bound the loop if no pair comes together. A failed pick or drag raises
        // `misses`, which is handed to the next choice of item, and waits 0.3 seconds for the box
        // to change.
        for (int turn = 0, misses = 0; turn < 30 && rec.matched < target; ++turn) {
            const int id = GameHarness::NextItemToDrag(misses);
            if (id < 0 || !h.Drag(id, hole)) {
                ++misses;
                h.Tick(0.3f);
                continue;
            }
            // Gives the dropped item time to reach the hole, and a match time to be counted,
            // before the loop looks at the total.
            h.Tick(0.8f);
        }
        ASSERT_EQ(rec.matched, target);
    }
    std::vector<HapticPulse> Pulses() const { return haptics.Played(); }

    platform::RecordingHaptics haptics;
    std::vector<std::string> warnings;
    GameHarness h;
};

TEST_F(AudioFlowTest, TheLobbyAndTheLevelHaveTheirLoopsAndAPairSoundsEveryStep) {
    Recorder rec;
    BootPastTheTutorial();
    EXPECT_EQ(rec.tracks, std::vector<EnumTrack>{EnumTrack::Lobby});
    Events::Levels.StartLevel.Raise();
    // Checked with no frame in between: the track changes while StartLevel is being raised.
    EXPECT_EQ(rec.tracks, (std::vector<EnumTrack>{EnumTrack::Lobby, EnumTrack::Level}));
    h.Tick(1.5f);
    // Drops the sounds made while the level started, so the counts below belong to the one pair.
    // The tracks are kept for the last check.
    rec.sounds.clear();
    MatchOnePair(rec);
    h.Tick(1.0f);
    for (EnumSound s :
         {EnumSound::Grab, EnumSound::Drop, EnumSound::HoleLand, EnumSound::Doors, EnumSound::StarLand})
        EXPECT_GE(rec.Count(s), 1) << GAME::ToString(s);
    EXPECT_EQ(rec.Count(EnumSound::Match), 1) << "the first match sounds the base note";
    // Holds for drags that brought no match as well: each item picked up is also let go.
    EXPECT_EQ(rec.Count(EnumSound::Grab), rec.Count(EnumSound::Drop));
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front() << ": the pools are big enough for play";
    EXPECT_EQ(rec.tracks.size(), 2u) << "no track change within the level";
}

TEST_F(AudioFlowTest, TheTimerTicksInItsLastTenSeconds) {
    Recorder rec;
    BootPastTheTutorial();
    Events::Levels.StartLevel.Raise();
    h.Tick(2.0f);
    ASSERT_EQ(rec.Count(EnumSound::TimerTick), 0);
    // Moves the timer close to its end instead of playing the level down to it.
    Datas::Local().timerSeconds = 12;
    // Single frames stop the loop as soon as the timer shows 8, before a tick for 7 could be
    // added. The limit of 600 frames ends it if the timer stands still.
    for (int frame = 0; frame < 600 && Datas::Local().timerSeconds > 8; ++frame) h.Frames(1);
    ASSERT_EQ(Datas::Local().timerSeconds, 8);
    EXPECT_EQ(rec.Count(EnumSound::TimerTick), 3) << "11 is quiet; 10, 9 and 8 tick";
}

TEST_F(AudioFlowTest, HapticsFollowThePlayAndTheSwitchIsSavedAtOnce) {
    Recorder rec;
    BootPastTheTutorial();
    Events::Levels.StartLevel.Raise();
    h.Tick(1.5f);
    MatchOnePair(rec);
    // Copied before the recorder is cleared further down.
    std::vector<HapticPulse> played = Pulses();
    std::string order;
    for (HapticPulse p : played) order += std::string(platform::ToString(p)) + "; ";
    SCOPED_TRACE(order);
    // Each item's move onto the hole, and the second item's move followed at once by its match.
    EXPECT_GE(std::count(played.begin(), played.end(), HapticPulse::Selection), 2);
    // The search needs the two pulses next to each other, so any other pulse between the second
    // item's move and its match would fail it.
    const HapticPulse pair[] = {HapticPulse::Selection, HapticPulse::MediumImpact};
    EXPECT_NE(std::search(played.begin(), played.end(), std::begin(pair), std::end(pair)), played.end());

    haptics.Clear();
    Events::SwitchVibrations.Raise();
    EXPECT_TRUE(Datas::Local().isVibrationsDisabled);
    EXPECT_TRUE(Pulses().empty()) << "switching off gives no pulse";
    // Read straight from the store without running a frame, so a save put off until later would
    // not be there yet.
    const std::optional<std::string> saved = h.store.Get("LocalData");
    ASSERT_TRUE(saved.has_value());
    EXPECT_NE(saved->find("\"isVibrationsDisabled\":true"), std::string::npos) << "saved at once";
    // Plays a second pair with the switch off, then raises two more events directly. The list was
    // empty before, so a pulse from any of them would show.
    MatchOnePair(rec);
    Events::ChestExploded.Raise();
    Events::Items.KickedOff.Raise();
    EXPECT_TRUE(Pulses().empty()) << "no haptics while they are off";

    Events::SwitchVibrations.Raise();
    EXPECT_EQ(Pulses(), std::vector<HapticPulse>{HapticPulse::MediumImpact});
}

}  // namespace
