/*
 * Registers three console commands while the component is enabled and polls a few debug keys every
 * frame. Both routes end in raising Audio events; nothing here touches an audio source directly.
 * The only value carried from one command to a later one is the sounds volume that "off" remembers
 * for "on".
 */
#include "audio/AudioDebugSystem.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameServices.h"
#include "platform/input/Input.h"
#include "platform/math/FloatChars.h"

namespace GAME {

using platform::Input;
using platform::Key;

void AudioDebugSystem::OnEnable() {
    platform::DevConsole* console = GameServices::console;
    if (!console) return;
    // The handler captures this, so it must not be called once the component is gone; the
    // registration is kept in a member for OnDisable to reset.
    _sound = console->Register(
        "sound", "sound on|off: switches music and sounds on or off",
        [this](std::string_view args) { return SoundCommand(args); }, "sound off");
    _volume = console->Register(
        "volume", "volume music|sounds N: sets a volume from 0 to 100",
        [this](std::string_view args) { return VolumeCommand(args); }, "volume music 40");
    _play = console->Register(
        "play", "play NAME: plays a sound once (Match, LevelComplete, ...)",
        [](std::string_view args) { return PlayCommand(args); }, "play Match");
}

void AudioDebugSystem::OnDisable() {
    _sound.Reset();
    _volume.Reset();
    _play.Reset();
}

void AudioDebugSystem::Update() {
    if (Input::IsTextCaptured()) return;
    if (Input::GetKeyDown(Key::S)) Events::Audio.PlaySound.Raise(EnumSound::AttackTest, 0.0f);
    if (Input::GetKeyDown(Key::T)) Events::Audio.ChangeTrack.Raise(EnumTrack::GameBackgroundTest, 0.0f);
    if (Input::GetKeyDown(Key::Num0)) Events::Audio.ChangeTracksVolume.Raise(0.0f);
    if (Input::GetKeyDown(Key::Num5)) Events::Audio.ChangeTracksVolume.Raise(50.0f);
    if (Input::GetKeyDown(Key::Num9)) Events::Audio.ChangeTracksVolume.Raise(90.0f);
}

std::string AudioDebugSystem::SoundCommand(std::string_view args) {
    // Read before any event is raised, so "off" can still see the volume it is about to replace.
    const float volume = Datas::Local().audio.soundsVolumeInPercent;
    if (args == "off") {
        // A repeated "off" that reads 0 must not overwrite the remembered value: 40 stays 40 for
        // the next "on".
        if (volume > 0.0f) _soundsVolumeWhenOn = volume;
        Events::Audio.ChangeSoundsVolume.Raise(0.0f);
        return "Sound is off";
    }
    if (args == "on") {
        // When the sounds are already audible nothing is raised, so "on" never replaces the
        // current volume with an older one.
        if (volume <= 0.0f) Events::Audio.ChangeSoundsVolume.Raise(_soundsVolumeWhenOn);
        return "Sound is on";
    }
    return "usage: sound on|off";
}

std::string AudioDebugSystem::VolumeCommand(std::string_view args) {
    const std::size_t space = args.find(' ');
    const std::string_view which = args.substr(0, space);
    // Without a space, which is the whole text and number stays empty, which fails the check below
    // and gives the usage line.
    std::string_view number = space == std::string_view::npos ? std::string_view{} : args.substr(space + 1);
    while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
    float percent = 0.0f;
    const auto [end, problem] = platform::FromChars(number.data(), number.data() + number.size(), percent);
    // The parse has to consume all of the text, so "40x" is refused rather than taken as 40.
    const bool valid = !number.empty() && problem == std::errc{} && end == number.data() + number.size() &&
                       std::isfinite(percent) && percent >= 0.0f && percent <= 100.0f;
    if (!valid || (which != "music" && which != "sounds"))
        return "usage: volume music|sounds N (N from 0 to 100)";
    if (which == "music")
        Events::Audio.ChangeTracksVolume.Raise(percent);
    else
        Events::Audio.ChangeSoundsVolume.Raise(percent);
    return fmt::format("The {} volume is {}", which, percent);
}

std::string AudioDebugSystem::PlayCommand(std::string_view args) {
    // Starts at 1, so the enum value 0 cannot be played by name; the comparison is exact,
    // including case.
    for (int i = 1; i < kEnumSoundCount; ++i) {
        const auto sound = static_cast<EnumSound>(i);
        if (args != ToString(sound)) continue;
        Events::Audio.PlaySound.Raise(sound, 0.0f);
        return fmt::format("Playing {}", args);
    }
    return "usage: play NAME (a sound, e.g. Match or LevelComplete)";
}

}  // namespace GAME
