#pragma once
// Shots: the desktop program's screenshots at named moments of play.
//
// Handles: Views.Show (Lobby, Tutorial, LevelComplete, LevelFailed, TimeIsUp, Pause, GetMoreLives,
// GetMoreHints), Levels.LevelGenerated, Items.Catch, Items.Matched, Items.JumpToHole, Ads.Displayed,
// Timer.Updated. Raises nothing. Contracts
//   - Each moment is written once per run as DIR/<name>.png, a short while after its event (panels
//     finish their show animation, a caught item is lifted, the doors are open): lobby.png,
//     level-start.png, tutorial.png, dragging.png, over-hole.png (a held item over the hole, its lip
//     lit up), match.png, level-complete.png, level-failed.png,
//     stars-multiplier.png (the multiplier has reached 3X or more; its stars are on their way),
//     hint.png (a hinted pair in the air, shortly after the first Items.JumpToHole),
//     match-effect.png (a match's burst and rising label in the air), last-seconds.png (an ordinary
//     level with 8 seconds or less left: the red, pulsing timer pill; only when a level runs low).
//     chest-full.png (the lobby with a full chest, its open pill up), reward.png (the opened chest, its
//     lines and claim), collect.png (icons in flight to a counter, shortly after a flight starts),
//     ad.png (a rewarded video's card mid-countdown, after the first Ads.Displayed(true), whichever
//     offer asked for it), fps.png (the second ordinary level with the frame-rate readout switched on
//     for the shot, off again after it).
//     The first two of these hold the bot, which would open or claim at once; so do the pop-ups it
//     answers at once: level-failed.png, time-is-up.png, pause.png, get-more-lives.png,
//     get-more-hints.png, settings.png, rate-us.png (each once its panel is up).
//   - level-start, dragging, over-hole and match come from the first ordinary level (not the tutorial), so
//   the
//     level's UI shows; a run that plays only the tutorial does not write them.
//   - tutorial.png waits for the tutorial hand to be shown (the object "Hand"), match.png for the
//     hole's doors to have slid open after a match (Refs::Hole), over-hole.png for the hole's lip to
//     have lit up (WorldLook::hover), each with a time limit.
//   - AfterFrame is called after each Engine::Tick (the frame is drawn, not yet swapped).

#include <filesystem>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "platform/Event.h"
#include "platform/math/Math.h"

namespace platform {
class Engine;
class Renderer;
}  // namespace platform

namespace GAME {

class FPSDisplay;

class Shots {
public:
    Shots(std::filesystem::path directory, platform::Engine& engine, platform::Renderer& renderer);
    ~Shots();
    Shots(const Shots&) = delete;
    Shots& operator=(const Shots&) = delete;

    // Counts the pending moments down by `seconds` and writes those that are due.
    void AfterFrame(float seconds);
    // True when a moment falls due within the next `seconds` (the caller then draws that frame).
    bool DueWithin(float seconds) const;
    // True while the lobby or tutorial shot is pending: the bot waits, as a person would look at the
    // lobby and watch the hint before touching (else it leaves the lobby or grabs an item before the
    // hand fades in). Only runs with --shots are affected.
    bool HoldsBot() const;
    // True while a moment is still to be written.
    bool AnyPending() const { return !_pending.empty(); }
    // Writes DIR/<name>.png now; false (and a log line) when it cannot.
    bool Write(const std::string& name);
    const std::vector<std::string>& Written() const { return _written; }

private:
    // A moment waits `remaining` seconds, then (when it has a condition) until the condition holds or
    // `timeout` more seconds have passed.
    enum class Wait { Time, HandVisible, DoorsOpen, ChestFull, HoleHover };
    struct Pending {
        std::string name;
        float remaining;
        Wait wait;
        float timeout;
        bool holdBot;  // the bot waits until this shot is written (it would leave the moment at once)
    };
    void Schedule(const char* name, float delay, Wait wait = Wait::Time, float timeout = 0.0f,
                  bool holdBot = false);
    bool Ready(const Pending& p) const;
    void OnShow(EnumView view);
    void OnLevelGenerated();
    void OnCatch(int itemId);
    void OnMatched();
    void OnMultiplierIncreased();
    void OnJumpToHole(int itemId);
    void OnChestProgress(EnumChest chest, int delta);
    void OnChestExploded();
    void OnCollectStuff(EnumStuff stuff, int count);
    void OnAdDisplayed(bool displayed);
    void OnTimerUpdated();
    void TryScheduleChestFull(bool lobbyShowing);
    static bool ChestFullOnScreen();
    // The frame-rate readout of the run (on the surviving canvas), or null.
    FPSDisplay* FindFps() const;

    std::filesystem::path _directory;
    platform::Engine& _engine;
    platform::Renderer& _renderer;
    platform::Vec3 _doorsClosedAt{0.0f};
    bool _ordinaryLevel = true;  // the level being played is not the tutorial (a continued level is not)
    int _ordinaryLevels = 0;     // ordinary levels generated so far
    platform::Subscriptions _subscriptions;
    std::vector<Pending> _pending;
    std::vector<std::string> _written;
};

}  // namespace GAME
