#pragma once
// GameTimeStops: game time stands still while at least one view that stops it is on screen. Each
// pop-up that stops the level registers itself by its view; the time scale goes to 0 with the first
// and back to 1 only when the last one lets go, so closing one pop-up never restarts time under
// another (a get-more-lives offer over the pause view, the failed view following the time-is-up offer).
//
//   GameTimeStops::Stop(view)     view now holds game time (once per view; a second Stop is nothing)
//   GameTimeStops::Release(view)  view lets go; nothing for a view that holds nothing
//   GameTimeStops::IsHeldBy(view), GameTimeStops::IsStopped()
//
// Contracts
//   - The holders are TempData.timeStoppedBy; a game scene that is (re)loaded starts with none, so a
//     scene that went away while a pop-up was up does not leave the next one frozen.
//   - Main thread only.

#include <algorithm>

#include "core/Datas.h"
#include "core/Enums.h"
#include "platform/time/Time.h"

namespace GAME {

struct GameTimeStops {
    static void Stop(EnumView by) {
        auto& holders = Datas::Temp().timeStoppedBy;
        if (std::find(holders.begin(), holders.end(), by) == holders.end()) holders.push_back(by);
        platform::Time::SetTimeScale(0.0f);
    }
    static void Release(EnumView by) {
        if (!Datas::Exists()) {  // the data went first (the process quits): nothing can be held any more
            platform::Time::SetTimeScale(1.0f);
            return;
        }
        auto& holders = Datas::Temp().timeStoppedBy;
        const auto it = std::find(holders.begin(), holders.end(), by);
        if (it == holders.end()) return;
        holders.erase(it);
        if (holders.empty()) platform::Time::SetTimeScale(1.0f);
    }
    static bool IsHeldBy(EnumView by) {
        const auto& holders = Datas::Temp().timeStoppedBy;
        return std::find(holders.begin(), holders.end(), by) != holders.end();
    }
    static bool IsStopped() { return !Datas::Temp().timeStoppedBy.empty(); }
    // A fresh game scene: nothing holds time any more.
    static void Clear() {
        if (Datas::Temp().timeStoppedBy.empty()) return;
        Datas::Temp().timeStoppedBy.clear();
        platform::Time::SetTimeScale(1.0f);
    }
};

}  // namespace GAME
