#pragma once
// SimulatedAdNetwork: our own ad network behind AdsClient, for the desktop, web and headless targets.
// It loads one rewarded video at a time after a short delay, fills a share of the loads (the fill
// rate), and plays a "video" of a few seconds that a card of the game's UI draws from its state: a
// countdown, then the reward and a close button; an early close pays nothing; a tap is a click.
// Developer switches (the console's "ads" command) make every failure of a real network happen.
//
// Contracts
//   - Time is what Update is given (real seconds); nothing moves between Updates. Callbacks are Posted
//     and delivered by the base class at the end of Update, so they reach the game on the next frame at
//     the earliest, as those of a real network do.
//   - Load: before Initialize, or with an empty unit, fails at once (kNotInitialised, kNoUnit). Otherwise
//     after loadSeconds: with fill on and a draw below the fill rate Loaded, else LoadFailed(kNoFill).
//     A load of the unit already loading or loaded does nothing; another unit replaces it.
//   - Show: a unit that is not loaded, or a video already on screen, gives DisplayFailed(kNotReady);
//     with fail-display on, DisplayFailed(kDisplayFailed). Either way nothing is on screen. A shown
//     video uses up its load: the next show needs a new load.
//   - On screen: Displayed at once; when videoSeconds have passed ReceivedReward("reward", 1) and the
//     video may be closed. Close() then gives Hidden; a Close() before that is an early close: Hidden,
//     no reward. Click() gives Clicked. With close-early on the viewer closes by itself halfway.
//   - never-hide: a video shown while it is on calls back nothing at all, ever (no Displayed, reward,
//     click or Hidden); its card still plays and closes, silently. The game must time out by itself.
//   - Abandon(): the game gave up on the video on screen; it leaves the screen without a callback.
//   - The draws come from the network's own generator (seeded at construction), never the game's
//     shared one, so ads do not change the levels of a seeded run.
//   - The sdk key is kept and never written anywhere (Status shows only whether one is set).
//   - Main thread only, like every AdsClient operation.

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "platform/ads/AdsClient.h"

namespace platform {

struct SimulatedAdConfig {
    float loadSeconds = 1.0f;   // a load takes this long
    float fillRate = 1.0f;      // share of loads that get a video, 0..1
    float videoSeconds = 5.0f;  // the countdown before the reward
    uint32_t seed = 1;          // of the fill draws
};

class SimulatedAdNetwork final : public AdsClient {
public:
    static constexpr int kNotInitialised = 1;
    static constexpr int kNoUnit = 2;
    static constexpr int kNotReady = 3;
    static constexpr int kDisplayFailed = 4;
    static constexpr int kNoFill = 204;
    static constexpr const char* kRewardLabel = "reward";
    static constexpr int kRewardAmount = 1;
    static constexpr const char* kCommandName = "ads";
    static constexpr const char* kCommandDescription =
        "Simulated ads: fill on|off, fail-display, close-early, never-hide [on|off], slow SECONDS, status";

    explicit SimulatedAdNetwork(SimulatedAdConfig config = {});

    void SetSdkKey(std::string_view key) override { _sdkKey = key; }
    void Initialize() override { _initialised = true; }
    void LoadRewardedAd(std::string_view unitId) override;
    bool IsRewardedAdReady(std::string_view unitId) override;
    void ShowRewardedAd(std::string_view unitId) override;
    void Update(float realSeconds) override;

    // --- the video on screen, as its card draws it
    bool IsShowing() const { return _showing; }
    float VideoSeconds() const { return _config.videoSeconds; }
    float SecondsLeft() const { return _showing ? _secondsLeft : 0.0f; }
    float SecondsShown() const { return _showing ? _secondsShown : 0.0f; }
    bool CanClose() const { return _showing && _rewarded; }  // the countdown is over, the reward earned

    // --- what the viewer and the game do to it
    void Close();  // see the contracts: after the countdown Hidden, before it an early close
    void Click();
    void Abandon();

    // --- behaviour switches
    void SetFill(bool on) { _fill = on; }
    void SetFailDisplay(bool on) { _failDisplay = on; }
    void SetCloseEarly(bool on) { _closeEarly = on; }
    void SetNeverHide(bool on) { _neverHide = on; }
    void SetLoadSeconds(float seconds) { _config.loadSeconds = seconds; }
    bool Fill() const { return _fill; }
    bool IsLoading() const { return !_loadingUnit.empty(); }
    bool IsLoaded() const { return !_loadedUnit.empty(); }

    // One line: the switches, the load and the video on screen (the key only as set or not).
    std::string Status() const;
    // The console command's arguments ("fill off", "slow 4", "status"); the reply is one line.
    std::string Command(std::string_view args);

private:
    void Callback(AdCallback::Kind kind, const std::string& unitId, int errorCode = 0);
    void FinishLoad();

    SimulatedAdConfig _config;
    std::mt19937 _random;
    std::string _sdkKey;
    bool _initialised = false;
    bool _fill = true;
    bool _failDisplay = false;
    bool _closeEarly = false;
    bool _neverHide = false;
    std::string _loadingUnit;  // "" when no load is under way
    float _loadLeft = 0.0f;
    std::string _loadedUnit;  // "" when no video is loaded
    bool _showing = false;
    std::string _showingUnit;
    bool _silent = false;  // the video on screen was shown under never-hide
    bool _rewarded = false;
    float _secondsLeft = 0.0f;
    float _secondsShown = 0.0f;
};

}  // namespace platform
