#pragma once
// GameSoundsSystem: turns the moments of play the other systems already announce into sounds and
// music for the audio player. It owns no rule of the game; it listens and asks.
//
// Handles  Items.Catch (grab), Items.Release (drop), Items.StartedMovingToHolePoint (landing on the hole,
//          when the move ends), Items.Matched (the match, one step higher per step of the stars
//          multiplier; the doors, when they slide open), Views.Refresh (a star landed on the counter),
//          StuffCollected (coins and other things landing), every button click, Views.Show / Views.Hide
//          of the pop-ups (open and close; hiding the reward screen is the reward claimed),
//          Timer.Updated (the last ten seconds), Levels.LevelCompleted, Levels.LevelFailed,
//          ChestExploded, Views.Show(Lobby) (the lobby loop), Levels.StartLevel (the level loop)
// Watches the shown stars count every frame: a star landed on the counter when it went up.
// Raises   Audio.PlaySound, Audio.ChangeTrack (a track only when it is not the one already asked for)

#include "core/Enums.h"
#include "platform/object/Component.h"

namespace GAME {

class GameSoundsSystem : public platform::System {
public:
    static constexpr int kTimerTickSeconds = 10;

    void Update() override;

protected:
    void Subscribe(platform::Subscriptions& s) override;

private:
    void Grab(int itemId);
    void Drop();
    void StartedMovingToHolePoint();
    void Matched();
    void StuffCollected(EnumStuff stuff, int count, bool lastObj);
    void ButtonClicked();
    void ViewShown(EnumView view);
    void ViewHidden(EnumView view);
    void TimerUpdated();
    void LevelCompleted();
    void LevelFailed();
    void ChestExploded();
    void StartLevel();

    void Track(EnumTrack track);
    static bool IsPopup(EnumView view);

    EnumTrack _track = EnumTrack::None;
    int _starsSeen = 0;
};

}  // namespace GAME
