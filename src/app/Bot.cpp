/*
 * Feeds the game one pointer frame per Step call from a queued plan; when the plan runs out,
 * Decide reads the game's records and views and queues the next tap, drag or wait. Event handlers
 * subscribed in the constructor keep the attempt record, the counters and the state of a requested
 * video current, and the decisions rely on them. Decide tests the screens in a fixed order and
 * stops at the first one that takes the turn. Finished attempts gather in _records, which the
 * reports, the end of the run and the settings visits are based on.
 */
#include "app/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>
#include "platform/json/NlohmannJson.h"

#include "ads/AdVideoCardRefs.h"
#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameStatesSystem.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "core/Views.h"
#include "economy/GetMoreBtnRefs.h"
#include "economy/GetMoreHintsViewRefs.h"
#include "economy/GetMoreLivesViewRefs.h"
#include "economy/HintsAtLevelViewRefs.h"
#include "economy/LivesViewRefs.h"
#include "items/ItemRefs.h"
#include "items/ItemStates.h"
#include "levels/LevelCompleteViewRefs.h"
#include "levels/LevelFailedViewRefs.h"
#include "levels/LevelsRefs.h"
#include "levels/LobbyRefs.h"
#include "levels/PauseViewRefs.h"
#include "levels/TimeIsUpViewRefs.h"
#include "levels/TopMenuViewRefs.h"
#include "platform/engine/Engine.h"
#include "platform/input/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvents.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ViewPanel.h"
#include "rewards/ChestsRefs.h"
#include "rewards/ChestsSettings.h"
#include "rewards/ChestsSystem.h"
#include "rewards/RewardViewRefs.h"
#include "sideviews/RateUsViewRefs.h"
#include "sideviews/SettingsViewRefs.h"

