#include <string>

#include "analytics/AnalyticsStartupSystems.h"
#include "audio/AudioDebugSystem.h"
#include "audio/AudioSoundsAndTracksPlayerSystem.h"
#include "audio/GameSoundsSystem.h"
#include "audio/VibrationsSystem.h"
#include "core/Datas.h"
#include "core/LoadRestartSceneSystem.h"
#include "core/PreloadSceneInitSystem.h"
#include "core/SaveLoadLocalDataSystem.h"
#include "core/SaveLocalDataOnQuitOrPauseSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "scenes/Content.h"
#include "scenes/Scenes.h"

namespace GAME {

void BuildPreloadScene(platform::Engine& engine, Content& content) {
    // Datas first: everything after it may touch the records when it comes alive. Its set-up
    // LocalData is a fresh record (every count 0), which the first-start rules expect.
    engine.CreateObject("Datas").AddComponent<Datas>();

    auto& init = engine.CreateObject("PreloadSceneInit").AddComponent<PreloadSceneInitSystem>();
    init.devSettings = &content.dev;
    init.adsSettings = &content.ads;
    init.audioSettings = &content.audio.settings;

    // The audio player and its two pools of sources live for the whole run; so do the sounds of the
    // game's moments and the haptics, which only listen.
    auto& audio = engine.CreateObject("AudioSoundsAndTracksPlayer");
    audio.AddComponent<AudioSoundsAndTracksPlayerSystem>();
    audio.AddComponent<GameSoundsSystem>();
    audio.AddComponent<VibrationsSystem>();
    audio.AddComponent<AudioDebugSystem>();
    audio.AddComponent<DontDestroy>();
    auto addSources = [&engine](const char* name, int count, std::vector<platform::AudioSource*>& pool) {
        for (int i = 0; i < count; ++i) {
            auto& source = engine.CreateObject(name + std::to_string(i));
            pool.push_back(&source.AddComponent<platform::AudioSource>());
            source.AddComponent<DontDestroy>();
        }
    };
    addSources("TrackAudioSource", content.audio.settings.trackSources, init.trackAudioSources);
    addSources("SoundAudioSource", content.audio.settings.soundSources, init.soundAudioSources);

    auto& saving = engine.CreateObject("SaveLoadLocalData");
    saving.AddComponent<SaveLoadLocalDataSystem>();
    saving.AddComponent<DontDestroy>();

    auto& saveTriggers = engine.CreateObject("SaveLocalDataOnQuitOrPause");
    saveTriggers.AddComponent<SaveLocalDataOnQuitOrPauseSystem>();
    saveTriggers.AddComponent<DontDestroy>();

    auto& loader = engine.CreateObject("LoadRestartScene");
    loader.AddComponent<LoadRestartSceneSystem>();
    loader.AddComponent<DontDestroy>();

    // The analytics clients start once per run, before the first report.
    auto& analytics = engine.CreateObject("AnalyticsClients");
    analytics.AddComponent<SecondaryAnalyticsInitSystem>();
    analytics.AddComponent<AttributionInitSystem>().settings = &content.attribution;
    analytics.AddComponent<SocialClientInitSystem>();
    analytics.AddComponent<DontDestroy>();

    BuildFpsOverlay(engine, content);
}

}  // namespace GAME
