#include "core/SaveLocalDataOnQuitOrPauseSystem.h"

#include "core/Datas.h"
#include "core/Events.h"
#include "platform/services/PlatformInfo.h"

namespace GAME {

void SaveLocalDataOnQuitOrPauseSystem::OnApplicationPause(bool paused) {
    if (paused && platform::PlatformInfo::IsMobile() && Datas::Temp().localDataLoaded)
        Events::TrySaveLocalData.Raise();
}

void SaveLocalDataOnQuitOrPauseSystem::OnApplicationQuit() {
    if (Datas::Temp().localDataLoaded) Events::TrySaveLocalData.Raise();
}

}  // namespace GAME
