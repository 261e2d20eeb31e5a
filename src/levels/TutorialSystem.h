#pragma once
// TutorialSystem: the tutorial level of the very first launch (no level won yet) and its animated
// hint: a hand that fades in over the item to take, slides to the hole and fades out, while a pointer
// fades in and out. The game state Tutorial is on from the start of the tutorial to its first match.
//
// Handles
//   Levels.GameStarted                TryStartTutorial: Tutorial state, Levels.StartLevel,
//   Views.Show(Tutorial) Levels.StartLevel                 GenerateTutorialLevel (only while Tutorial is on):
//   Levels.SpawnItem
//                                     per authored point, then Levels.LevelGenerated
//   Items.Catch                       HideTutorial: stops the hint, fades hand and pointer out
//   Items.Release, Items.StartedMovingToHolePoint
//                                     TryShowTutorial: starts a hint cycle unless one was started
//   Items.Match                       TryFinishTutorial: Tutorial state off, Views.Hide(Tutorial)
//   Views.Show / Views.Hide(Tutorial) shows / hides the overlay panel
// Raises GameStates.Add/Remove([Tutorial]), Levels.StartLevel, Levels.SpawnItem, Levels.LevelGenerated,
// Views.Show(Tutorial), Views.Hide(Tutorial).
//
// Contracts
//   - The tutorial level starts from empty item lists (TempData.items, Refs::Items): it is the first
//     level of its scene, so entries left there come from an unloaded scene and are never read.
//   - The tutorial level sets TempData.maxItemsCountAtCurrentLevel to its number of items (per-item
//     rewards divide by it).
//   - Hints run only while the Tutorial state is on: finishing the tutorial stops the hint routine and
//     fades the hand and pointer out, and no later touch starts one again.
//   - The hint points only at items still in play (not matched, not at the hole) whose scene object is
//     alive; with none, the cycle ends (the next release after a touch starts a new one).
//   - handMoveSpeed is in reference pixels of the overlay's canvas per second; a speed of 0 or less
//     makes the slide instant.
//   - Refs::TutorialLevel, Refs::TutorialView, Refs::Camera and Settings::Tutorial are filled before
//     the system is enabled (the camera may be absent: no hint is shown then).

#include "core/Enums.h"
#include "core/Views.h"
#include "platform/math/Math.h"
#include "platform/time/Routine.h"

namespace GAME {

class TutorialSystem : public ViewSystem {
public:
    void TryStartTutorial();
    void GenerateTutorialLevel();
    void HideTutorial(int itemId);
    void TryShowTutorial();
    void TryFinishTutorial();

    // Whether a hint routine was started and not yet stopped by a touch (it may have ended on its own).
    bool HasTutorialCoroutine() const { return _hasTutorialCoroutine; }

    // The item the hint points at, from TempData.items in list order, or -1: the partner of the first
    // item at the hole, else the first item neither matched nor at the hole.
    static int ChooseItemToPoint();

    void OnDisable() override;

protected:
    void OnShow(EnumView view) override;
    void OnHide(EnumView view) override;
    void SubscribeMore(platform::Subscriptions& s) override;

private:
    platform::Routine TryShowTutorialCoroutine();
    void StopHint();
    void FadeOutHint();
    // One hint: places and animates the hand and the pointer; returns the time until the pointer has
    // faded out (the cycle's length after its pause), or a negative value when there is nothing to show.
    float PlayHint();
    void TryShowTutorialOnRelease() { TryShowTutorial(); }

    bool _hasTutorialCoroutine = false;
    platform::RoutineId _tutorialCoroutine{};
};

}  // namespace GAME
