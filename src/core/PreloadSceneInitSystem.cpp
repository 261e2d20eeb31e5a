/*
 * Publishes the start-up scene's settings and audio sources in the shared registries, then starts
 * the game through events, with the scene change requested after loading data and initialising
 * audio.
 */
#include "core/PreloadSceneInitSystem.h"

#include "core/Events.h"
#include "core/Refs.h"
#include "core/Settings.h"

namespace GAME {

void PreloadSceneInitSystem::Awake() {
    Settings::Dev = devSettings;
    Refs::SoundAudioSources = soundAudioSources;
    Refs::TrackAudioSources = trackAudioSources;
    Settings::AudioSettings = audioSettings;
    Settings::Ads = adsSettings;
}

void PreloadSceneInitSystem::Start() {
    Events::TryLoadLocalData.Raise();
    Events::Audio.Init.Raise();
    Events::LoadScene.Raise(EnumScene::Game);
}

}  // namespace GAME
