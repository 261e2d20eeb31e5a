// Rewarded videos between the hub and a scripted advertising client: the editor's instant answer, the
// unit of each platform, every client callback turned into its hub event, and the faults a real client
// brings (a failed display, a second show, a client that never calls back, late callbacks, failed
// loads retried while game time stands still), plus AdsInitSystem's start and the secrecy of the key.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ads/AdsInitSystem.h"
#include "ads/AdsSettings.h"
#include "ads/RewardedAdsSystem.h"
#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameServices.h"
#include "core/Settings.h"
#include "platform/ads/AdsClient.h"
#include "platform/engine/Engine.h"
#include "platform/services/Log.h"
#include "platform/services/PlatformInfo.h"
#include "platform/time/Time.h"

namespace {

using GAME::AdReadyEventData;
using GAME::Datas;
using GAME::EnumAdPlacementType;
using GAME::EnumAdType;
using GAME::Events;
using platform::AdCallback;
using platform::RuntimePlatform;
using Kind = AdCallback::Kind;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kTimeout = 12.0f;

// Records what the game asks of it and answers only when the test says so, through the queue, as a
// real client does from its own thread.
class ScriptedClient final : public platform::AdsClient {
public:
    // One list holds the calls of all kinds, so a test can check their order as well as their
    // number.
    std::vector<std::string> calls;  // "key <key>", "initialise", "load <unit>", "show <unit>"
    std::string readyUnit;           // the unit that reports ready ("" none)

