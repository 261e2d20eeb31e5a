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
// and closed. After every third level it goes home and opens the settings, switches sounds off and on
// again, and closes them. It answers the rate prompt when it comes, rate and not now in turn, before
// anything else on the screen.
//
// Offers and pause, as a player meets them: out of lives in the lobby it presses play, and in the
// get-more-lives offer watches a video (or buys with coins); while neither is possible yet it waits
// a while for a video to load, and only then stops ("out of lives"). At time-is-up it sometimes
// watches or buys extra time (by the level's number), otherwise it closes the offer. With no hints,
// late in a level, it opens the get-more-hints offer and watches or buys, or closes it. Every tenth
// level it pauses once and resumes. A video it asked for is waited for until Ads.Watched (or, when no
// video ever came on screen, a short while).
//
// It reads the game's records and registries to decide (as a player reads the screen) but acts only
// through the pointer. Deterministic: the same game state gives the same moves.

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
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
class GetMoreBtnRefs;

struct BotLevelRecord {
    int level = 0;
    bool tutorial = false;
    bool won = false;
    float seconds = 0.0f;
    int matches = 0;
    int kicks = 0;
};

// The id of the item a press at `screen` (screen pixels, y up) would take, or -1.
int ItemUnder(const platform::InputRouter& input, const platform::Vec2& screen);
// A screen point on item `itemId` that a press takes it at (its centre first, then points around it:
// a neighbour may cover the centre); false when none does or there is no such item.
bool FindPressPoint(const platform::InputRouter& input, int itemId, platform::Vec2& out);
// Item `itemId`'s centre and the hole's centre on the screen (screen pixels, y up); false without them.
bool ItemOnScreen(int itemId, platform::Vec2& out);
bool HoleOnScreen(platform::Vec2& out);

// The text report of a JSON one (Bot::Report, or a run's --json output): one line per level, then the
// summary line.
std::string TextReportOf(const nlohmann::ordered_json& report);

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
    // At a time-is-up offer with a video ready, watch it even where the level's number would have the
    // bot close the offer, until it has watched one video from any offer (so a screenshot run sees
    // the video card). A level let run out of time on purpose still closes it.
    void WatchVideoOnce() { _watchVideoOnce = true; }
    int HintsUsed() const { return _hintsUsed; }
    // A screenshot run also shows what a short run would not reach: it pauses once on the first
    // ordinary level, lets that level run out of time after two matches (time-is-up and the failed
    // view), looks at the lives offer in the lobby once after that loss, and on the first level with
    // the hint button spends its hints and then opens the hints offer.
    void Showcase() { _showcase = _pauseOnce = _failOnce = _livesOfferOnce = _hintsOfferOnce = true; }
    // Why the bot stopped early ("" when it played every level).
    const std::string& StopReason() const { return _stopReason; }

    const std::vector<BotLevelRecord>& Records() const { return _records; }
    int Won() const;
    int Failed() const;
    std::string TextReport() const;
    std::string JsonReport() const;
    // The report as JSON: "levels" (one object per level played) and "summary".
    nlohmann::ordered_json Report() const;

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
    void OnContinueLevel();
    void OnAdWatched(bool watched);
    void OnAdDisplayed(bool displayed) { _adOnScreen = _adOnScreen || displayed; }
    void OnCoinsChanged(int delta) { _offersBought += delta < 0 ? 1 : 0; }  // only purchases spend coins
    // The pop-ups that ask the player for a choice; false when none is up.
    bool HandleOffers();
    // The offer's video button when a video is ready, else its coin button when the coins shown pay;
    // false when neither can be pressed.
    bool WatchOrBuy(const GetMoreBtnRefs* byAd, const GetMoreBtnRefs* byPurchase, bool mayWatch, bool mayBuy);
    bool WaitingForAd();
    bool TryPause();
    bool TryOpenLivesOffer();
    void OnHintsChanged(int delta);
    void OnChestExploded() { ++_chestsOpened; }
    // Fly-to-counter requests still in the air (each ends with its last icon).
    void OnCollectStuff(EnumStuff, int count) { _flights += count > 0 ? 1 : 0; }
    void OnStuffCollected(EnumStuff, int, bool lastObj) { _flights -= lastObj && _flights > 0 ? 1 : 0; }
    // In the lobby: a full chest's button, then the reward screen's open and claim. False when there
    // is nothing to do about chests.
    bool OpenChests();
    // The rate prompt, once its panel is up: rate, then not now the next time, and so on.
    bool AnswerRatePrompt();
    // The lobby visit of every third level: open the settings, sounds off, sounds on, close.
    bool SettingsDue() const;
    // In the lobby: no icons in flight, the experience bar caught up; and no confetti left in the air.
    bool LobbySettled() const;
    static bool ConfettiDown();
    bool VisitSettings();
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
    int _rateAnswers = 0;
    int _settingsChanges = 0;
    std::size_t _settingsVisitedAt = 0;  // records at the last settings visit
    int _settingsStep = 0;               // within a visit: 0 open, 1 off, 2 on, 3 close
    // Offers, videos and pause.
    bool _showcase = false;
    bool _pauseOnce = false;  // showcase: pause on the first ordinary level
    bool _failOnce = false;   // showcase: let the first ordinary level run out of time
    bool _failingOnPurpose = false;
    bool _livesOfferOnce = false;  // showcase: look at the lives offer in the lobby
    bool _hintsOfferOnce = false;  // showcase: spend the hints, then open the hints offer
    bool _pausedThisLevel = false;
    bool _hintsOfferThisLevel = false;
    bool _adAsked = false;       // a video was asked for and its end is awaited
    bool _adOnScreen = false;    // ... and it came on screen
    double _adAskedAt = 0.0;     // real time
    double _noLifeSince = -1.0;  // real time since the bot has been out of lives with nothing to pay
    int _adsWatched = 0;
    int _adsFailed = 0;
    int _offersBought = 0;
    int _pauses = 0;
    int _levelsFailed = 0;
    int _adFailsInARow = 0;
    platform::Subscriptions _subs;
};

}  // namespace GAME
