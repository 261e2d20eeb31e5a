#pragma once
// AudioSettings: the audio player's settings asset (content/audio/AudioSettings.json): the pools, the
// track fade and which clip each track and sound plays. Clips are named by their recipe file in
// content/audio/clips/; the loader resolves `audioClip`.

#include <string>
#include <vector>

#include "core/Enums.h"

namespace platform {
struct AudioClip;
}

namespace GAME {

struct TrackSettings {
    EnumTrack type = EnumTrack::None;
    std::string clip;  // recipe name
    bool looping = false;
    const platform::AudioClip* audioClip = nullptr;
};

struct SoundSettings {
    EnumSound type = EnumSound::None;
    std::string clip;  // recipe name
    bool randomizePitch = false;
    float semitones = 0.0f;  // played this far above (or below) the clip's own pitch
    const platform::AudioClip* audioClip = nullptr;
};

struct AudioSettings {
    float trackFadeTime = 0.0f;  // seconds of the fade-out of the track being replaced
    int trackSources = 0;        // pool sizes
    int soundSources = 0;
    int sampleRate = 0;  // Hz of the rendered clips
    std::vector<TrackSettings> tracks;
    std::vector<SoundSettings> sounds;
};

template <class V>
void VisitFields(TrackSettings& s, V& v) {
    v("type", s.type);
    v("clip", s.clip);
    v("looping", s.looping);
}
template <class V>
void VisitFields(SoundSettings& s, V& v) {
    v("type", s.type);
    v("clip", s.clip);
    v("randomizePitch", s.randomizePitch);
    v("semitones", s.semitones);
}
template <class V>
void VisitFields(AudioSettings& s, V& v) {
    v("trackFadeTime", s.trackFadeTime);
    v("trackSources", s.trackSources);
    v("soundSources", s.soundSources);
    v("sampleRate", s.sampleRate);
    v("tracks", s.tracks);
    v("sounds", s.sounds);
}

}  // namespace GAME
