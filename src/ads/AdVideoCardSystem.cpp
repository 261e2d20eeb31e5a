/*
 * Mirrors the simulated network's playback onto the card by polling: Update reads the network each
 * frame and sets visibility, countdown, buttons and picture from it. The touch handlers change
 * only the network, never the card, so their effect shows at the next Update. No playback state is
 * kept here.
 */
#include "ads/AdVideoCardSystem.h"

#include <cmath>

#include <fmt/format.h>

#include "ads/AdVideoCardRefs.h"
#include "core/Events.h"
#include "core/GameServices.h"
#include "core/Refs.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/object/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ViewPanel.h"

namespace GAME {

namespace {
// A full turn takes 9 seconds (360 / 40).
constexpr float kSpinDegreesPerSecond = 40.0f;
constexpr float kBobPixels = 36.0f;
constexpr float kBobPerSecond = 2.4f;  // radians
}  // namespace

// The command's lambda holds the raw network pointer, so the network must outlive _command.
void AdVideoCardSystem::Awake() {
    platform::SimulatedAdNetwork* network = GameServices::simulatedAds;
    if (GameServices::console && network)
        _command = GameServices::console->Register(
            platform::SimulatedAdNetwork::kCommandName, platform::SimulatedAdNetwork::kCommandDescription,
            [network](std::string_view args) { return network->Command(args); });
}

void AdVideoCardSystem::OnDestroy() {
    _command.Reset();
}

// Refs::AdVideoCard must be set before this runs, or the buttons stay unwired; Update looks the
// card up afresh each frame.
void AdVideoCardSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&AdVideoCardSystem::Watched>(Events::Ads.Watched, this);
    if (AdVideoCardRefs* card = Refs::AdVideoCard) {
        if (card->clickBtn) s.On<&AdVideoCardSystem::Click>(card->clickBtn->onClick, this);
        if (card->skipBtn) s.On<&AdVideoCardSystem::Skip>(card->skipBtn->onClick, this);
        if (card->closeBtn) s.On<&AdVideoCardSystem::CloseVideo>(card->closeBtn->onClick, this);
    }
}

void AdVideoCardSystem::Click() {
    if (platform::SimulatedAdNetwork* network = GameServices::simulatedAds) network->Click();
}

// The buttons swap only in Update, so a tap can still arrive here once the countdown has ended;
// the CanClose test ignores it, leaving that close to CloseVideo.
void AdVideoCardSystem::Skip() {
    platform::SimulatedAdNetwork* network = GameServices::simulatedAds;
    if (network && network->IsShowing() && !network->CanClose()) network->Close();
}

void AdVideoCardSystem::CloseVideo() {
    platform::SimulatedAdNetwork* network = GameServices::simulatedAds;
    if (network && network->CanClose()) network->Close();
}

void AdVideoCardSystem::Watched(bool) {
    // The game stopped waiting while the network still plays: the player must get the screen back.
    platform::SimulatedAdNetwork* network = GameServices::simulatedAds;
    if (network && network->IsShowing()) network->Abandon();
}

void AdVideoCardSystem::Update() {
    AdVideoCardRefs* card = Refs::AdVideoCard;
    if (!card || !card->view) return;
    const platform::SimulatedAdNetwork* network = GameServices::simulatedAds;
    const bool showing = network && network->IsShowing();
    // Comparing with the view's own state calls Show or Hide only on a change, not every frame.
    if (showing != card->view->IsShown()) {
        if (showing)
            card->view->Show();
        else
            card->view->Hide();
    }
    // Past this point network is not null, since showing implies it.
    if (!showing) return;
    const bool over = network->CanClose();
    if (card->countdownText)
        card->countdownText->text =
            over ? std::string(kRewardEarned)
                 : fmt::format(fmt::runtime(kRewardIn), static_cast<int>(std::ceil(network->SecondsLeft())));
    if (card->skipBtn) card->skipBtn->GetObject().SetActive(!over);
    if (card->closeBtn) card->closeBtn->GetObject().SetActive(over);
    if (card->picture) {
        // The pose is computed from the time shown, not added up per frame, so frame rate cannot
        // make it drift: at t = 3 the picture stands at -120 degrees.
        const float t = network->SecondsShown();
        card->picture->GetTransform().SetLocalEulerAngles(
            platform::Vec3(0.0f, 0.0f, -kSpinDegreesPerSecond * t));
        card->picture->SetAnchoredPosition(
            platform::Vec2(0.0f, card->pictureY + kBobPixels * std::sin(kBobPerSecond * t)));
    }
}

}  // namespace GAME
