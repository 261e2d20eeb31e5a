#pragma once
// Bot: plays the game the way a person would, through the real pointer path. Before every frame it
// sets the pointer (platform::Input): in the lobby it taps play, in a level it picks a pair, presses
// on an item's screen point, drags it over the hole, lets go, and so on; on the result screens it
// taps next level, or home after a loss, and plays again while lives allow. It presses the hint
// button when it has a hint, the button is shown and not cooling down, and the timer shows less than a
// third of the level's time (the most the timer showed in the attempt). On every fifth level it first
// stands and looks, as a person sometimes does, until a third of the time is left, so that a run also
// plays levels late, where that rule applies. In the lobby, before play, it opens a full chest as a
// person would: the chest's button, then open, then claim. A video card on screen is watched to its end
// and closed.
//
// It reads the game's records and registries to decide (as a player reads the screen) but acts only
// through the pointer. Deterministic: the same game state gives the same moves.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "platform/Event.h"
#include "platform/math/Math.h"

namespace platform {
class Button;
class InputRouter;
}  // namespace platform

namespace GAME {

class ItemRefs;

struct BotLevelRecord {
    int level = 0;
    bool tutorial = false;
    bool won = false;
    float seconds = 0.0f;
    int matches = 0;
    int kicks = 0;
};

class Bot {
public:
    // `input` is the router the game's touches go through: the bot asks it what a press would hit.
    Bot(int levelsToPlay, const platform::InputRouter& input);
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    // Sets this frame's pointer. Call before each Engine::Tick.
    void Step();
    bool IsDone() const { return _done; }
    // After the first won level, go home to the lobby once instead of straight to the next level (so
    // a screenshot run sees the lobby even on a first launch, which starts with the tutorial).
    void VisitLobbyOnce() { _visitLobbyOnce = true; }
    // On the first level whose hint button is shown, press it once at once, whatever the timer shows
    // (so a screenshot run sees a hinted pair jump; the bot rarely runs short of time).
    void ShowHintOnce() { _showHintOnce = true; }
    // At the first time-is-up offer with a video ready, watch it once (so a screenshot run sees the
    // video card); otherwise the offer is closed.
    void WatchVideoOnce() { _watchVideoOnce = true; }
    int HintsUsed() const { return _hintsUsed; }
    // Why the bot stopped early ("" when it played every level).
    const std::string& StopReason() const { return _stopReason; }

    const std::vector<BotLevelRecord>& Records() const { return _records; }
    int Won() const;
    int Failed() const;
    std::string TextReport() const;
    std::string JsonReport() const;

private:
    struct PointerFrame {
        platform::Vec2 position;
        bool pressed;
    };

    void Decide();
    bool PlayLevel();
    bool TryUseHint();
    bool Dawdling();
    // Less than a third of the level's time is left.
    bool LateInLevel();
    void Tap(const platform::Button* button);
    void DragItem(const ItemRefs& item, const platform::Vec2& from, const platform::Vec3& toWorld);
    void WaitFrames(int frames);
    bool FindPressPoint(int itemId, platform::Vec2& out) const;
    int ItemUnder(const platform::Vec2& screen) const;

    void OnStartLevel();
    void OnMatched() { ++_current.matches; }
    void OnKickedOff() { ++_current.kicks; }
    void OnLevelCompleted();
    void OnLevelFailed();
    void OnStarsAdded(int count) { _starsEarned += count; }
    void OnHintsChanged(int delta);
    void OnChestExploded() { ++_chestsOpened; }
    // Fly-to-counter requests still in the air (each ends with its last icon).
    void OnCollectStuff(EnumStuff, int count) { _flights += count > 0 ? 1 : 0; }
    void OnStuffCollected(EnumStuff, int, bool lastObj) { _flights -= lastObj && _flights > 0 ? 1 : 0; }
    // In the lobby: a full chest's button, then the reward screen's open and claim. False when there
    // is nothing to do about chests.
    bool OpenChests();
    void FinishLevel(bool won);

    int _levelsToPlay;
    const platform::InputRouter& _input;
    std::vector<PointerFrame> _plan;  // upcoming frames, consumed from the front
    std::size_t _planPos = 0;
    platform::Vec2 _lastPointer{0.0f};
    bool _inLevel = false;
    BotLevelRecord _current;
    double _levelStart = 0.0;
    std::vector<BotLevelRecord> _records;
    bool _done = false;
    std::string _stopReason;
    double _lastProgress = 0.0;  // game time of the last thing that happened
    int _parkSide = 1;
    bool _visitLobbyOnce = false;
    long long _starsEarned = 0;  // every Stars.Added of the run
    bool _showHintOnce = false;
    bool _watchVideoOnce = false;
    int _levelSeconds = 0;
    bool _dawdled = false;  // this attempt's standing still is over
    int _hintsUsed = 0;
    int _chestsOpened = 0;
    int _flights = 0;
    platform::Subscriptions _subs;
};

}  // namespace GAME
