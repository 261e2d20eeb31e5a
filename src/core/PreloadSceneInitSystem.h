#pragma once
// PreloadSceneInitSystem: the start-up scene's init component.
//   Awake: fills Settings.Dev, Refs.SoundAudioSources, Refs.TrackAudioSources, Settings.AudioSettings,
//          Settings.Ads from its set-up fields.
//   First frame (Start, after every start-up object is alive): raises TryLoadLocalData, Audio.Init,
//          then LoadScene(Game).

#include <vector>

#include "core/SettingsTypes.h"
#include "platform/object/Component.h"

namespace GAME {

class PreloadSceneInitSystem : public platform::Component {
public:
    DevSettings* devSettings = nullptr;
    std::vector<platform::AudioSource*> soundAudioSources;
    std::vector<platform::AudioSource*> trackAudioSources;
    ::GAME::AudioSettings* audioSettings = nullptr;
    AdsSettings* adsSettings = nullptr;

    void Awake() override;
    void Start() override;
};

}  // namespace GAME
