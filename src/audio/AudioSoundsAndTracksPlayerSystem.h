#pragma once
// AudioSoundsAndTracksPlayerSystem: plays music tracks and sound effects on the two pools of audio
// sources of the start-up scene (Refs::TrackAudioSources, Refs::SoundAudioSources), cross-fades from
// one track to the next and applies the two volumes of LocalData.audio. Lives for the whole run.
//
// Handles  Audio.Init, Audio.ChangeTrack, Audio.PlaySound, Audio.ChangeSoundsVolume,
//          Audio.ChangeTracksVolume
// Raises   Audio.ChangeSoundsVolume, Audio.ChangeTracksVolume (from Init, with the saved volumes)
//
// Rules kept beyond the plain player:
//   - A track change fades out every track that is still playing, not only the first: after two quick
//     changes the first two tracks both fade and only the newest plays on.
//   - Fades run on real time, so a pop-up that stops game time does not leave two tracks playing.
//   - Volumes are percentages clamped to 0..100; a value that is not a number counts as 100.
//   - With the sounds volume at 0 ("sounds off") the music is silent too; its own volume is kept and
//     comes back when the sounds do.
//   - The random pitch of a sound comes from the player's own generator, so sounds never change what
//     the shared generator gives the game (a level plays the same with sound on or off).
// Warnings: "No more free audio sources for tracks!", "No more free audio sources for sounds!",
// "No settings for track of type <name>", "No settings for sound of type <name>". Each played sound and
// track is a debug line with the real time since the sound output opened.

#include <random>

#include "core/Enums.h"
#include "platform/object/Component.h"

namespace platform {
class AudioSource;
}

namespace GAME {

class AudioSoundsAndTracksPlayerSystem : public platform::System {
public:
    // 0..100; NaN gives 100.
    static float ClampPercent(float percent);

protected:
    void Subscribe(platform::Subscriptions& s) override;

private:
    void Init();
    void ChangeTrack(EnumTrack track, float delay);
    void PlaySound(EnumSound sound, float delay);
    void ChangeSoundsVolume(float percent);
    void ChangeTrackVolume(float percent);

    // What a track source plays at: the music volume, or 0 while sounds are off.
    static float TrackSourceVolume();
    bool IsFading(const platform::AudioSource& source) const;
    void ApplyTrackVolume();

    std::minstd_rand _pitchRandom{20240611u};
};

}  // namespace GAME
