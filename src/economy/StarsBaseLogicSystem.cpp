/*
 * Counts the stars of the current level. Matches do not write the count themselves: they lead to
 * Stars.Add, whose handler here adds to it and then announces the amount, so stars from either
 * source take one path.
 */
#include "economy/StarsBaseLogicSystem.h"

#include "core/Datas.h"
#include "core/Events.h"
#include "core/LocalDataRanges.h"
#include "core/Settings.h"
#include "economy/StarsSettings.h"

namespace GAME {

void StarsBaseLogicSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&StarsBaseLogicSystem::RemoveStars>(Events::Levels.LevelCompleted, this);
    s.On<&StarsBaseLogicSystem::RemoveStars>(Events::Levels.RestartLevel, this);
    s.On<&StarsBaseLogicSystem::RemoveStars>(Events::Levels.LevelFailed, this);
    s.On<&StarsBaseLogicSystem::AddStarsWhenMultiplierDisabled>(Events::Items.Matched, this);
    s.On<&StarsBaseLogicSystem::AddStarsFromMultiplierIncreased>(Events::Stars.MultiplierIncreased, this);
    s.On<&StarsBaseLogicSystem::AddStars>(Events::Stars.Add, this);
}

void StarsBaseLogicSystem::RemoveStars() {
    Datas::Local().starsCount = 0;
}

void StarsBaseLogicSystem::AddStarsWhenMultiplierDisabled() {
    const int level = Datas::Local().completeLevelsCount + 1;
    // StarsMultiplierSystem tests the same threshold the other way round, so a match pays through
    // one route only: with a threshold of 5, level 4 gets its star here and level 5 through the
    // multiplier.
    if (level < Settings::Stars->starsMultiplier.firstLevelWithStarsMultiplier) Events::Stars.Add.Raise(1);
}

void StarsBaseLogicSystem::AddStarsFromMultiplierIncreased() {
    // The multiplier has already risen when this event arrives, so a match that lifts it from 2 to
    // 3 adds 2 stars.
    Events::Stars.Add.Raise(Datas::Temp().stars.starsMultiplier - 1);
}

void StarsBaseLogicSystem::AddStars(int count) {
    Datas::Local().starsCount = CountUp(Datas::Local().starsCount, count);
    Events::Stars.Added.Raise(count);
}

}  // namespace GAME
