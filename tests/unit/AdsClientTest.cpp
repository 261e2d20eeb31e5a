// The advertising client's main-thread delivery (callbacks posted on any thread are raised by Update,
// in order, never inside the Post) and our simulated network: loads after a delay at a fill rate, the
// video's countdown, reward, early close, click and abandon, and the developer switches (fill off,
// fail-display, close-early, never-hide, slow) with the console command that sets them.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/ads/AdsClient.h"
#include "platform/ads/SimulatedAdNetwork.h"

namespace {

using platform::AdCallback;
using platform::SimulatedAdConfig;
using platform::SimulatedAdNetwork;

// One step of the simulated clock. Every wait in these tests is a whole number of these steps, so
// a limit is approached from both sides with a margin of several frames and never tested at its
// exact frame.
constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kUnit = "unit-1";

// Writes every callback a client raises as one short line: "loaded unit-1", "load failed 204", ...
struct CallbackLog {
    std::vector<std::string> lines;
    platform::Subscriptions subs;
    // The subscriptions hold this object's address, so a log must stay where it was built. Declare
    // it after its client, as the tests do, so that it is destroyed first.
    explicit CallbackLog(platform::AdsClient& c) {
        subs.On<&CallbackLog::Loaded>(c.RewardedLoaded, this);
        subs.On<&CallbackLog::LoadFailed>(c.RewardedLoadFailed, this);
        subs.On<&CallbackLog::Displayed>(c.RewardedDisplayed, this);
        subs.On<&CallbackLog::DisplayFailed>(c.RewardedDisplayFailed, this);
        subs.On<&CallbackLog::Clicked>(c.RewardedClicked, this);
        subs.On<&CallbackLog::Reward>(c.RewardedReceivedReward, this);
        subs.On<&CallbackLog::Hidden>(c.RewardedHidden, this);
    }
    void Loaded(std::string_view u) { lines.push_back("loaded " + std::string(u)); }
    void LoadFailed(std::string_view, int code) { lines.push_back("load failed " + std::to_string(code)); }
    void Displayed(std::string_view) { lines.push_back("displayed"); }
    void DisplayFailed(std::string_view, int code) {
        lines.push_back("display failed " + std::to_string(code));
    }
    void Clicked(std::string_view) { lines.push_back("clicked"); }
    void Reward(std::string_view, std::string_view label, int amount) {
        lines.push_back("reward " + std::string(label) + " " + std::to_string(amount));
    }
    void Hidden(std::string_view) { lines.push_back("hidden"); }
    // Hands over the lines and leaves the log empty, so each expectation sees only what was raised
    // since the last Take.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

using Lines = std::vector<std::string>;

// A client with nothing behind it but the queue.
class QueueOnlyClient final : public platform::AdsClient {
public:
    // The network calls are stubs, which leaves Post, PendingCount and Update running the base
    // class's own code.
    void SetSdkKey(std::string_view) override {}
    void Initialize() override {}
    void LoadRewardedAd(std::string_view) override {}
    bool IsRewardedAdReady(std::string_view) override { return false; }
    void ShowRewardedAd(std::string_view) override {}
};

AdCallback Make(AdCallback::Kind kind, int code = 0) {
    AdCallback c;
    c.kind = kind;
    c.unitId = kUnit;
    c.errorCode = code;
    return c;
}

TEST(AdsClientQueue, CallbacksFromAnotherThreadAreRaisedByTheNextUpdateInTheirOrder) {
    QueueOnlyClient client;
    CallbackLog log(client);
    std::thread network([&] {
        client.Post(Make(AdCallback::Kind::Loaded));
        client.Post(Make(AdCallback::Kind::LoadFailed, 7));
    });
    // Joining first means both posts have finished before the log and the count are read, so the
    // checks below cannot race with the thread.
    network.join();
    EXPECT_TRUE(log.lines.empty()) << "nothing is raised on the posting thread";
    EXPECT_EQ(client.PendingCount(), 2u);
    client.Update(kFrame);
    EXPECT_EQ(log.Take(), (Lines{"loaded unit-1", "load failed 7"}));
    client.Update(kFrame);
    EXPECT_TRUE(log.lines.empty()) << "each callback is delivered once";
}

// A handler that posts (as a network answering at once would) is answered on the next frame, not
// inside the delivery that is running.
struct Reposter {
    platform::AdsClient* client = nullptr;
    int loads = 0;
    void Loaded(std::string_view) {
        // Only the first load posts, so the handler adds exactly one callback however often it is
        // raised.
        if (++loads == 1) client->Post(Make(AdCallback::Kind::Hidden));
        client->Update(kFrame);  // a nested pump delivers nothing
    }
};

TEST(AdsClientQueue, WhatIsPostedDuringADeliveryWaitsForTheNextUpdate) {
    QueueOnlyClient client;
    CallbackLog log(client);
    Reposter reposter{&client};
    platform::Subscriptions subs;
    subs.On<&Reposter::Loaded>(client.RewardedLoaded, &reposter);
    client.Post(Make(AdCallback::Kind::Loaded));
    client.Post(Make(AdCallback::Kind::Displayed));
    // The queue holds Loaded and Displayed, and the handler adds Hidden while Loaded is being
    // raised. Had this Update or the nested one delivered Hidden too, the first Take would show
    // three lines instead of two.
    client.Update(kFrame);
    EXPECT_EQ(log.Take(), (Lines{"loaded unit-1", "displayed"}));
    client.Update(kFrame);
    EXPECT_EQ(log.Take(), (Lines{"hidden"}));
}

// --- the simulated network

struct Network {
    // Declared before the log because the log's initialiser subscribes to it. Members are
    // destroyed in reverse, so the log also goes first.
    SimulatedAdNetwork net;
    CallbackLog log{net};
    explicit Network(SimulatedAdConfig config = {1.0f, 1.0f, 5.0f, 7}) : net(config) {
        net.SetSdkKey("secret-key-123");
        net.Initialize();
    }
    void Seconds(float s) {
        // The cast truncates, so half a frame is added to round to the nearest count: 1.1 s is 66
        // frames, and a quotient a hair below 66 would otherwise lose one.
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) net.Update(kFrame);
    }
    // Loads and waits until the load's outcome has been delivered.
    void Load() {
        net.LoadRewardedAd(kUnit);
        // Just over the default one-second delay, so a longer load time needs its own wait. The
        // outcome stays in the log, and callers that don't want it call Take.
        Seconds(1.1f);
    }
};

TEST(SimulatedAdNetwork, LoadsAfterItsDelayAndAVideoIsShownOnce) {
    Network n;
    n.net.LoadRewardedAd(kUnit);
    // 54 frames, short of the 60 the delay needs; the 0.2 s further down brings the total to 66.
    n.Seconds(0.9f);
    EXPECT_FALSE(n.net.IsRewardedAdReady(kUnit));
    EXPECT_TRUE(n.log.lines.empty());
    n.Seconds(0.2f);
    EXPECT_EQ(n.log.Take(), (Lines{"loaded unit-1"}));
    EXPECT_TRUE(n.net.IsRewardedAdReady(kUnit));
    EXPECT_FALSE(n.net.IsRewardedAdReady("another-unit"));
    n.net.LoadRewardedAd(kUnit);  // already loaded: nothing more
    n.Seconds(1.5f);
    EXPECT_TRUE(n.log.lines.empty());

    n.net.ShowRewardedAd(kUnit);
    // The showing state changes inside the call, while the displayed callback has to wait for an
    // Update.
    EXPECT_TRUE(n.net.IsShowing());
    EXPECT_FALSE(n.net.IsRewardedAdReady(kUnit)) << "the video on screen used the load up";
    n.Seconds(0.1f);
    EXPECT_EQ(n.log.Take(), (Lines{"displayed"}));
    n.net.Close();
    n.Seconds(0.1f);
    EXPECT_EQ(n.log.Take(), (Lines{"hidden"}));
    n.net.ShowRewardedAd(kUnit);
    n.Seconds(0.1f);
    EXPECT_EQ(n.log.Take(), (Lines{"display failed 3"})) << "a second show needs a new load";
}

TEST(SimulatedAdNetwork, TheVideoPaysAfterItsCountdownAndAnEarlyCloseDoesNot) {
    for (bool waitForTheEnd : {true, false}) {
        SCOPED_TRACE(waitForTheEnd ? "watched to the end" : "closed early");
        Network n;
        n.Load();
        n.log.Take();
        n.net.ShowRewardedAd(kUnit);
        n.Seconds(2.0f);
        // Two of the five seconds have been played. The tolerance is three frames' worth of time.
        EXPECT_NEAR(n.net.SecondsLeft(), 3.0f, 0.05f);
        EXPECT_FALSE(n.net.CanClose());
        n.net.Click();
        // Brings the total to 5.1 s, just past the end of the countdown.
        if (waitForTheEnd) n.Seconds(3.1f);
        EXPECT_EQ(n.net.CanClose(), waitForTheEnd);
        // Close works even while CanClose is false; what the early viewer loses is the reward, not
        // the hidden callback.
        n.net.Close();
        EXPECT_FALSE(n.net.IsShowing());
        n.Seconds(0.1f);
        // The order matters: the reward comes before hidden. In "reward reward 1" the first word
        // is the log's prefix, the second the label and the last the amount.
        EXPECT_EQ(n.log.Take(), waitForTheEnd ? (Lines{"displayed", "clicked", "reward reward 1", "hidden"})
                                              : (Lines{"displayed", "clicked", "hidden"}));
    }
}

TEST(SimulatedAdNetwork, LoadsFailWithoutInitialisationUnitOrFill) {
    {
        SimulatedAdNetwork net;
        CallbackLog log(net);
        net.LoadRewardedAd(kUnit);  // before Initialize
        // A single Update is enough, since a refused load does not wait out the load delay.
        net.Update(kFrame);
        EXPECT_EQ(log.Take(), (Lines{"load failed 1"}));
        net.Initialize();
        net.LoadRewardedAd("");
        net.Update(kFrame);
        EXPECT_EQ(log.Take(), (Lines{"load failed 2"}));
    }
    // The fill rate is a share of the loads, drawn from the network's own generator.
    for (const auto& [rate, fewest, most] :
         {std::tuple{0.0f, 0, 0}, std::tuple{0.5f, 30, 70}, std::tuple{1.0f, 100, 100}}) {
        SCOPED_TRACE(rate);
        // With no delay the outcome arrives in the very next Update, so each pass of the loop
        // needs only one frame for its load.
        Network n({0.0f, rate, 5.0f, 11});
        int filled = 0;
        for (int i = 0; i < 100; ++i) {
            n.net.LoadRewardedAd(kUnit);
            n.net.Update(kFrame);
            const Lines got = n.log.Take();
            // Must be an ASSERT, because got[0] is read next and would be out of range on an empty
            // list.
            ASSERT_EQ(got.size(), 1u);
            if (got[0] == "loaded unit-1") {
                ++filled;
                n.net.ShowRewardedAd(kUnit);  // use the video up so the next load loads again
                n.net.Abandon();
                // Delivers the displayed callback left by the show, and the Take after it throws
                // that away. Otherwise it would turn up in the next pass and break the count of
                // one.
                n.net.Update(kFrame);
                n.log.Take();
            } else {
                EXPECT_EQ(got[0], "load failed 204");
            }
        }
        // At rates 0 and 1 the bounds are exact. At 0.5, a hundred fair draws have a standard
        // deviation of 5, so 30 to 70 allows four of them either side of 50.
        EXPECT_GE(filled, fewest);
        EXPECT_LE(filled, most);
    }
}

// Each developer switch, as the console sets it, and what the network then does.
TEST(SimulatedAdNetwork, TheConsoleSwitchesMakeEachFailureHappen) {
    {
        // Each block builds its own network, so no switch carries over into the next.
        Network n;
        EXPECT_EQ(n.net.Command("fill off"), "ads: fill off (every load fails: no fill)");
        n.Load();
        EXPECT_EQ(n.log.Take(), (Lines{"load failed 204"}));
        n.net.Command("fill on");
        n.Load();
        EXPECT_EQ(n.log.Take(), (Lines{"loaded unit-1"}));
    }
    {
        Network n;
        n.Load();
        n.log.Take();
        // Given without a value, this switch turns on.
        EXPECT_EQ(n.net.Command("fail-display"), "ads: fail-display on");
        n.net.ShowRewardedAd(kUnit);
        n.Seconds(0.1f);
        EXPECT_FALSE(n.net.IsShowing());
        EXPECT_EQ(n.log.Take(), (Lines{"display failed 4"}));
        // A failed display uses up the load as a shown video does. Its code is 4, unlike the 3 for
        // showing with nothing loaded.
        EXPECT_FALSE(n.net.IsRewardedAdReady(kUnit));
    }
    {
        Network n;
        n.Load();
        n.log.Take();
        n.net.Command("close-early on");
        n.net.ShowRewardedAd(kUnit);
        // Half of the five-second video is 2.5 s, so the checks fall at 2.4 s and 2.6 s. The
        // countdown never ends, hence no reward.
        n.Seconds(2.4f);
        EXPECT_TRUE(n.net.IsShowing());
        n.Seconds(0.2f);
        EXPECT_FALSE(n.net.IsShowing()) << "the viewer closes halfway";
        EXPECT_EQ(n.log.Take(), (Lines{"displayed", "hidden"}));
    }
    {
        Network n;
        n.Load();
        n.log.Take();
        // Despite its name the switch silences displayed, clicked and reward as well as hidden.
        n.net.Command("never-hide");
        n.net.ShowRewardedAd(kUnit);
        n.net.Click();
        n.Seconds(6.0f);
        EXPECT_TRUE(n.net.CanClose()) << "the card still plays";
        n.net.Close();
        n.Seconds(0.5f);
        EXPECT_FALSE(n.net.IsShowing());
        EXPECT_TRUE(n.log.lines.empty()) << "but nothing is ever called back";
        n.net.Command("never-hide off");
        n.Load();
        n.net.ShowRewardedAd(kUnit);
        n.Seconds(0.1f);
        // Exactly these two lines also shows that the callbacks withheld earlier are not delivered
        // late once the switch is off.
        EXPECT_EQ(n.log.Take(), (Lines{"loaded unit-1", "displayed"}));
    }
    {
        Network n;
        EXPECT_EQ(n.net.Command("slow 4"), "ads: loads take 4.0 s");
        n.net.LoadRewardedAd(kUnit);
        // Checked at 3.9 s and then at 4.1 s, either side of the new four-second load time.
        n.Seconds(3.9f);
        EXPECT_TRUE(n.log.lines.empty());
        n.Seconds(0.2f);
        EXPECT_EQ(n.log.Take(), (Lines{"loaded unit-1"}));
    }
}

TEST(SimulatedAdNetwork, BadSwitchValuesAreRefusedInOneLineAndStatusKeepsTheKeySecret) {
    Network n;
    // The values cover a missing one, an unknown word, a negative, a number with trailing text and
    // a not-a-number; the last entry is no known switch at all. Unlike fail-display, fill needs a
    // value.
    const char* refused[] = {"fill",     "fill maybe",           "slow", "slow -1", "slow 4s",
                             "slow nan", "never-hide sometimes", "loud"};
    for (const char* args : refused) {
        const std::string reply = n.net.Command(args);
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix.
        EXPECT_EQ(reply.rfind("ads", 0), 0u) << args << ": " << reply;
        EXPECT_EQ(reply.find('\n'), std::string::npos) << reply;
        EXPECT_TRUE(reply.find("expected") != std::string::npos || reply.find("unknown") != std::string::npos)
            << reply;
    }
    EXPECT_TRUE(n.net.Fill()) << "a refused value changes nothing";
    // Load waits 1.1 s, so if "slow 4s" had been taken as 4 the log would still be empty here.
    n.Load();
    EXPECT_EQ(n.log.Take(), (Lines{"loaded unit-1"})) << "nor the load time";
    const std::string status = n.net.Command("status");
    // An empty command answers the same as status.
    EXPECT_EQ(status, n.net.Command(""));
    EXPECT_NE(status.find("fill on"), std::string::npos) << status;
    // The video loaded above has not been shown, so it still counts as ready.
    EXPECT_NE(status.find("video ready"), std::string::npos) << status;
    EXPECT_NE(status.find("sdk key set"), std::string::npos) << status;
    EXPECT_EQ(status.find("secret-key-123"), std::string::npos) << status;
}

TEST(SimulatedAdNetwork, AnAbandonedVideoLeavesWithoutACallback) {
    Network n;
    n.Load();
    n.net.ShowRewardedAd(kUnit);
    n.net.Abandon();
    // Longer than the five-second video, so a countdown still running after Abandon would have
    // paid its reward by now. The displayed line is there because the show came first, and Abandon
    // does not take it back.
    n.Seconds(6.0f);
    EXPECT_FALSE(n.net.IsShowing());
    EXPECT_EQ(n.log.Take(), (Lines{"loaded unit-1", "displayed"})) << "no reward and no hidden after it";
}

}  // namespace
