/*
 * Gives the client its key before initialising it, then raises Ads.Init from Start, even when
 * there is no client.
 */
#include "ads/AdsInitSystem.h"

#include "ads/AdsSettings.h"
#include "core/Events.h"
#include "core/GameServices.h"
#include "core/Settings.h"
#include "platform/ads/AdsClient.h"

namespace GAME {

void AdsInitSystem::Awake() {
    platform::AdsClient* client = GameServices::ads;
    if (!client) return;
    client->SetSdkKey(Settings::Ads->sdkKey);
    client->Initialize();
}

void AdsInitSystem::Start() {
    Events::Ads.Init.Raise();
}

}  // namespace GAME
