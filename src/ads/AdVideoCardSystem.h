#pragma once
// AdVideoCardSystem: draws the video of our simulated ad network (GameServices::simulatedAds) on the
// full-screen card (Refs::AdVideoCard) and hands the player's touches to it; owns the developer
// console's "ads" command, which switches the network's behaviour (fill, failures, load time).
//
// Every frame (Update, real time): the card is shown while the network has a video on screen and
// hidden when it has none; the countdown reads "Reward in {0}" (whole seconds, rounded up) and then
// "Reward earned!"; the skip button shows during the countdown and the close button after it; the
// picture spins and bobs.
// Handles
//   clickBtn click   the network's Click (a tap on the advert)
//   skipBtn click    the network's Close before the reward: an early close, no reward
//   closeBtn click   the network's Close after the reward
//   Ads.Watched      a video still on screen when the game has stopped waiting for it (it timed out)
//                    is abandoned: the card closes
// Raises nothing.
//
// Contracts
//   - Without a simulated network (a real client, or none) the card never shows and the buttons do
//     nothing; the command is registered only with a network and a console, once per creation, and
//     removed when the system is destroyed.
//   - The card and its animation run on unscaled time: the offers stop game time while it plays.

#include <string>

#include "platform/console/DevConsole.h"
#include "platform/object/Component.h"

namespace GAME {

class AdVideoCardSystem : public platform::System {
public:
    static constexpr const char* kRewardIn = "Reward in {0}";
    static constexpr const char* kRewardEarned = "Reward earned!";

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Click();
    void Skip();
    void CloseVideo();

protected:
    void Subscribe(platform::Subscriptions& s) override;

private:
    void Watched(bool watched);

    platform::DevConsole::Registration _command;
};

}  // namespace GAME
