#include "app/Shots.h"

#include <algorithm>
#include <system_error>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameStatesSystem.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "core/Views.h"
#include "items/HoleRefs.h"
#include "levels/TutorialViewRefs.h"
#include "platform/object/GameObject.h"
#include "rewards/ChestsRefs.h"
#include "rewards/ChestsSettings.h"
#include "rewards/ChestsSystem.h"
#include "scenes/WorldRendering.h"

#include "platform/engine/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/services/Log.h"
#include "platform/ui/Graphic.h"
#include "sideviews/FPSDisplay.h"

namespace GAME {

Shots::Shots(std::filesystem::path directory, platform::Engine& engine, platform::Renderer& renderer)
    : _directory(std::move(directory)), _engine(engine), _renderer(renderer) {
    std::error_code ec;
    std::filesystem::create_directories(_directory, ec);
    _subscriptions.On<&Shots::OnShow>(Events::Views.Show, this);
    _subscriptions.On<&Shots::OnLevelGenerated>(Events::Levels.LevelGenerated, this);
    _subscriptions.On<&Shots::OnCatch>(Events::Items.Catch, this);
    _subscriptions.On<&Shots::OnMatched>(Events::Items.Matched, this);
    _subscriptions.On<&Shots::OnMultiplierIncreased>(Events::Stars.MultiplierIncreased, this);
    _subscriptions.On<&Shots::OnJumpToHole>(Events::Items.JumpToHole, this);
    _subscriptions.On<&Shots::OnChestProgress>(Events::Chests.VisualProgressChanged, this);
    _subscriptions.On<&Shots::OnChestExploded>(Events::ChestExploded, this);
    _subscriptions.On<&Shots::OnCollectStuff>(Events::CollectStuff, this);
    _subscriptions.On<&Shots::OnAdDisplayed>(Events::Ads.Displayed, this);
    _subscriptions.On<&Shots::OnTimerUpdated>(Events::Timer.Updated, this);
}

Shots::~Shots() {
    _subscriptions.Clear();
}

void Shots::Schedule(const char* name, float delay, Wait wait, float timeout, bool holdBot) {
    if (std::find(_written.begin(), _written.end(), name) != _written.end()) return;
    for (const Pending& p : _pending)
        if (p.name == name) return;
    _pending.push_back(Pending{name, delay, wait, timeout, holdBot});
}

bool Shots::Ready(const Pending& p) const {
    if (p.remaining > 0.0f) return false;
    if (p.wait == Wait::Time || p.timeout <= 0.0f) return true;
    if (p.wait == Wait::ChestFull) return ChestFullOnScreen();
    if (p.wait == Wait::HandVisible) {
        const platform::Image* image = Refs::TutorialView ? Refs::TutorialView->handImage : nullptr;
        return image && image->GetObject().IsActiveInHierarchy() && image->EffectiveAlpha() > 0.9f;
    }
    if (p.wait == Wait::HoleHover) {  // the lip has lit up under the held item
        const platform::GameObject* box = _engine.Find("Box");
        const WorldLook* look = box ? box->GetComponent<WorldLook>() : nullptr;
        return !look || look->hover > 0.9f;
    }
    // Doors: open when the left door has slid away from where it was at the match.
    if (!Refs::Hole || !Refs::Hole->leftDoor) return true;
    return glm::distance(Refs::Hole->leftDoor->GetPosition(), _doorsClosedAt) > 0.3f;
}

void Shots::OnShow(EnumView view) {
    switch (view) {
        case EnumView::Lobby:
            Schedule("lobby", 0.6f, Wait::Time, 0.0f, true);
            TryScheduleChestFull(true);  // this handler may run before the list of views has the lobby
            break;
        case EnumView::Tutorial:
            Schedule("tutorial", 0.3f, Wait::HandVisible, 4.0f, true);
            break;
        case EnumView::LevelComplete:
            Schedule("level-complete", 0.35f);
            break;
        // Pop-ups the bot answers at once: it waits until they are taken.
        case EnumView::LevelFailed:
            Schedule("level-failed", 0.4f, Wait::Time, 0.0f, true);
            break;
        case EnumView::TimeIsUp:
            Schedule("time-is-up", 0.4f, Wait::Time, 0.0f, true);
            break;
        case EnumView::Pause:
            Schedule("pause", 0.4f, Wait::Time, 0.0f, true);
            break;
        case EnumView::GetMoreLives:
            Schedule("get-more-lives", 0.4f, Wait::Time, 0.0f, true);
            break;
        case EnumView::GetMoreHints:
            Schedule("get-more-hints", 0.4f, Wait::Time, 0.0f, true);
            break;
        case EnumView::Settings:
            Schedule("settings", 0.5f, Wait::Time, 0.0f, true);
            break;
        case EnumView::RateUs:
            Schedule("rate-us", 0.5f, Wait::Time, 0.0f, true);
            break;
        default:
            break;
    }
}

// The play moments come from an ordinary level, so that its UI (the timer) is in the picture; the
// tutorial level has tutorial.png. The tutorial's game state ends at its first match, the level later,
// so the kind of level is taken when it is built.
void Shots::OnLevelGenerated() {
    _ordinaryLevel = !GameStatesSystem::Has(EnumGameState::Tutorial);
    if (!_ordinaryLevel) return;
    Schedule("level-start", 1.0f);
    if (++_ordinaryLevels == 2) {
        if (FPSDisplay* fps = FindFps()) {
            fps->show = true;
            Schedule("fps", 1.5f);  // the readout has settled on the level's frame rate
        }
    }
}

FPSDisplay* Shots::FindFps() const {
    for (const auto& object : _engine.PersistentScene().Objects())
        if (object && !object->IsDestroyed())
            if (FPSDisplay* fps = object->GetComponent<FPSDisplay>()) return fps;
    return nullptr;
}
void Shots::OnCatch(int) {
    if (!_ordinaryLevel) return;
    Schedule("dragging", 0.2f);
    Schedule("over-hole", 0.0f, Wait::HoleHover, 30.0f);
}
void Shots::OnJumpToHole(int) {
    // Mid-jump: the hinted items have risen and are on their way down to the hole.
    Schedule("hint", 0.45f);
}
void Shots::OnMatched() {
    if (!_ordinaryLevel) return;
    // Matched follows every placement check; the doors moving tells that a pair really sinks.
    if (Refs::Hole && Refs::Hole->leftDoor) _doorsClosedAt = Refs::Hole->leftDoor->GetPosition();
    Schedule("match", 0.0f, Wait::DoorsOpen, 30.0f);
    // The match's burst and its rising label are in the air.
    Schedule("match-effect", 0.22f);
}

void Shots::OnTimerUpdated() {
    // The pill has turned red and pulses: shot a few seconds into the last ten, mid-pulse.
    const int seconds = Datas::Local().timerSeconds;
    if (_ordinaryLevel && seconds > 0 && seconds <= 8) Schedule("last-seconds", 0.35f);
}

void Shots::OnMultiplierIncreased() {
    // The dial swings back and the match's stars take off: shot while they fly to the counter.
    if (Datas::Temp().stars.starsMultiplier >= 3) Schedule("stars-multiplier", 0.45f);
}

bool Shots::ChestFullOnScreen() {
    if (!Refs::Chests || !Views::IsActive(EnumView::Lobby) || Views::IsActive(EnumView::Reward)) return false;
    for (const ChestProgressViewRefs* w : Refs::Chests->chestProgresses)
        if (w && w->collectObj && w->collectObj->IsActiveInHierarchy()) return true;
    return false;
}

void Shots::TryScheduleChestFull(bool lobbyShowing) {
    // From the data, not the widget: this may run before the widget is redrawn.
    if (!Settings::Chests || !(lobbyShowing || Views::IsActive(EnumView::Lobby)) ||
        Views::IsActive(EnumView::Reward))
        return;
    for (const ChestSettings& c : Settings::Chests->chestSettingsList)
        if (ChestsSystem::VisualProgress(c.chest) >= c.maxProgress) {
            // The lobby's show animation ends and the pill's glow is up; the bot waits (it would open it).
            Schedule("chest-full", 0.6f, Wait::ChestFull, 2.0f, true);
            return;
        }
}

void Shots::OnChestProgress(EnumChest /*chest*/, int /*delta*/) {
    TryScheduleChestFull(false);
}

void Shots::OnChestExploded() {
    // The burst is under way and the lines and claim have faded in.
    Schedule("reward", 0.45f, Wait::Time, 0.0f, true);
}

void Shots::OnCollectStuff(EnumStuff stuff, int count) {
    // The claim's coins and lives: a few icons have left the zone, none has landed yet.
    if (count > 0 && (stuff == EnumStuff::CoinsAtLobby || stuff == EnumStuff::Lives))
        Schedule("collect", 0.45f, Wait::Time, 0.0f, true);
}

void Shots::OnAdDisplayed(bool displayed) {
    // The card has faded in and its countdown runs (it lasts several seconds).
    if (displayed) Schedule("ad", 1.5f);
}

bool Shots::HoldsBot() const {
    return std::any_of(_pending.begin(), _pending.end(), [](const Pending& p) { return p.holdBot; });
}

bool Shots::DueWithin(float seconds) const {
    return std::any_of(_pending.begin(), _pending.end(),
                       [&](const Pending& p) { return p.remaining <= seconds && p.wait == Wait::Time; }) ||
           std::any_of(_pending.begin(), _pending.end(),
                       [](const Pending& p) { return p.wait != Wait::Time; });
}

void Shots::AfterFrame(float seconds) {
    for (size_t i = 0; i < _pending.size();) {
        Pending& p = _pending[i];
        if (p.remaining > 0.0f)
            p.remaining -= seconds;
        else
            p.timeout -= seconds;
        if (p.wait == Wait::ChestFull && p.remaining <= 0.0f && p.timeout <= 0.0f && !ChestFullOnScreen()) {
            _pending.erase(_pending.begin() +
                           static_cast<std::ptrdiff_t>(i));  // it went: no picture of something else
            continue;
        }
        if (Ready(p)) {
            const std::string name = _pending[i].name;
            _pending.erase(_pending.begin() + static_cast<std::ptrdiff_t>(i));
            Write(name);
            if (name == "fps")
                if (FPSDisplay* fps = FindFps()) fps->show = false;  // the other shots stay without it
        } else {
            ++i;
        }
    }
}

bool Shots::Write(const std::string& name) {
    const std::filesystem::path path = _directory / (name + ".png");
    if (!_renderer.SaveScreenshot(path.string())) {
        platform::Log::Error("cannot write the screenshot " + path.string());
        return false;
    }
    platform::Log::Info("screenshot: " + path.string());
    if (std::find(_written.begin(), _written.end(), name) == _written.end()) _written.push_back(name);
    return true;
}

}  // namespace GAME
