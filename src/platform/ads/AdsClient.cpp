/*
 * Carries ad callbacks from whichever thread posts them to the thread that calls Update. Post
 * appends to a queue under the mutex; DeliverPosted swaps the whole queue out and Raise turns each
 * entry into the event of its kind. No lock is held while handlers run.
 */
#include "platform/ads/AdsClient.h"

#include <utility>

namespace platform {

void AdsClient::Update(float /*realSeconds*/) {
    DeliverPosted();
}

void AdsClient::Post(AdCallback callback) {
    std::lock_guard lock(_mutex);
    _posted.push_back(std::move(callback));
}

std::size_t AdsClient::PendingCount() const {
    std::lock_guard lock(_mutex);
    return _posted.size();
}

void AdsClient::DeliverPosted() {
    // A nested call would swap and clear the vector that the loop below is still walking.
    if (_inDelivery) return;
    {
        std::lock_guard lock(_mutex);
        if (_posted.empty()) return;
        // _delivering is empty here, so _posted gets an empty vector back, and the lock ends with
        // this block: a handler that posts can take the mutex.
        _delivering.swap(_posted);
    }
    // Handlers may post (or another thread may): that goes to _posted, for the next frame.
    _inDelivery = true;
    for (const AdCallback& c : _delivering) Raise(c);
    _delivering.clear();
    _inDelivery = false;
}

void AdsClient::Raise(const AdCallback& c) {
    switch (c.kind) {
        case AdCallback::Kind::Loaded:
            RewardedLoaded.Raise(c.unitId);
            break;
        case AdCallback::Kind::LoadFailed:
            RewardedLoadFailed.Raise(c.unitId, c.errorCode);
            break;
        case AdCallback::Kind::Displayed:
            RewardedDisplayed.Raise(c.unitId);
            break;
        case AdCallback::Kind::DisplayFailed:
            RewardedDisplayFailed.Raise(c.unitId, c.errorCode);
            break;
        case AdCallback::Kind::Clicked:
            RewardedClicked.Raise(c.unitId);
            break;
        case AdCallback::Kind::ReceivedReward:
            RewardedReceivedReward.Raise(c.unitId, c.rewardLabel, c.rewardAmount);
            break;
        case AdCallback::Kind::Hidden:
            RewardedHidden.Raise(c.unitId);
            break;
    }
}

}  // namespace platform
