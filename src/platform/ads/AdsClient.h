#pragma once
// AdsClient: the advertising client for rewarded videos, as the game needs it: five operations and
// seven callbacks. Any network or mediation may stand behind it; SimulatedAdNetwork (ours) serves the
// desktop, web and headless targets, and tests script their own.
//
// Index
//   AdCallback       one callback as a client posts it (kind, unit, error code, reward)
//   AdsClient        the operations, the callbacks as events, Post and Update
//
// Contracts
//   - Operations are called on the main thread and return at once; their outcomes arrive later as
//     callbacks. Each callback carries the ad unit id first.
//   - A client may produce callbacks on any thread: it Posts them, and Update (called once per frame on
//     the main thread) raises them there, in the order they were posted. What is posted while Update
//     delivers (by a handler, or by another thread) waits for the next Update. So game handlers never run
//     off the main thread and never inside an operation call.
//   - Hidden comes after Displayed and after any ReceivedReward of the same video; a client that breaks
//     this (or never calls back) must be survived by the game, not trusted.
//   - The sdk key is a secret of the build: clients never log it.
//   - Update's seconds are real (unscaled) seconds: an ad plays while game time stands still.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Event.h"

namespace platform {

struct AdCallback {
    enum class Kind { Loaded, LoadFailed, Displayed, DisplayFailed, Clicked, ReceivedReward, Hidden };
    Kind kind = Kind::Loaded;
    std::string unitId;
    int errorCode = 0;        // LoadFailed, DisplayFailed
    std::string rewardLabel;  // ReceivedReward
    int rewardAmount = 0;     // ReceivedReward
};

class AdsClient {
public:
    AdsClient() = default;
    AdsClient(const AdsClient&) = delete;
    AdsClient& operator=(const AdsClient&) = delete;
    virtual ~AdsClient() = default;

    // --- operations (main thread)
    virtual void SetSdkKey(std::string_view key) = 0;
    virtual void Initialize() = 0;                             // the game does not wait for it
    virtual void LoadRewardedAd(std::string_view unitId) = 0;  // outcome: Loaded or LoadFailed
    virtual bool IsRewardedAdReady(std::string_view unitId) = 0;
    virtual void ShowRewardedAd(
        std::string_view unitId) = 0;  // outcome: Displayed ... Hidden, or DisplayFailed

    // Once per frame on the main thread: advances the client by `realSeconds` and raises the callbacks
    // posted so far (see the contracts).
    virtual void Update(float realSeconds);

    // --- callbacks, raised only by Update (arguments valid during the call)
    Event<std::string_view> RewardedLoaded;                                 // unitId
    Event<std::string_view, int> RewardedLoadFailed;                        // unitId, errorCode
    Event<std::string_view> RewardedDisplayed;                              // unitId
    Event<std::string_view, int> RewardedDisplayFailed;                     // unitId, errorCode
    Event<std::string_view> RewardedClicked;                                // unitId
    Event<std::string_view, std::string_view, int> RewardedReceivedReward;  // unitId, label, amount
    Event<std::string_view> RewardedHidden;                                 // unitId

    // Any thread: queues one callback for the next Update.
    void Post(AdCallback callback);
    // Callbacks posted and not delivered yet (any thread).
    std::size_t PendingCount() const;

protected:
    // Raises what was posted before this call (Update's second half).
    void DeliverPosted();

private:
    void Raise(const AdCallback& c);

    mutable std::mutex _mutex;
    std::vector<AdCallback> _posted;      // guarded by _mutex
    std::vector<AdCallback> _delivering;  // main thread only; capacity kept between frames
    bool _inDelivery = false;             // an Update from inside a handler delivers nothing more
};

}  // namespace platform
