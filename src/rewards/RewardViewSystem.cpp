/*
 * Runs the reward screen on two flags, _opened and _claimed. OnShow resets flags, pictures and
 * panels to a closed chest; Open raises GiveReward, starts the tweens and a timed routine that
 * swaps the open button for the reward lines and claim button; Claim hides the view and requests
 * the flights. Claim needs an earlier Open, since only Open clears _claimed. StuffCollected stands
 * apart from that sequence and passes landed coins and lives on to the visible amounts.
 */
#include "rewards/RewardViewSystem.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/ViewPanel.h"
#include "rewards/ChestsSettings.h"
#include "rewards/ChestsSystem.h"
#include "rewards/RewardViewRefs.h"
#include "rewards/RewardViewSettings.h"

namespace GAME {

namespace {

// Gives the first line of that kind, skipping null entries, or nullptr when the screen has none,
// which FillLine accepts.
RewardStuffRefs* Line(RewardViewRefs& refs, EnumStuff stuff) {
    for (RewardStuffRefs* r : refs.rewardStuffs)
        if (r && r->stuff == stuff) return r;
    return nullptr;
}

// An amount of 0 hides the line and a later positive one brings it back, so nothing lingers from
// the chest before: coins 50, lives 0, hints 2 leaves the coins and hints lines active.
void FillLine(RewardViewRefs& refs, EnumStuff stuff, int amount) {
    RewardStuffRefs* line = Line(refs, stuff);
    if (!line) return;
    if (line->countText) line->countText->text = fmt::format("+{}", amount);  // written even when inactive
    line->GetObject().SetActive(amount > 0);
}

}  // namespace

void RewardViewSystem::SubscribeMore(platform::Subscriptions& s) {
    // Subscribed even without a reward screen, because landings are handled whether or not it
    // exists.
    s.On<&RewardViewSystem::StuffCollected>(Events::StuffCollected, this);
    if (RewardViewRefs* refs = Refs::RewardView) {
        if (refs->openBtn) s.On<&RewardViewSystem::Open>(refs->openBtn->onClick, this);
        if (refs->claimButton) s.On<&RewardViewSystem::Claim>(refs->claimButton->onClick, this);
    }
}

void RewardViewSystem::OnDisable() {
    ViewSystem::OnDisable();
    StopAllRoutines();
}

void RewardViewSystem::OnShow(EnumView view) {
    if (view != EnumView::Reward) return;
    RewardViewRefs& refs = *Refs::RewardView;
    // A new showing starts closed: an opening still under way from before is dropped.
    StopAllRoutines();
    _opened = false;
    _claimed = true;
    refs.view->Show();
    refs.openBtnView->Show();
    platform::TweenEngine& tweens = GetObject().GetEngine().Tweens();
    // The shakes run on the transform and the fades on the images, so each is killed as its own
    // target; a fade left running would overwrite the alphas set below.
    tweens.Kill(&refs.closedChest->GetTransform());
    tweens.Kill(refs.closedChest);
    tweens.Kill(refs.openedChest);
    refs.closedChest->GetTransform().localScale = platform::Vec3(1.0f);
    platform::Color colour = refs.openedChest->color;
    colour.a = 1.0f;
    refs.closedChest->color = colour;
    colour.a = 0.0f;
    refs.openedChest->color = colour;
    refs.rewardStuffView->Hide();
    refs.claimBtnView->Hide();
}

void RewardViewSystem::OnHide(EnumView view) {
    if (view == EnumView::Reward) Refs::RewardView->view->Hide();
}

void RewardViewSystem::Open() {
    // One opening per showing: the button's panel stays until the burst, and a second press there
    // would pay the chest again.
    if (_opened || !Views::IsActive(EnumView::Reward)) return;
    // Set before GiveReward is raised, so a press arriving while its handlers run is already
    // refused.
    _opened = true;
    RewardViewRefs& refs = *Refs::RewardView;
    const RewardViewSettings& settings = *Settings::RewardView;
    const EnumChest chest = Datas::Temp().chestToOpen;
    // With maxProgress 10, a progress of 9 leaves the screen and 10 opens the chest.
    const ChestSettings* c = FindChestSettings(*Settings::Chests, chest);
    if (!c || ChestsSystem::Progress(chest) < c->maxProgress) {
        // Nothing to open (the screen was asked for without a full chest): leave rather than show a
        // chest that pays nothing, or strand the player on it.
        _opened = false;
        Views::Hide(EnumView::Reward);
        return;
    }
    Events::Chests.GiveReward.Raise(chest);
    {
        FillLine(refs, EnumStuff::CoinsAtLobby, c->coinsReward);
        FillLine(refs, EnumStuff::Lives, c->livesReward);
        FillLine(refs, EnumStuff::Hints, c->hintsReward);
    }
    // The delay makes fade and shake end together: a 1.0 s shake and a 0.25 s fade give d = 0.75,
    // and 0.75 + 0.25 = 1.0. At d = 0 the fade starts at once and the rattle is skipped.
    const float d = std::max(0.0f, settings.closedShakeScaleTime - settings.chestFadeTime);
    platform::TweenEngine& tweens = GetObject().GetEngine().Tweens();
    tweens.ShakeScale(refs.closedChest->GetTransform(), platform::Vec3(settings.closedShakeScaleStrength),
                      settings.closedShakeScaleTime, settings.closedShakeScaleVibrato, 90.0f, true);
    // It rattles first, then the lid opens: the rattle ends where the cross-fade begins.
    if (settings.closedShakeRotation > 0.0f && d > 0.0f)
        tweens.ShakeRotation(refs.closedChest->GetTransform(),
                             platform::Vec3(0.0f, 0.0f, settings.closedShakeRotation), d,
                             settings.closedShakeScaleVibrato, 0.0f, true);
    tweens.Fade(*refs.closedChest, 0.0f, settings.chestFadeTime).SetDelay(d);
    tweens.Fade(*refs.openedChest, 1.0f, settings.chestFadeTime).SetDelay(d);
    _claimed = false;
    StartRoutine(WaitAndShowOtherEffects(d));
}

platform::Routine RewardViewSystem::WaitAndShowOtherEffects(float delay) {
    co_await platform::Wait{delay};
    for (platform::ParticleEffect* burst : Refs::CoinsBurst)
        if (burst) burst->Play();
    RewardViewRefs& refs = *Refs::RewardView;
    refs.openBtnView->Hide();
    refs.rewardStuffView->Show();
    refs.claimBtnView->Show();
    Events::ChestExploded.Raise();
}

void RewardViewSystem::Claim() {
    if (_claimed || !_opened || !Views::IsActive(EnumView::Reward)) return;
    // Set before the view is hidden, so a second press cannot request the flights again.
    _claimed = true;
    Views::Hide(EnumView::Reward);
    const ChestSettings* c = FindChestSettings(*Settings::Chests, Datas::Temp().chestToOpen);
    if (!c) return;
    // The tests for above 0 matter: a request for 0 flies no icon but would still show its
    // floating text.
    if (c->coinsReward > 0) Events::CollectStuff.Raise(EnumStuff::CoinsAtLobby, c->coinsReward);
    if (c->livesReward > 0) Events::CollectStuff.Raise(EnumStuff::Lives, c->livesReward);
}

// Called once per landed icon with that icon's share, so the visible amount climbs in steps; kinds
// other than lives and coins are ignored here.
void RewardViewSystem::StuffCollected(EnumStuff stuff, int count, bool /*lastObj*/) {
    if (stuff == EnumStuff::Lives)
        Events::Lives.ChangeVisibleAmount.Raise(count);
    else if (stuff == EnumStuff::CoinsAtLobby)
        Events::Coins.ChangeVisibleAmount.Raise(count);
}

}  // namespace GAME
