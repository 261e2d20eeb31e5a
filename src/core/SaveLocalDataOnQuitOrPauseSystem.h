#pragma once
// SaveLocalDataOnQuitOrPauseSystem: decides when progress is written.
//   paused (to the background) on Android or iPhone, once the load step has run -> TrySaveLocalData
//   resumed                                                                     -> nothing
//   quitting, once the load step has run                                        -> TrySaveLocalData
//   progress made during play                                                   -> TrySaveLocalData at
//                                                                                  the end of that frame
// Progress is: a level result (Levels.LevelCompleted, LevelFailed, ContinueLevel), a coin balance
// change (every purchase goes through coins), a hint used, a video watched (its reward), a chest
// claimed (Chests.GiveReward) and a settings change (volumes, vibrations). A killed process then loses
// at most the level in play. The first start's grants are not progress: the next start makes them
// again, so they are not written on their own.
//
// The write waits for this system's next Update so that every handler of the raise has run first
// (the level-complete chain raises the player level and the chests after the result itself) and a
// burst of changes in one frame is written once. Nothing is saved before the load step, so a pause
// during start-up cannot overwrite the save.

#include "core/Enums.h"
#include "core/LocalData.h"
#include "platform/object/Component.h"

namespace GAME {

class SaveLocalDataOnQuitOrPauseSystem : public platform::System {
public:
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    bool IsSavePending() const { return _pending; }

protected:
    void Subscribe(platform::Subscriptions& s) override;

private:
    void MarkProgress() { _pending = true; }
    void MarkProgressAmount(int) { _pending = true; }
    // Start-up re-applies the saved volumes through the same events: only a value that differs from
    // the one last loaded or saved is a change.
    void MarkProgressVolume(float);
    void RememberLoaded();
    void MarkProgressChest(EnumChest) { _pending = true; }
    void MarkProgressVideo(bool) { _pending = true; }
    void Save();

    bool _pending = false;
    AudioLocalData _audio;  // the volumes as last loaded or saved
};

}  // namespace GAME