namespace GAME {

namespace {

using platform::Vec2;
using platform::Vec3;
using S = EnumItemState;

// The registry may hold null entries, which are skipped. An id with no scene object gives nullptr,
// so an item record alone does not prove that there is something to drag.
ItemRefs* SceneItem(int id) {
    for (ItemRefs* r : Refs::Items)
        if (r && r->id == id) return r;
    return nullptr;
}

Vec3 ItemPosition(const ItemRefs& item) {
    return item.GetObject().transform.GetPosition();
}

// Dereferences the main camera untested, so each path that leads here checks Camera::Main() first.
// The depth of the projected point is dropped.
Vec2 ToScreen(const Vec3& world) {
    const platform::Camera* cam = platform::Camera::Main();
    const Vec3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

// Accepts null, so view refs can be passed straight in. Tap dereferences its button, which is why
// this test comes before each Tap.
bool ButtonUsable(const platform::Button* b) {
    return b && b->IsActiveAndEnabled() && b->interactable && b->GetObject().IsActiveInHierarchy();
}

// Without a RectTransform the transform's own x and y are taken as screen pixels, with no camera
// projection.
Vec2 ButtonCenter(const platform::Button& b) {
    if (const auto* rect = b.GetObject().GetComponent<platform::RectTransform>())
        return rect->GetScreenRect().Center();
    const Vec3 p = b.GetObject().transform.GetPosition();
    return {p.x, p.y};
}

// The variable's presence alone counts, whatever its value, and the answer is fixed at the first
// call.
bool Debug() {
    static const bool on = std::getenv("PAIRDROP_BOT_DEBUG") != nullptr;
    return on;
}

constexpr double kStallSeconds = 90.0;  // nothing happened for this long: the bot is stuck
constexpr double kWaitForVideoSeconds =
    30.0;  // out of lives with nothing to pay: how long a video may take to load
constexpr double kAdNeverCameSeconds = 5.0;  // a video asked for that is not on screen by then never comes
// Counted from the request, not from the moment the video appears. It ends the wait for a video
// that came on screen but whose end was not reported.
constexpr double kAdLongestSeconds = 120.0;
constexpr int kAdTriesInARow = 3;  // failed videos in a row before the bot stops asking for one

}  // namespace

// The handlers are bound to this object. _subs is the last member declared, so it is destroyed
// before the fields those handlers write to.
Bot::Bot(int levelsToPlay, const platform::InputRouter& input) : _levelsToPlay(levelsToPlay), _input(input) {
    _subs.On<&Bot::OnStartLevel>(Events::Levels.StartLevel, this);
    _subs.On<&Bot::OnMatched>(Events::Items.Matched, this);
    _subs.On<&Bot::OnKickedOff>(Events::Items.KickedOff, this);
    _subs.On<&Bot::OnLevelCompleted>(Events::Levels.LevelCompleted, this);
    _subs.On<&Bot::OnLevelFailed>(Events::Levels.LevelFailed, this);
    _subs.On<&Bot::OnStarsAdded>(Events::Stars.Added, this);
    _subs.On<&Bot::OnHintsChanged>(Events::Hints.AmountChanged, this);
    _subs.On<&Bot::OnChestExploded>(Events::ChestExploded, this);
    _subs.On<&Bot::OnCollectStuff>(Events::CollectStuff, this);
    _subs.On<&Bot::OnStuffCollected>(Events::StuffCollected, this);
    _subs.On<&Bot::OnContinueLevel>(Events::Levels.ContinueLevel, this);
    _subs.On<&Bot::OnAdWatched>(Events::Ads.Watched, this);
    _subs.On<&Bot::OnAdDisplayed>(Events::Ads.Displayed, this);
    _subs.On<&Bot::OnCoinsChanged>(Events::Coins.AmountChanged, this);
    // The longest plan is a drag: 2 + 20 + 14 + 1 + 30 = 67 frames. Clearing the vector keeps its
    // capacity, so refilling it needs no new allocation.
    _plan.reserve(256);
    // With nothing to play, Step returns at once and the pointer is left alone.
    if (_levelsToPlay <= 0) _done = true;
}

Bot::~Bot() = default;

void Bot::OnStartLevel() {
    if (_inLevel) FinishLevel(false);  // a restart ends the attempt in progress
    _inLevel = true;
    _current = BotLevelRecord{};
    // The save counts completed levels, so with 4 completed this attempt is level 5.
    _current.level = Datas::Local().completeLevelsCount + 1;
    _current.tutorial = GameStatesSystem::Has(EnumGameState::Tutorial);
    _levelStart = platform::Time::GameTime();
    _lastProgress = _levelStart;
    // LateInLevel keeps a maximum here, so it must restart with each attempt. A leftover 300 would
    // make a new 90-second level look late at once, since 90 * 3 is below 300.
    _levelSeconds = 0;
    _dawdled = false;
    _pausedThisLevel = false;
    _hintsOfferThisLevel = false;
    // The deliberate loss is used up by the first attempt outside the tutorial; a tutorial attempt
    // leaves it pending.
    _failingOnPurpose = _failOnce && !_current.tutorial;
    if (_failingOnPurpose) _failOnce = false;
}

// Undoes FinishLevel: the last record is taken back as the current attempt, so a continued level
// ends up as one record with its matches and kicks carried on. _levelStart is not touched, so its
// seconds still count from the original start.
void Bot::OnContinueLevel() {
    // The time-is-up offer took the failed attempt back into play.
    if (_inLevel || _records.empty()) return;
    _current = _records.back();
    _records.pop_back();
    _current.won = false;
    _inLevel = true;
}

// Events that answer no pending request are ignored, including one that arrives after WaitingForAd
// has given up and counted the failure itself. Only a watched video clears the row of failures,
// and WatchOrBuy stops asking at three, so from then on the bot relies on coins or closes the
// offer.
void Bot::OnAdWatched(bool watched) {
    if (!_adAsked) return;
    _adAsked = false;
    if (watched) {
        ++_adsWatched;
        _adFailsInARow = 0;
    } else {
        ++_adsFailed;
        ++_adFailsInARow;
    }
}

// Besides answering, this closes a request that has run out of time, so a call can change the
// counters. Time is real time, not game time.
bool Bot::WaitingForAd() {
    if (!_adAsked) return false;
    const double waited = platform::Time::RealTime() - _adAskedAt;
    // A video that has not appeared is given up after 5 seconds, one that has appeared after 120.
    // At 6 seconds the first is dropped and the second is still awaited.
    if ((!_adOnScreen && waited > kAdNeverCameSeconds) || waited > kAdLongestSeconds) {
        _adAsked = false;  // the request went nowhere
        ++_adsFailed;
        ++_adFailsInARow;
        return false;
    }
    return true;
}

// Each call also raises the recorded maximum, so the answer depends on the timer values seen by
// earlier calls in the same attempt.
bool Bot::LateInLevel() {
    // The level's time: the most the timer showed in this attempt (a continue adds to it).
    const int left = Datas::Local().timerSeconds;
    _levelSeconds = std::max(_levelSeconds, left);
    // With 180 as the maximum, 60 left is not late (180 < 180 fails) and 59 is (177 < 180). A
    // timer at zero does not count as late.
    return left > 0 && left * 3 < _levelSeconds;
}

// Applies to levels 5, 10, 15 and so on. _dawdled latches once the level is late, so time added by
// a continue does not make the bot stand still again in that attempt.
bool Bot::Dawdling() {
    if (_dawdled || _current.tutorial || _current.level % 5 != 0) return false;
    if (LateInLevel()) _dawdled = true;
    if (!_dawdled)
        _lastProgress = platform::Time::GameTime();  // standing still on purpose is not being stuck
    return !_dawdled;
}

void Bot::OnHintsChanged(int delta) {
    // The delta is negative, so subtracting it adds: a change of -1 raises the count by 1.
    if (delta < 0) _hintsUsed -= delta;  // only a use takes hints away
}

// Returns true only when a tap was queued; on false Decide goes on to PlayLevel in the same turn.
// The view and button are tested first because the later branches tap without checking again.
bool Bot::TryUseHint() {
    const HintsAtLevelViewRefs* hints = Refs::HintsAtLevelView;
    if (!hints || !hints->view || !hints->view->IsShown() || !ButtonUsable(hints->btn)) return false;
    if (_failingOnPurpose) return false;
    if (Datas::Local().hints <= 0) {
        // The plus sign: late in a level (or once, to show it) the bot opens the hints offer.
        if (_hintsOfferThisLevel || (!_hintsOfferOnce && !LateInLevel())) return false;
        // Set before the tap so that closing the offer does not lead straight back to it: with no
        // hints left and the level still late, the next turn would open it again.
        _hintsOfferThisLevel = true;
        _hintsOfferOnce = false;
        Tap(hints->btn);
        return true;
    }
    // The button is dimmed while it cools down: a press would do nothing.
    if (hints->coolDownImage && hints->coolDownImage->GetObject().IsActiveSelf()) return false;
    // While _hintsOfferOnce is set, hints are spent regardless of the timer. Once they reach zero,
    // the branch above opens the offer and clears the flag, which ends the spending.
    if (!LateInLevel() && !_showHintOnce && !_hintsOfferOnce) return false;
    _showHintOnce = false;
    Tap(hints->btn);
    return true;
}

// Tries the video first and coins second. On false nothing has been queued, so the caller must
// still close the offer or wait to keep the plan from staying empty.
bool Bot::WatchOrBuy(const GetMoreBtnRefs* byAd, const GetMoreBtnRefs* byPurchase, bool mayWatch,
                     bool mayBuy) {
    // The video button is there only while a video is ready; the coin button is dimmed while the
    // coins shown cannot pay.
    if (mayWatch && _adFailsInARow < kAdTriesInARow && byAd && byAd->GetObject().IsActiveInHierarchy() &&
        ButtonUsable(byAd->btn)) {
        _adAsked = true;
        // A value left from an earlier video would make WaitingForAd apply the 120-second limit
        // instead of the 5-second one to a request that brings nothing up.
        _adOnScreen = false;
        _watchVideoOnce = false;
        _adAskedAt = platform::Time::RealTime();
        Tap(byAd->btn);
        return true;
    }
    if (mayBuy && byPurchase && ButtonUsable(byPurchase->btn)) {
        Tap(byPurchase->btn);
        return true;
    }
    return false;
}

// Once one of these views is up the result is true, even if only a wait was queued, so Decide does
// not go on to press things belonging to the screen behind it.
bool Bot::HandleOffers() {
    using V = EnumView;
    if (Views::IsActive(V::GetMoreLives) && Refs::GetMoreLivesView) {
        const GetMoreLivesViewRefs& o = *Refs::GetMoreLivesView;
        // The offer can also be open with lives in hand, through TryOpenLivesOffer; then nothing
        // is watched or bought and it is simply closed.
        const bool needed = Datas::Local().lives.livesCount <= 0;
        if (needed && WatchOrBuy(o.getMoreBtnByAds, o.getMoreBtnByPurchase, true, true)) return true;
        if (needed) {
            // Nothing to pay with yet: a video may still load.
            const double now = platform::Time::RealTime();
            // The clock starts once and runs across repeated visits to the offer; Decide resets it
            // to -1 when there is a life again. After 30 seconds the code falls through to the
            // close button, and the lobby branch of Decide then ends the run.
            if (_noLifeSince < 0.0) _noLifeSince = now;
            if (now - _noLifeSince < kWaitForVideoSeconds) {
                _lastProgress = platform::Time::GameTime();  // waiting on purpose is not being stuck
                WaitFrames(30);
                return true;
            }
        }
        if (ButtonUsable(o.closeBtn))
            Tap(o.closeBtn);
        else
            WaitFrames(6);
        return true;
    }
    if (Views::IsActive(V::GetMoreHints) && Refs::GetMoreHintsView) {
        const GetMoreHintsViewRefs& o = *Refs::GetMoreHintsView;
        if (WatchOrBuy(o.getMoreBtnByAd, o.getMoreBtnByPurchase, true, true)) return true;
        if (ButtonUsable(o.closeBtn))
            Tap(o.closeBtn);
        else
            WaitFrames(6);
        return true;
    }
    if (Views::IsActive(V::TimeIsUp) && Refs::TimeIsUpView) {
        const TimeIsUpViewRefs& o = *Refs::TimeIsUpView;
        // Sometimes a player pays to go on: by the level's number, a video, or a video or coins.
        const int level = Datas::Local().completeLevelsCount + 1;
        // Level 4 (remainder 1) may use a video or coins, level 6 (remainder 0) only a video, and
        // level 5 (remainder 2) neither, unless _watchVideoOnce is set. A deliberate loss refuses
        // both, since a continue would put the attempt back into play.
        const bool mayWatch = !_failingOnPurpose && (level % 3 != 2 || _watchVideoOnce);
        const bool mayBuy = !_failingOnPurpose && level % 3 == 1;
        if (WatchOrBuy(o.getMoreBtnByAd, o.getMoreBtnByPurchase, mayWatch, mayBuy)) return true;
        if (ButtonUsable(o.closeBtn))
            Tap(o.closeBtn);
        else
            WaitFrames(6);
        return true;
    }
    if (Views::IsActive(V::Pause) && Refs::PauseView) {
        WaitFrames(20);  // a look at the pause view, then back to the level
        // The tap is queued behind the 20 waiting frames, though the button is tested now. If it
        // is not usable yet, only the wait is queued and the next turn tests it again.
        if (ButtonUsable(Refs::PauseView->closeBtn)) Tap(Refs::PauseView->closeBtn);
        return true;
    }
    return false;
}

// Pauses on levels 10, 20, 30 and so on, or on the first level outside the tutorial while
// _pauseOnce is set, and not within the first two seconds of game time.
bool Bot::TryPause() {
    if (_pausedThisLevel || _current.tutorial || (!_pauseOnce && _current.level % 10 != 0)) return false;
    if (platform::Time::GameTime() - _levelStart < 2.0) return false;
    const PauseBtnViewRefs* b = Refs::PauseBtnView;
    if (!b || !b->view || !b->view->IsShown() || !ButtonUsable(b->btn)) return false;
    // Marked before the tap, because after the view closes the same conditions hold again and the
    // bot would keep pausing.
    _pausedThisLevel = true;
    _pauseOnce = false;
    ++_pauses;
    Tap(b->btn);
    return true;
}

bool Bot::TryOpenLivesOffer() {
    // Back from a lost level, with a life short and its clock running: the offer has most to show.
    if (!_livesOfferOnce || _levelsFailed == 0 || !Refs::LivesView || !ButtonUsable(Refs::LivesView->btn))
        return false;
    _livesOfferOnce = false;
    Tap(Refs::LivesView->btn);
    return true;
}

void Bot::OnLevelCompleted() {
    // The guard keeps a result that arrives with no attempt open from adding a second record.
    if (_inLevel) FinishLevel(true);
}

// This counter and Failed() can differ. A restart adds a failed record through OnStartLevel
// without passing here, and a continue takes a record back while this count stays.
void Bot::OnLevelFailed() {
    ++_levelsFailed;
    if (_inLevel) FinishLevel(false);
}

// Closes the attempt for a win, a loss and a restart alike. Clearing _inLevel is what lets
// OnContinueLevel reopen the record and lets Decide test whether the run is complete.
void Bot::FinishLevel(bool won) {
    _inLevel = false;
    _current.won = won;
    _current.seconds = static_cast<float>(platform::Time::GameTime() - _levelStart);
    _records.push_back(_current);
    _lastProgress = platform::Time::GameTime();
}

int Bot::Won() const {
    return static_cast<int>(
        std::count_if(_records.begin(), _records.end(), [](const auto& r) { return r.won; }));
}

// Counts the records not won, so attempts cut short by a restart are included.
int Bot::Failed() const {
    return static_cast<int>(_records.size()) - Won();
}

// Uses the position of the last frame sent, not the last one queued. After a Tap or DragItem in
// the same plan, the pointer therefore goes back to where it stood before that gesture.
void Bot::WaitFrames(int frames) {
    for (int i = 0; i < frames; ++i) _plan.push_back({_lastPointer, false});
}

// Queues 34 frames: one released on the spot, two pressed, one released, then 30 of waiting. The
// centre is read once, now, so a button still moving could be missed; that is why pop-up buttons
// are tested for a finished panel first.
void Bot::Tap(const platform::Button* button) {
    const Vec2 c = ButtonCenter(*button);
    _plan.push_back({c, false});
    _plan.push_back({c, true});
    _plan.push_back({c, true});
    _plan.push_back({c, false});
    WaitFrames(30);  // panels animate
}

// The start is in screen pixels and the target in world space. The target is projected once, here,
// so the whole drag follows a path fixed in advance.
void Bot::DragItem(const ItemRefs& /*item*/, const Vec2& from, const Vec3& toWorld) {
    const Vec2 to = ToScreen(toWorld);
    // A released frame at the start point comes first, so that the next one is a fresh press on
    // the item rather than a move.
    _plan.push_back({from, false});
    _plan.push_back({from, true});
    constexpr int kMoveFrames = 20;
    for (int i = 1; i <= kMoveFrames; ++i) {
        const float t = static_cast<float>(i) / kMoveFrames;
        // Eases in and out: a quarter of the way in time covers about 0.16 of the distance, half
        // covers 0.5, and the last step gives exactly 1, so the path ends on the target.
        const float eased = t * t * (3.0f - 2.0f * t);
        _plan.push_back({from + (to - from) * eased, true});
    }
    for (int i = 0; i < 14; ++i) _plan.push_back({to, true});  // let the item catch up with the finger
    _plan.push_back({to, false});
    WaitFrames(30);  // it drops, the hole polls, it moves onto a place
}

// The result -1 covers both an empty spot and an object that is not an item, so a caller cannot
// tell the two apart.
int ItemUnder(const platform::InputRouter& input, const Vec2& screen) {
    platform::GameObject* under = input.ObjectUnder(screen);
    const ItemRefs* item = under ? under->GetComponent<ItemRefs>() : nullptr;
    return item ? item->id : -1;
}

// Asks the router what a press would hit instead of computing overlap, so an item covered at its
// centre can still be taken at a visible edge. On false, out is left unchanged.
bool FindPressPoint(const platform::InputRouter& input, int itemId, Vec2& out) {
    const ItemRefs* item = SceneItem(itemId);
    if (!item || !platform::Camera::Main()) return false;
    const Vec3 c = ItemPosition(*item);
    static const Vec3 offsets[] = {{0, 0, 0},      {0.15f, 0, 0}, {-0.15f, 0, 0},    {0, 0, 0.15f},
                                   {0, 0, -0.15f}, {0, 0.2f, 0},  {0.25f, 0, 0.25f}, {-0.25f, 0, -0.25f}};
    // The offsets are in world units around the item's position and are projected one by one; the
    // first point that hits the wanted item wins, with the centre tried first.
    for (const Vec3& o : offsets) {
        const Vec2 p = ToScreen(c + o);
        if (ItemUnder(input, p) == itemId) {
            out = p;
            return true;
        }
    }
    return false;
}

// Gives the projected position even when another item covers it; FindPressPoint is the one that
// tests what a press would take.
bool ItemOnScreen(int itemId, Vec2& out) {
    const ItemRefs* item = SceneItem(itemId);
    if (!item || !platform::Camera::Main()) return false;
    out = ToScreen(ItemPosition(*item));
    return true;
}

bool HoleOnScreen(Vec2& out) {
    if (!Refs::Levels || !Refs::Levels->holeCenter || !platform::Camera::Main()) return false;
    out = ToScreen(Refs::Levels->holeCenter->GetPosition());
    return true;
}

// The GAME:: prefix is required here and in FindPressPoint below: inside the class the member
// hides the free function of the same name, so an unqualified call would not reach it.
int Bot::ItemUnder(const Vec2& screen) const {
    return GAME::ItemUnder(_input, screen);
}

bool Bot::FindPressPoint(int itemId, Vec2& out) const {
    return GAME::FindPressPoint(_input, itemId, out);
}

// Queues at most one drag per call: toward the hole if a wanted item can be pressed, otherwise to
// clear one that lies on top. On false nothing was queued and Decide waits a few frames before
// looking again.
bool Bot::PlayLevel() {
    const auto& items = Datas::Temp().items;
    if (!Refs::Levels || !Refs::Levels->holeCenter || !platform::Camera::Main()) return false;
    const Vec3 hole = Refs::Levels->holeCenter->GetPosition();

    // The item waiting on the left place, if any: its partner goes next.
    const ItemTempData* left = nullptr;
    for (const auto& d : items)
        if (HasState(d, S::AtHole) && !HasState(d, S::Matched)) {
            left = &d;
            break;
        }

    std::vector<int> wanted;
    if (left) {
        for (const auto& d : items)
            if (IsFree(d) && d.groupId == left->groupId && d.id != left->id) wanted.push_back(d.id);
    }
    // Reached when no item waits at the hole, and also when one waits but has no free partner;
    // then some other complete pair is started.
    if (wanted.empty()) {
        // A pair whose both items are free, nearest the hole first.
        std::vector<std::pair<float, int>> byDistance;
        for (const auto& d : items) {
            if (!IsFree(d)) continue;
            // An item without a free partner is left out, as dragging it would put an item at the
            // hole that cannot be matched yet.
            const bool hasPartner = std::any_of(items.begin(), items.end(), [&](const ItemTempData& o) {
                return o.id != d.id && o.groupId == d.groupId && IsFree(o);
            });
            const ItemRefs* r = SceneItem(d.id);
            if (!hasPartner || !r) continue;
            const Vec3 p = ItemPosition(*r);
            // Distance is measured flat, over x and z, so height in a pile plays no part. Equal
            // distances are ordered by id, which keeps the choice repeatable.
            byDistance.push_back({glm::length(Vec2(p.x - hole.x, p.z - hole.z)), d.id});
        }
        std::sort(byDistance.begin(), byDistance.end());
        for (const auto& [dist, id] : byDistance) wanted.push_back(id);
    }
    if (Debug()) {
        std::fprintf(stderr, "t=%.1f left=%d wanted:", platform::Time::GameTime(), left ? left->id : -1);
        for (int id : wanted) {
            const ItemRefs* r = SceneItem(id);
            const Vec3 p = r ? ItemPosition(*r) : Vec3(0);
            std::fprintf(stderr, " %d(%.2f,%.2f,%.2f)", id, p.x, p.y, p.z);
        }
        std::fprintf(stderr, "\n");
    }
    // The list is in order of preference, so a covered first choice gives way to the next item
    // that can be pressed.
    for (int id : wanted) {
        Vec2 press;
        if (FindPressPoint(id, press)) {
            DragItem(*SceneItem(id), press, hole);
            return true;
        }
    }
    // Everything wanted is covered: move what lies on top of the first one out of the way.
    if (!wanted.empty()) {
        const ItemRefs* target = SceneItem(wanted.front());
        const Vec2 p = ToScreen(ItemPosition(*target));
        const int cover = ItemUnder(p);
        if (cover >= 0 && cover != wanted.front()) {
            // The side flips on each use: it starts at 1, so the first cover goes to x = -1.6, the
            // next to 1.6. Covers moved one after another thus do not pile up on one spot.
            _parkSide = -_parkSide;
            const Vec3 park{1.6f * static_cast<float>(_parkSide), 0.0f, 1.5f};
            DragItem(*SceneItem(cover), p, park);
            return true;
        }
    }
    return false;
}

// The order of the tests is the priority, and each branch that returns must either have queued
// frames or set _done. A new screen that lies over others has to be tested before them.
void Bot::Decide() {
    using V = EnumView;
    if (Datas::Local().lives.livesCount > 0) _noLifeSince = -1.0;
    // A video covers the screen: watch it to its end, then close it.
    if (const AdVideoCardRefs* card = Refs::AdVideoCard; card && card->view && card->view->IsShown()) {
        if (ButtonUsable(card->closeBtn))
            Tap(card->closeBtn);
        else
            WaitFrames(6);
        return;
    }
    if (WaitingForAd()) {
        WaitFrames(6);
        return;
    }
    // The last level's time-is-up offer may still take it back into play.
    if (!_inLevel && static_cast<int>(_records.size()) >= _levelsToPlay && !Views::IsActive(V::TimeIsUp)) {
        _done = true;
        return;
    }
    if (AnswerRatePrompt()) return;
    if (HandleOffers()) return;
    if (Views::IsActive(V::LevelFailed) && Refs::LevelFailedView &&
        ButtonUsable(Refs::LevelFailedView->lobbyBtn)) {
        Tap(Refs::LevelFailedView->lobbyBtn);  // home, like a player; play again from the lobby
        return;
    }
    if (Views::IsActive(V::LevelComplete) && Refs::LevelCompleteView) {
        // The lobby button is preferred only when a visit is wanted. Otherwise next level is tried
        // first, and the lobby button below serves when that one cannot be pressed.
        if ((_visitLobbyOnce || SettingsDue()) && ButtonUsable(Refs::LevelCompleteView->lobbyBtn)) {
            _visitLobbyOnce = false;
            Tap(Refs::LevelCompleteView->lobbyBtn);
            return;
        }
        if (ButtonUsable(Refs::LevelCompleteView->nextLevelBtn)) {
            Tap(Refs::LevelCompleteView->nextLevelBtn);
            return;
        }
        if (ButtonUsable(Refs::LevelCompleteView->lobbyBtn)) {
            Tap(Refs::LevelCompleteView->lobbyBtn);
            return;
        }
    }
    const bool running = GameStatesSystem::Has(EnumGameState::Running);
    // Settings go before chests and play, so a visit that is due is not skipped by starting the
    // next level.
    if (!running && VisitSettings()) return;
    if (!running && OpenChests()) return;
    if (!running && Views::IsActive(V::Lobby) && TryOpenLivesOffer()) return;
    if (!running && Views::IsActive(V::Lobby) && Refs::Lobby && ButtonUsable(Refs::Lobby->startLevelBtn)) {
        if (Datas::Local().lives.livesCount <= 0) {
            // Play opens the lives offer; once it has waited in vain for a video, the run is over.
            if (_noLifeSince >= 0.0 && platform::Time::RealTime() - _noLifeSince >= kWaitForVideoSeconds) {
                _done = true;
                _stopReason = "out of lives";
                return;
            }
            Tap(Refs::Lobby->startLevelBtn);
            return;
        }
        // Watch the experience bar fill and the icons land before leaving, as a person would.
        if (!LobbySettled()) {
            WaitFrames(6);
            return;
        }
        Tap(Refs::Lobby->startLevelBtn);
        return;
    }
    if (running && TryPause()) return;
    // Two matches are played first, then the bot stops acting for the rest of the attempt.
    // TryPause comes earlier, so the pause still happens in such a level.
    if (running && _failingOnPurpose && _current.matches >= 2) {
        // Stands and watches the time run out, as a player who gave up.
        _lastProgress = platform::Time::GameTime();
        WaitFrames(6);
        return;
    }
    if (running && Dawdling()) {
        WaitFrames(6);
        return;
    }
    // A hint is tried before a drag, since PlayLevel takes the turn whenever anything can be
    // moved.
    if (running && TryUseHint()) return;
    if (running && PlayLevel()) return;
    // The fallback for turns in which nothing could be done; it keeps the plan from staying empty
    // and spaces out the next look at the game.
    WaitFrames(6);
}

// True means the turn is taken, which includes waiting. Decide then does not press play while a
// reward is open or a chest is about to be.
bool Bot::OpenChests() {
    if (Views::IsActive(EnumView::Reward) && Refs::RewardView) {
        const RewardViewRefs& r = *Refs::RewardView;
        // Each button only once its panel is fully up; meanwhile the chest shakes and bursts.
        const auto ready = [](const platform::ViewPanel* panel, const platform::Button* b) {
            return panel && panel->IsShown() && !panel->IsAnimating() && ButtonUsable(b) &&
                   b->IsInteractable();
        };
        // Claim is tested before open, so once both panels are up the bot moves on instead of
        // pressing open again.
        if (ready(r.claimBtnView, r.claimButton))
            Tap(r.claimButton);
        else if (ready(r.openBtnView, r.openBtn))
            Tap(r.openBtn);
        else
            WaitFrames(6);
        return true;
    }
    if (!Views::IsActive(EnumView::Lobby) || !Refs::Chests || !Refs::Lobby || !Refs::Lobby->view)
        return false;
    if (Refs::Lobby->view->IsAnimating()) {  // look at the lobby once it is up, as a person would
        WaitFrames(6);
        return true;
    }
    for (const ChestProgressViewRefs* w : Refs::Chests->chestProgresses) {
        // A full chest shows its glowing open pill instead of the bar.
        if (w && w->collectObj && w->collectObj->IsActiveInHierarchy() && ButtonUsable(w->btn)) {
            Tap(w->btn);
            return true;
        }
    }
    // A chest that is full but whose icons are still flying in: watch them land, then open it.
    if (Settings::Chests) {
        for (const ChestSettings& c : Settings::Chests->chestSettingsList) {
            // Compares the real progress with the one shown. With a maximum of 10, real 10 and
            // shown 7 means icons are still due, so the bot waits; real 7 is not full and does not
            // hold it back.
            if (ChestsSystem::Progress(c.chest) >= c.maxProgress &&
                ChestsSystem::VisualProgress(c.chest) < c.maxProgress) {
                WaitFrames(6);
                return true;
            }
        }
    }
    return false;
}

namespace {

// A pop-up's button once its panel has finished coming up.
bool PanelButtonReady(const platform::ViewPanel* panel, const platform::Button* button) {
    return panel && panel->IsShown() && !panel->IsAnimating() && ButtonUsable(button);
}

}  // namespace

bool Bot::AnswerRatePrompt() {
    const RateUsViewRefs* r = Refs::RateUsView;
    if (!Views::IsActive(EnumView::RateUs) || !r) return false;
    // The counter picks the answer: 0 gives rate, 1 gives not now, 2 gives rate again.
    const platform::Button* answer = _rateAnswers % 2 == 0 ? r->rateBtn : r->notNowBtn;
    // A page that would not open leaves the prompt up with its note: then not now.
    if (r->noteText && r->noteText->GetObject().IsActiveSelf()) answer = r->notNowBtn;
    if (!PanelButtonReady(r->view, answer)) {
        WaitFrames(6);
        return true;
    }
    // Counts taps, not prompts. A rate tap that leaves the prompt up with its note is followed by
    // a not now tap, so that one prompt adds 2 and the next begins with rate.
    ++_rateAnswers;
    Tap(answer);
    return true;
}

// The shown level and experience must equal the saved ones exactly, so a bar still filling counts
// as unsettled, as does a single flight in progress.
bool Bot::LobbySettled() const {
    const auto& shown = Datas::Temp().playerLevel;
    const auto& real = Datas::Local().playerLevel;
    return _flights == 0 && shown.visualLevel == real.level && shown.visualExperience == real.experience;
}

// Null entries count as finished, and with no confetti registered the answer is true.
bool Bot::ConfettiDown() {
    return std::none_of(Refs::Confetti.begin(), Refs::Confetti.end(),
                        [](const platform::ParticleEffect* e) { return e && e->AliveCount() > 0; });
}

// Due at 3, 6, 9 records. _settingsVisitedAt prevents a second visit at the same count, and the
// last test drops a visit once the run is complete: with 6 to play it is due at 3 but not at 6.
bool Bot::SettingsDue() const {
    return !_records.empty() && _records.size() % 3 == 0 && _settingsVisitedAt != _records.size() &&
           static_cast<int>(_records.size()) < _levelsToPlay;
}

// Runs one step per turn, with _settingsStep carrying the place between turns: 0 and 1 tap the
// sounds button, 2 taps close, and 3 means the close tap has been made.
bool Bot::VisitSettings() {
    const SettingsViewRefs* r = Refs::SettingsView;
    if (!r || !Refs::TopMenuView) return false;
    if (!Views::IsActive(EnumView::Settings)) {
        if (!SettingsDue() || !Views::IsActive(EnumView::Lobby)) return false;
        if (Refs::Lobby && Refs::Lobby->view && Refs::Lobby->view->IsAnimating())
            return false;  // chests wait too
        if (!LobbySettled() ||
            !ConfettiDown()) {  // a person lets the icons land and the confetti settle first
            WaitFrames(6);
            return true;
        }
        // SettingsDue remains true until the record count is stored here; that is how this line is
        // reached after the view closes. Returning false lets Decide go on to chests and play in
        // the same turn.
        if (_settingsStep == 3) {  // closed: the visit is over
            _settingsStep = 0;
            _settingsVisitedAt = _records.size();
            return false;
        }
        if (!ButtonUsable(Refs::TopMenuView->openSettingsBtn)) return false;
        Tap(Refs::TopMenuView->openSettingsBtn);
        return true;
    }
    const platform::Button* next = _settingsStep < 2 ? r->soundsBtn : r->closeBtn;
    if (!PanelButtonReady(r->view, next)) {
        WaitFrames(6);
        return true;
    }
    if (_settingsStep < 2) ++_settingsChanges;
    // Capped at 3, so if the view is still open after the close tap, close is tapped again rather
    // than the sounds button.
    _settingsStep = std::min(_settingsStep + 1, 3);
    Tap(next);
    return true;
}

// Sends one frame per call and decides only when the plan is used up. A gesture once queued
// therefore runs to its end, whatever changes on the screen meanwhile.
void Bot::Step() {
    if (_done) return;
    if (_planPos >= _plan.size()) {
        _plan.clear();
        _planPos = 0;
        if (platform::Time::GameTime() - _lastProgress > kStallSeconds &&
            platform::Time::RealTime() - _lastProgress > kStallSeconds) {
            _done = true;
            _stopReason = "stuck: nothing to do for 90 seconds";
            return;
        }
        Decide();
        // Plans end in released frames, so leaving without setting the pointer does not leave a
        // press held down.
        if (_done || _plan.empty()) return;
    }
    const PointerFrame f = _plan[_planPos++];
    _lastPointer = f.position;
    platform::Input::SetPointer(f.position, f.pressed);
}

// Built from the JSON report, so the text and JSON forms cannot disagree on a number.
std::string Bot::TextReport() const {
    return TextReportOf(Report());
}

// Keys are read with at(), which throws when one is missing, so a report must hold every field
// named here. Only "stopped" is optional. A line looks like "level   4: won    in   12.3 s, 5
// matches, 0 kicks".
std::string TextReportOf(const nlohmann::ordered_json& report) {
    std::string out;
    for (const auto& r : report.at("levels"))
        out +=
            fmt::format("level {:>3}{}: {:6} in {:6.1f} s, {} matches, {} kicks\n", r.at("level").get<int>(),
                        r.at("tutorial").get<bool>() ? " (tutorial)" : "", r.at("result").get<std::string>(),
                        r.at("seconds").get<double>(), r.at("matches").get<int>(), r.at("kicks").get<int>());
    const auto& s = report.at("summary");
    const auto n = [&s](const char* key) { return s.at(key).get<int>(); };
    out += fmt::format("won {}, failed {}, lives left {}", n("won"), n("failed"), n("livesLeft"));
    out += fmt::format(", chests opened {}, rate answers {}, settings changes {}", n("chestsOpened"),
                       n("rateAnswers"), n("settingsChanges"));
    out += fmt::format(", videos watched {} (failed {}), bought {}, pauses {}, levels failed {}",
                       n("adsWatched"), n("adsFailed"), n("offersBought"), n("pauses"), n("levelsFailed"));
    if (s.contains("stopped")) out += fmt::format(" (stopped: {})", s.at("stopped").get<std::string>());
    return out + "\n";
}

std::string Bot::JsonReport() const {
    // Without an indent argument the dump has no line breaks, so a report takes up a single line.
    return Report().dump() + "\n";
}

// The ordered type keeps keys in the order they are added, so moving a line here changes the
// output. A key read by TextReportOf must keep its name and type.
nlohmann::ordered_json Bot::Report() const {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const auto& r : _records)
        levels.push_back({{"level", r.level},
                          {"tutorial", r.tutorial},
                          {"result", r.won ? "won" : "failed"},
                          {"seconds", std::round(static_cast<double>(r.seconds) * 10.0) / 10.0},
                          {"matches", r.matches},
                          {"kicks", r.kicks}});
    nlohmann::ordered_json summary = {{"won", Won()},
                                      {"failed", Failed()},
                                      {"livesLeft", Datas::Local().lives.livesCount},
                                      {"coins", Datas::Local().coins},
                                      {"hints", Datas::Local().hints},
                                      {"hintsUsed", _hintsUsed}};
    summary["playerLevel"] = Datas::Local().playerLevel.level;  // as saved: the lobby shows it + 1
    summary["starsEarned"] = _starsEarned;
    // The same value as livesLeft above, under a second key; TextReportOf reads livesLeft.
    summary["lives"] = Datas::Local().lives.livesCount;
    summary["chestsOpened"] = _chestsOpened;
    summary["rateAnswers"] = _rateAnswers;
    summary["settingsChanges"] = _settingsChanges;
    // The saved (real) progress of each chest, as --print-save shows it.
    summary["chestProgress"] = {{"stars", ChestsSystem::Progress(EnumChest::Stars)},
                                {"levels", ChestsSystem::Progress(EnumChest::Levels)}};
    summary["adsWatched"] = _adsWatched;
    summary["adsFailed"] = _adsFailed;
    summary["offersBought"] = _offersBought;
    summary["pauses"] = _pauses;
    summary["levelsFailed"] = _levelsFailed;
    // Present only when the run stopped early; TextReportOf tests for the key before using it.
    if (!_stopReason.empty()) summary["stopped"] = _stopReason;
    // Each element is a pair that starts with a string, which makes the JSON library build an
    // object here and not an array.
    return nlohmann::ordered_json{{"levels", levels}, {"summary", summary}};
}

}  // namespace GAME
