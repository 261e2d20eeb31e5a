#pragma once
// AdsInitSystem: starts the advertising client, then tells the ad systems to begin.
//   Awake: gives the client (GameServices::ads) the key Settings.Ads.sdkKey, then asks it to initialise
//          (without waiting for it). No client: nothing.
//   First frame (Start): raises Ads.Init (RewardedAdsSystem starts loading).
// The key goes to the client only; it is never logged.

#include "platform/object/Component.h"

namespace GAME {

class AdsInitSystem : public platform::Component {
public:
    void Awake() override;
    void Start() override;
};

}  // namespace GAME
