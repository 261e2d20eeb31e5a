/*
 * Runs the combo: matches fill the progress and raise the multiplier, and frames drain the
 * progress until the combo drops. The state lives in temp data, where the star count and the dial
 * read it. A routine started by each match holds the drain back for a while, and the per-frame
 * drain only looks at its flag.
 */
#include "economy/StarsMultiplierSystem.h"

#include <algorithm>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/Settings.h"
#include "economy/StarsSettings.h"
#include "platform/time/Time.h"

namespace GAME {

void StarsMultiplierSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&StarsMultiplierSystem::Init>(Events::Levels.StartLevel, this);
    s.On<&StarsMultiplierSystem::AddStarsAndMultiplierProgress>(Events::Items.Matched, this);
}

void StarsMultiplierSystem::OnDisable() {
    platform::System::OnDisable();
    StopAllRoutines();
}

void StarsMultiplierSystem::Init() {
    StarsTempData& stars = Datas::Temp().stars;
    stars.starsMultiplier = 1;
    stars.starsMultiplierProgress = 0.0f;
}

void StarsMultiplierSystem::AddStarsAndMultiplierProgress() {
    const int level = Datas::Local().completeLevelsCount + 1;
    if (level < Settings::Stars->starsMultiplier.firstLevelWithStarsMultiplier) return;
    StarsTempData& stars = Datas::Temp().stars;
    stars.starsMultiplierProgress = 100.0f;
    stars.starsMultiplier += 1;
    // Raised after both writes, since the star count and the dial's kick read the new multiplier
    // in their handlers.
    Events::Stars.MultiplierIncreased.Raise();
    StartRoutine(StopDecreaseForAWhile());
}

platform::Routine StarsMultiplierSystem::StopDecreaseForAWhile() {
    Datas::Temp().stars.multiplierProgressDecreaseStopped = true;
    co_await platform::Wait{Settings::Stars->starsMultiplier.decreaseStoppedTime};
    Datas::Temp().stars.multiplierProgressDecreaseStopped = false;
}

float StarsMultiplierSystem::DecreaseSpeed(int multiplier) {
    const StarsMultiplierSettings& s = Settings::Stars->starsMultiplier;
    // With maxMultiplier 5, a multiplier of 3 gives t = 2 / 4 = 0.5; if the ease returns 0.5 and
    // the range is 2 to 10, the speed is 6. maxMultiplier must not be 1, which would make the
    // divisor 0.
    const float t = static_cast<float>(multiplier - 1) / static_cast<float>(s.maxMultiplier - 1);
    const float k = s.decreaseSpeedEase.Evaluate(t);
    return s.decreaseSpeedRange.x + (s.decreaseSpeedRange.y - s.decreaseSpeedRange.x) * k;
}

void StarsMultiplierSystem::TryDecreaseMultiplierProgress(float deltaTime) {
    StarsTempData& stars = Datas::Temp().stars;
    if (stars.multiplierProgressDecreaseStopped) return;
    const float speed = DecreaseSpeed(stars.starsMultiplier);
    // At a speed of 20, a frame of 0.05 seconds takes 1 point off 100; the clamp stops the last
    // step at exactly 0.
    stars.starsMultiplierProgress =
        std::clamp(stars.starsMultiplierProgress - speed * deltaTime, 0.0f, 100.0f);
}

void StarsMultiplierSystem::CheckIfMultiplierDropped() {
    StarsTempData& stars = Datas::Temp().stars;
    // The second test keeps a fresh level, at progress 0 and multiplier 1, from counting as a
    // drop, and makes a drop fire once.
    if (stars.starsMultiplierProgress <= 0.0f && stars.starsMultiplier >= 2) {
        stars.starsMultiplier = 1;
        Events::Stars.MultiplierDropped.Raise();
    }
}

void StarsMultiplierSystem::Update() {
    // Draining first lets a combo drop in the same frame its progress runs out.
    TryDecreaseMultiplierProgress(platform::Time::DeltaTime());
    CheckIfMultiplierDropped();
}

}  // namespace GAME
