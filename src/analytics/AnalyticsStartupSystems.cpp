/*
 * Starts three independent clients, each skipped when GameServices has none. The secondary client
 * takes two steps: Awake sends the question and Update polls for the answer until _handled is set.
 * The other two are started once, in Start.
 */
#include "analytics/AnalyticsStartupSystems.h"

#include "analytics/AttributionSettings.h"
#include "core/Datas.h"
#include "core/GameServices.h"
#include "platform/object/GameObject.h"
#include "platform/services/Analytics.h"
#include "platform/services/Log.h"

namespace GAME {

void SecondaryAnalyticsInitSystem::Awake() {
    if (!GameServices::secondaryAnalytics) {
        _handled = true;
        return;
    }
    // The lambda copies the shared pointer and not `this`, so an answer that comes after this
    // component is gone still has a valid place to write.
    GameServices::secondaryAnalytics->CheckDependencies(
        [status = _status](platform::DependencyStatus s) { status->store(static_cast<int>(s)); });
}

void SecondaryAnalyticsInitSystem::Update() {
    if (_handled) return;
    const int status = _status->load();
    // kPending means no answer yet, so the question stays open and is looked at again next frame.
    if (status == kPending) return;
    _handled = true;
    const auto s = static_cast<platform::DependencyStatus>(status);
    // The ready flag is raised only after the default instance was requested, since
    // AnalyticsReports::Secondary begins sending on it.
    if (s == platform::DependencyStatus::Available && GameServices::secondaryAnalytics) {
        GameServices::secondaryAnalytics->GetDefaultInstance();
        Datas::Temp().secondaryAnalyticsReady = true;
    } else {
        platform::Log::Error("secondary analytics: could not resolve all dependencies: {}",
                             platform::DependencyStatusName(s));
    }
}

void AttributionInitSystem::Start() {
    if (!GameServices::attribution || !settings) return;
    GameServices::attribution->SetDevKey(settings->devKey);
    GameServices::attribution->Init(settings->devKey, GetObject().name);
}

void SocialClientInitSystem::Start() {
    platform::SocialClient* client = GameServices::social;
    if (!client) return;
    client->Init(
        [](bool loggedIn, bool initialised) {
            platform::Log::Info("social client: initialised {}, logged in {}", initialised, loggedIn);
        },
        [](bool shown) { platform::Log::Info("social client: game shown {}", shown); });
    platform::Log::Debug("social client: local, initialisation requested for {}", client->AppId());
}

}  // namespace GAME
