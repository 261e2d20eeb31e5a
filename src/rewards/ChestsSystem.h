#pragma once
// ChestsSystem: owns the chests' rules: the real progress (LocalData.chests, saved) and the visual
// progress (TempData.chests, what the lobby widgets draw), earning, and paying a chest out.
//
// Handles
//   Chests.ChangeProgress(c, d)        real progress = max(0, old + d); Chests.ProgressChanged(c, applied)
//   Chests.ChangeVisualProgress(c, d)  visual progress likewise, kept within 0..real progress;
//                                      Chests.VisualProgressChanged(c, applied)
//   Levels.GameStarted                 BringProgressIntoRange: a saved progress above kMaxFullChests
//                                      full chests (a damaged save) is brought down to that, with a log
//                                      line; registered before ChestsProgressViewsSystem, which copies it
//   Levels.CompleteLevel               the level's stars (LocalData.starsCount, when not 0) to the stars
//   chest PlayerLevelIncreased               1 to the levels chest Chests.GiveReward(c)               pays
//   coins, lives (real amounts only) and hints (real and visible),
//                                      then takes maxProgress off the real and the visual progress
// Raises Chests.*, Coins.ChangeAmount, Lives.ChangeAmount, Hints.ChangeAmount, Hints.ChangeVisibleAmount.
//
// Contracts
//   - A missing entry is created by the change steps; a change that leaves the value as it was raises
//     nothing. Surplus progress above maxProgress stays for the next chest.
//   - The visual progress never exceeds the real progress: a share landing beyond it is cut (the lobby
//     would otherwise show, and open, a chest that is not full).
//   - GiveReward for a chest whose real progress is below its maxProgress (or that has no settings)
//     pays nothing and changes nothing.
//   - Settings::Chests is filled before the system is enabled.

#include "core/Enums.h"
#include "platform/object/Component.h"

namespace GAME {

class ChestsSystem : public platform::System {
public:
    void ChangeProgress(EnumChest chest, int delta);
    void ChangeVisualProgress(EnumChest chest, int delta);
    void AddStarsChestProgressOnLevelComplete();
    void AddLevelsChestProgress();
    void GiveReward(EnumChest chest);
    void BringProgressIntoRange();

    // More unclaimed chests than play could pile up; a save beyond it would pay out for days.
    static constexpr int kMaxFullChests = 10;

    // Readers: a chest without an entry has progress 0.
    static int Progress(EnumChest chest);
    static int VisualProgress(EnumChest chest);

protected:
    void Subscribe(platform::Subscriptions& s) override;
};

}  // namespace GAME
