#include "scenes/Content.h"
#include "core/Datas.h"
#include "core/LoadRestartSceneSystem.h"
#include "core/PreloadSceneInitSystem.h"
#include "core/SaveLoadLocalDataSystem.h"
#include "core/SaveLocalDataOnQuitOrPauseSystem.h"
#include "platform/engine/Engine.h"
#include "scenes/Scenes.h"

namespace GAME {

void BuildPreloadScene(platform::Engine& engine, Content& content) {
    // Datas first: everything after it may touch the records when it comes alive. Its set-up
    // LocalData is a fresh record (every count 0), which the first-start rules expect.
    engine.CreateObject("Datas").AddComponent<Datas>();

    auto& init = engine.CreateObject("PreloadSceneInit").AddComponent<PreloadSceneInitSystem>();
    init.devSettings = &content.dev;
    init.adsSettings = &content.ads;

    auto& saving = engine.CreateObject("SaveLoadLocalData");
    saving.AddComponent<SaveLoadLocalDataSystem>();
    saving.AddComponent<DontDestroy>();

    auto& saveTriggers = engine.CreateObject("SaveLocalDataOnQuitOrPause");
    saveTriggers.AddComponent<SaveLocalDataOnQuitOrPauseSystem>();
    saveTriggers.AddComponent<DontDestroy>();

    auto& loader = engine.CreateObject("LoadRestartScene");
    loader.AddComponent<LoadRestartSceneSystem>();
    loader.AddComponent<DontDestroy>();
}

}  // namespace GAME
