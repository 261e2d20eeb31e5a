#pragma once
// AudioDebugSystem: a developer aid. Keys (in a frame they are pressed, and never while the developer
// console takes typing: "coins" has an S, "50" would set the music volume): S plays AttackTest, T
// changes to GameBackgroundTest, 0 / 5 / 9 set the music volume to 0 / 50 / 90.
// Console commands (when a console is set in GameServices):
//   sound on|off              the sounds switch: off sets the sounds volume to 0 (the music goes quiet
//                             with it); on brings back the volume it had, or 100
//   volume music|sounds N     sets one volume, 0..100
//   play NAME                 plays the sound NAME (Match, LevelComplete, ...) once, as the game would
// Raises Audio.PlaySound, Audio.ChangeTrack, Audio.ChangeTracksVolume, Audio.ChangeSoundsVolume.

#include <string>
#include <string_view>

#include "platform/console/DevConsole.h"
#include "platform/object/Component.h"

namespace GAME {

class AudioDebugSystem : public platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::string SoundCommand(std::string_view args);
    std::string VolumeCommand(std::string_view args);
    static std::string PlayCommand(std::string_view args);

    platform::DevConsole::Registration _sound;
    platform::DevConsole::Registration _volume;
    platform::DevConsole::Registration _play;
    float _soundsVolumeWhenOn = 100.0f;
};

}  // namespace GAME
