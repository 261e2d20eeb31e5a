#pragma once
// SaveLocalDataOnQuitOrPauseSystem: decides when progress is written.
//   paused (to the background) on Android or iPhone, once the load step has run -> TrySaveLocalData
//   resumed                                                                     -> nothing
//   quitting, once the load step has run                                        -> TrySaveLocalData
// Nothing is saved before the load step, so a pause during start-up cannot overwrite the save.

#include "platform/object/Component.h"

namespace GAME {

class SaveLocalDataOnQuitOrPauseSystem : public platform::Component {
public:
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
};

}  // namespace GAME
