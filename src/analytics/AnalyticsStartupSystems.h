#pragma once
// The start-up components of the analytics clients; they live in the start-up scene and survive
// scene loads.
//
// SecondaryAnalyticsInitSystem (at creation): asks the secondary client to check its dependencies.
//   The answer may come on another thread; it only stores the status in an atomic shared with the
//   callback, and the next frame on the main thread acts on it: Available gets the client's default
//   instance and sets TempData.secondaryAnalyticsReady; anything else logs one error line with the
//   status and leaves the client off for the run (no retry). A destroyed system leaves the callback
//   harmless: it owns only its share of the atomic.
// AttributionInitSystem (first frame): the developer key from `settings`, then the client's init
//   with the key and the name of this object (which would take its callbacks).
// SocialClientInitSystem (first frame): the client's init with its two callbacks, and one log line
//   with the client's application identifier; the callbacks only log.

#include <atomic>
#include <memory>

#include "platform/object/Component.h"

namespace GAME {

struct AttributionSettings;

class SecondaryAnalyticsInitSystem : public platform::Component {
public:
    void Awake() override;
    void Update() override;

private:
    static constexpr int kPending = -1;
    std::shared_ptr<std::atomic<int>> _status = std::make_shared<std::atomic<int>>(kPending);
    bool _handled = false;
};

class AttributionInitSystem : public platform::Component {
public:
    AttributionSettings* settings = nullptr;
    void Start() override;
};

class SocialClientInitSystem : public platform::Component {
public:
    void Start() override;
};

}  // namespace GAME