    void SetSdkKey(std::string_view key) override { calls.push_back("key " + std::string(key)); }
    void Initialize() override { calls.push_back("initialise"); }
    void LoadRewardedAd(std::string_view unit) override { calls.push_back("load " + std::string(unit)); }
    // The empty check keeps a question about an empty unit from matching the empty readyUnit that
    // stands for no video.
    bool IsRewardedAdReady(std::string_view unit) override { return !readyUnit.empty() && unit == readyUnit; }
    void ShowRewardedAd(std::string_view unit) override {
        calls.push_back("show " + std::string(unit));
        // A loaded video serves one show, so a test that wants another has to set readyUnit again.
        readyUnit.clear();
    }
    // Posts the callback instead of running it, so its hub event appears with the next Frame.
    // Several answers before one frame are handled in the order they were posted, which matters
    // for a reward followed by a close.
    void Answer(Kind kind, int code = 0) {
        AdCallback c;
        c.kind = kind;
        c.unitId = "whatever";  // the game ignores the unit of a callback
        c.errorCode = code;
        if (kind == Kind::ReceivedReward) c.rewardAmount = 1;
        Post(std::move(c));
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        // rfind with position 0 can match at the very start alone, so the prefix "load" counts
        // each load whatever its unit.
        for (const std::string& c : calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

// Displayed and Watched keep their values in order instead of a count, so a duplicate event and a
// wrong answer both show up in a comparison.
struct HubLog {
    int loaded = 0;
    std::vector<bool> displayed, watched;
    platform::Subscriptions subs;
    HubLog() {
        subs.On<&HubLog::Loaded>(Events::Ads.Loaded, this);
        subs.On<&HubLog::Displayed>(Events::Ads.Displayed, this);
        subs.On<&HubLog::Watched>(Events::Ads.Watched, this);
    }
    void Loaded(EnumAdType type) { loaded += type == EnumAdType::Rewarded ? 1 : 0; }
    void Displayed(bool d) { displayed.push_back(d); }
    void Watched(bool w) { watched.push_back(w); }
};
using Bools = std::vector<bool>;

class RewardedAdsTest : public ::testing::Test {
protected:
    // What the systems look up through statics is set before any system exists; Start chooses the
    // platform later and then adds them.
    void SetUp() override {
        ads.sdkKey = "k3y-do-not-print";
        ads.rewardedIdAndroid = "unit-android";
        ads.rewardedIdIOS = "unit-ios";
        ads.rewardedIdOther = "unit-desktop";
        ads.offerTimeoutSeconds = kTimeout;
        ads.videoSeconds = 5.0f;
        GAME::Settings::Ads = &ads;
        GAME::Settings::Dev = &dev;
        GAME::GameServices::ads = &client;
        platform::PlatformInfo::Set(RuntimePlatform::Other);
        engine.CreateObject("Datas").AddComponent<GAME::Datas>();
    }
    // Time scale, platform, settings and services are process-wide, so a value left behind, such
    // as the time scale of 0 in two of the tests, would reach the next test.
    void TearDown() override {
        platform::Time::SetTimeScale(1.0f);
        platform::PlatformInfo::Set(RuntimePlatform::Other);
        GAME::Settings::Reset();
        GAME::GameServices::Reset();
    }
    // The two ad systems as the game scene has them; their first frame raises Ads.Init.
    void Start(RuntimePlatform platform = RuntimePlatform::Other) {
        platform::PlatformInfo::Set(platform);
        auto& systems = engine.CreateObject("Systems");
        systems.AddComponent<GAME::AdsInitSystem>();
        rewarded = &systems.AddComponent<GAME::RewardedAdsSystem>();
        Frame();
    }
    void Frame() { engine.Tick(kFrame); }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) Frame();
    }
    // The question is an event: the handler writes its answer into data. A type that no handler
    // takes leaves IsReady at its initial value, which the tests expect to read as false.
    static bool Ready(EnumAdType type = EnumAdType::Rewarded) {
        AdReadyEventData data;
        Events::Ads.CheckIfReady.Raise(type, data);
        return data.IsReady;
    }
    static void Show(EnumAdPlacementType placement = EnumAdPlacementType::Time,
                     EnumAdType type = EnumAdType::Rewarded) {
        Events::Ads.Show.Raise(type, placement);
    }
    // An accepted show of the desktop unit, displayed on screen.
    void ShowDisplayed(EnumAdPlacementType placement = EnumAdPlacementType::Time) {
        // Readiness comes first, then the show, then the answer; the closing frame takes that
        // answer from the queue and raises Displayed(true).
        client.readyUnit = "unit-desktop";
        Show(placement);
        client.Answer(Kind::Displayed);
        Frame();
    }

    // The order matters: members are destroyed from the last one up, so the engine and its systems
    // go before the log, the client and the settings they refer to.
    GAME::AdsSettings ads;
    GAME::DevSettings dev;
    ScriptedClient client;
    HubLog hub;
    platform::Engine engine;
    GAME::RewardedAdsSystem* rewarded = nullptr;
};

TEST_F(RewardedAdsTest, TheEditorAnswersFromDevSettingsAndAShowIsWatchedAtOnce) {
    // The same started systems serve both rounds, so the second one proves that DevSettings is
    // read at each question and not kept from the start.
    for (bool devReady : {true, false}) {
        SCOPED_TRACE(devReady ? "rewardedAdReady true" : "rewardedAdReady false");
        dev.rewardedAdReady = devReady;
        client.readyUnit = "unit-desktop";  // the client's answer does not count in the editor
        if (!rewarded) Start(RuntimePlatform::Editor);
        hub.watched.clear();
        // Clears the Hints placement left by the first round, so a refused show has to leave None.
        Datas::Temp().ads = {};
        EXPECT_EQ(Ready(), devReady);
        // No frame runs between the show and the checks: the editor's answer has to come within
        // the event itself.
        Show(EnumAdPlacementType::Hints);
        EXPECT_EQ(hub.watched, devReady ? Bools{true} : Bools{});
        EXPECT_TRUE(hub.displayed.empty()) << "no video, so no Displayed";
        EXPECT_EQ(Datas::Temp().ads.lastPlacement,
                  devReady ? EnumAdPlacementType::Hints : EnumAdPlacementType::None);
        EXPECT_EQ(client.Count("load"), 0) << "the editor loads nothing";
        EXPECT_EQ(client.Count("show"), 0);
    }
}

TEST_F(RewardedAdsTest, EachPlatformLoadsAndShowsItsOwnUnitAndOutsideTheEditorTheClientAnswers) {
    const struct {
        RuntimePlatform platform;
        const char* unit;
    } rows[] = {{RuntimePlatform::Android, "unit-android"},
                {RuntimePlatform::IPhone, "unit-ios"},
                {RuntimePlatform::Other, "unit-desktop"}};
    dev.rewardedAdReady = true;  // must not make a platform with a client answer ready
    for (const auto& row : rows) {
        SCOPED_TRACE(row.unit);
        client.calls.clear();
        client.readyUnit.clear();
        GAME::Settings::Ads = &ads;
        // Each row has an engine of its own, so the systems start anew and take their unit from
        // the platform set just before them.
        platform::Engine local;
        local.CreateObject("Datas").AddComponent<GAME::Datas>();
        platform::PlatformInfo::Set(row.platform);
        auto& systems = local.CreateObject("Systems");
        systems.AddComponent<GAME::AdsInitSystem>();
        systems.AddComponent<GAME::RewardedAdsSystem>();
        local.Tick(kFrame);
        // Comparing the whole list fixes the order, key before initialise before the first load,
        // and rules out extra calls.
        EXPECT_EQ(client.calls, (std::vector<std::string>{"key k3y-do-not-print", "initialise",
                                                          std::string("load ") + row.unit}));
        EXPECT_FALSE(Ready()) << "nothing loaded yet, whatever DevSettings says";
        client.readyUnit = row.unit;
        EXPECT_TRUE(Ready());
        EXPECT_FALSE(Ready(EnumAdType::None)) << "another ad type is not this system's";
        // Raised while the row's unit is ready, so the refusal can come from the ad type alone.
        Show(EnumAdPlacementType::Lives, EnumAdType::None);
        EXPECT_EQ(client.Count("show"), 0) << "nor is a show of it";
        Show(EnumAdPlacementType::Lives);
        EXPECT_EQ(client.calls.back(), std::string("show ") + row.unit);
        // Takes this row's systems down before the next row adds its own; two sets on the shared
        // hub would both react to a show.
        local.UnloadAll();
    }
}

TEST_F(RewardedAdsTest, EveryCallbackBecomesItsHubEventAndARewardPaysOnlyItsOwnVideo) {
    Start();
    client.Answer(Kind::Loaded);
    EXPECT_EQ(hub.loaded, 0) << "callbacks wait for the next frame";
    Frame();
    EXPECT_EQ(hub.loaded, 1);

    Datas::Temp().ads.lastAdClicked = true;  // from an earlier video
    ShowDisplayed(EnumAdPlacementType::Lives);
    EXPECT_EQ(hub.displayed, Bools{true});
    EXPECT_FALSE(Datas::Temp().ads.lastAdClicked) << "reset at each show";
    EXPECT_EQ(Datas::Temp().ads.lastAdType, EnumAdType::Rewarded);
    EXPECT_EQ(Datas::Temp().ads.lastPlacement, EnumAdPlacementType::Lives);
    client.Answer(Kind::Clicked);
    client.Answer(Kind::ReceivedReward);
    Frame();
    EXPECT_TRUE(Datas::Temp().ads.lastAdClicked);
    // The reward is held as a flag until the video closes. The close reports it through Watched
    // and clears it, so it cannot pay for the next video.
    EXPECT_TRUE(rewarded->GiveReward());
    EXPECT_TRUE(hub.watched.empty()) << "Watched waits for the video to close";
    const int loads = client.Count("load");
    client.Answer(Kind::Hidden);
    Frame();
    EXPECT_EQ(hub.watched, Bools{true});
    EXPECT_FALSE(rewarded->GiveReward());
    EXPECT_EQ(client.Count("load"), loads + 1) << "the next video loads";
    EXPECT_TRUE(Datas::Temp().ads.lastAdClicked) << "the tap stays known until the next show";

    // Closed before its reward: not watched.
    ShowDisplayed(EnumAdPlacementType::Hints);
    // No reward was posted for this video, so its close reports false although the previous one
    // was paid.
    client.Answer(Kind::Hidden);
    Frame();
    EXPECT_EQ(hub.watched, (Bools{true, false}));
    EXPECT_FALSE(Datas::Temp().ads.lastAdClicked);
}

TEST_F(RewardedAdsTest, AFailedDisplayEndsTheWaitAsNotWatchedAndLoadsAgain) {
    Start();
    client.readyUnit = "unit-desktop";
    Show();
    const int loads = client.Count("load");
    client.Answer(Kind::DisplayFailed, 4);
    Frame();
    // One failure raises two events: Displayed(false) for the display and Watched(false) for
    // whoever waits for the outcome.
    EXPECT_EQ(hub.displayed, Bools{false});
    EXPECT_EQ(hub.watched, Bools{false}) << "the asking offer stops waiting";
    EXPECT_EQ(client.Count("load"), loads + 1);
    EXPECT_FALSE(rewarded->IsShowing());
}

TEST_F(RewardedAdsTest, ASecondShowWhileOneIsOnScreenIsRefused) {
    Start();
    ShowDisplayed();
    // ShowRewardedAd has emptied readyUnit; without setting it again, the refusal could come from
    // a client with nothing ready and not from the video on screen.
    client.readyUnit = "unit-desktop";  // the client would show another
    EXPECT_FALSE(Ready()) << "no video is offered while one plays";
    Show(EnumAdPlacementType::Hints);
    EXPECT_EQ(client.Count("show"), 1);
    EXPECT_EQ(Datas::Temp().ads.lastPlacement, EnumAdPlacementType::Time)
        << "the refused show records nothing";
    // Reward and close arrive in the same frame; the reward is first in the queue, so the close
    // already finds it.
    client.Answer(Kind::ReceivedReward);
    client.Answer(Kind::Hidden);
    Frame();
    EXPECT_EQ(hub.watched, Bools{true}) << "one Watched for the one accepted show";
}

TEST_F(RewardedAdsTest, AClientThatNeverCallsBackTimesOutInRealTimeAndLateCallbacksPayNothing) {
    Start();
    platform::Time::SetTimeScale(0.0f);  // the asking offer stops game time
    client.readyUnit = "unit-desktop";
    Show();
    // 11.8 s and then 12.2 s bracket the 12 s timeout. Game time stands at 0 throughout, so a wait
    // counted in scaled time would not end.
    Seconds(kTimeout - 0.2f);
    EXPECT_TRUE(hub.watched.empty());
    Seconds(0.4f);
    EXPECT_EQ(hub.watched, Bools{false}) << "not watched, and the game goes on";
    EXPECT_FALSE(rewarded->IsShowing());
    // The silent client wakes up late: its reward and close must neither pay nor end the next video.
    client.Answer(Kind::ReceivedReward);
    client.Answer(Kind::Hidden);
    Seconds(0.1f);
    EXPECT_EQ(hub.watched, Bools{false});
    ShowDisplayed();
    // Closes without a reward of its own: a true here could come from nothing but the late one
    // above.
    client.Answer(Kind::Hidden);
    Frame();
    EXPECT_EQ(hub.watched, (Bools{false, false})) << "the late reward did not carry over";

    // Each answer restarts the wait; a reward followed by silence still pays when the wait ends.
    ShowDisplayed();
    Seconds(kTimeout - 1.0f);
    client.Answer(Kind::ReceivedReward);
    // 22 s have passed since the show, more than one timeout; the wait is still open because the
    // reward began it again at 11 s.
    Seconds(kTimeout - 1.0f);
    EXPECT_EQ(hub.watched.size(), 2u);
    // 12.2 s after the reward the wait ends, and the stored reward makes the answer true where
    // plain silence gave false.
    Seconds(1.2f);
    EXPECT_EQ(hub.watched, (Bools{false, false, true}));
}

TEST_F(RewardedAdsTest, FailedLoadsAreRetriedInRealTimeWhileGameTimeStandsStill) {
    // Stopped before Start, so the retry and the regular check both have to run on real time from
    // the beginning.
    platform::Time::SetTimeScale(0.0f);
    Start();
    EXPECT_EQ(client.Count("load"), 1);
    client.Answer(Kind::LoadFailed, 204);
    client.Answer(Kind::LoadFailed, 204);  // two failures, one retry
    // Nothing at 2.8 s and one load at 3.2 s place the retry at about 3 s, and show that the
    // second failure did not queue another.
    Seconds(2.8f);
    EXPECT_EQ(client.Count("load"), 1);
    Seconds(0.4f);
    EXPECT_EQ(client.Count("load"), 2);
    Seconds(1.6f);  // 4.8 s
    EXPECT_EQ(client.Count("load"), 2);
    Seconds(0.4f);  // the keep-loaded check at 5 s: still nothing ready
    EXPECT_EQ(client.Count("load"), 3);
    client.readyUnit = "unit-desktop";
    // Runs to about 10.4 s, past the following check at 10 s, which has to find the ready unit and
    // load nothing.
    Seconds(5.2f);
    EXPECT_EQ(client.Count("load"), 3) << "nothing more while a video is ready";
}

TEST_F(RewardedAdsTest, ACallbackFromAnotherThreadIsDeliveredOnTheNextFrame) {
    Start();
    // The thread does nothing but post, and the join makes sure that both callbacks are queued
    // before the test looks. A count still at 0 then shows that the hub event is not raised on the
    // posting thread.
    std::thread sdk([this] {
        client.Answer(Kind::Loaded);
        client.Answer(Kind::LoadFailed, 3);
    });
    sdk.join();
    EXPECT_EQ(hub.loaded, 0);
    Frame();
    EXPECT_EQ(hub.loaded, 1);
    // The failed load is taken in the same frame as well, so one frame empties the queue.
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST_F(RewardedAdsTest, TheKeyReachesTheClientAndNoLogLine) {
    std::vector<std::string> lines;
    // Installed before Start, so lines written while the key is handed over are caught too. The
    // sink refers to the local vector and has to be replaced before that goes out of scope.
    platform::Log::SetSink([&lines](platform::LogLevel, std::string_view m) { lines.emplace_back(m); });
    Start();
    client.Answer(Kind::LoadFailed, 204);
    client.readyUnit = "unit-desktop";
    Show();
    client.Answer(Kind::DisplayFailed, 4);
    client.readyUnit = "unit-desktop";
    // Delivers the failed display, which ends the first show; until then a second one would be
    // refused.
    Seconds(0.1f);
    Show();
    // This show gets no answer, so it runs past the 12 s and adds the timeout's line to the log.
    Seconds(kTimeout + 0.5f);
    platform::Log::ResetSink();
    EXPECT_EQ(client.calls.front(), "key k3y-do-not-print");
    // Without a minimum, the search below would pass on an empty log.
    EXPECT_GE(lines.size(), 3u) << "the failures and the timeout are told";
    for (const std::string& line : lines) EXPECT_EQ(line.find("k3y-do-not-print"), std::string::npos) << line;
}

}  // namespace
