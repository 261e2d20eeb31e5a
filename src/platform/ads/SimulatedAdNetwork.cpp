/*
 * Plays a rewarded-ad network on timers, with no real ads behind it. A load request starts a
 * countdown that Update runs down; FinishLoad then decides between a video and a failure, and a
 * shown video counts down to its reward in the same Update. Outcomes are posted through Callback
 * and reach handlers when the base Update delivers them. Command flips the switches that force
 * failures, early closing or silence. There is one load slot: _loadingUnit and _loadedUnit are
 * never both filled.
 */
#include "platform/ads/SimulatedAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace platform {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Splits "word rest" into the word and the trimmed rest.
std::pair<std::string_view, std::string_view> FirstWord(std::string_view s) {
    // "slow  2.5 " gives "slow" and "2.5"; "fill on off" gives "fill" and "on off", which a switch
    // then refuses. Both views point into the caller's text.
    s = Trim(s);
    const std::size_t space = s.find_first_of(" \t");
    if (space == std::string_view::npos) return {s, {}};
    return {s.substr(0, space), Trim(s.substr(space))};
}

const char* OnOff(bool on) {
    return on ? "on" : "off";
}

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdConfig config) : _config(config), _random(config.seed) {}

void SimulatedAdNetwork::Callback(AdCallback::Kind kind, const std::string& unitId, int errorCode) {
    AdCallback c;
    c.kind = kind;
    c.unitId = unitId;
    c.errorCode = errorCode;
    if (kind == AdCallback::Kind::ReceivedReward) {
        c.rewardLabel = kRewardLabel;
        c.rewardAmount = kRewardAmount;
    }
    Post(std::move(c));
}

void SimulatedAdNetwork::LoadRewardedAd(std::string_view unitId) {
    const std::string unit(unitId);
    if (!_initialised) return Callback(AdCallback::Kind::LoadFailed, unit, kNotInitialised);
    if (unit.empty()) return Callback(AdCallback::Kind::LoadFailed, unit, kNoUnit);
    // Repeating a request for the unit already loading or loaded posts nothing and does not
    // restart the countdown.
    if (unit == _loadingUnit || unit == _loadedUnit) return;
    _loadedUnit.clear();
    _loadingUnit = unit;
    _loadLeft = _config.loadSeconds;
}

bool SimulatedAdNetwork::IsRewardedAdReady(std::string_view unitId) {
    return !_showing && !_loadedUnit.empty() && _loadedUnit == unitId;
}

void SimulatedAdNetwork::ShowRewardedAd(std::string_view unitId) {
    const std::string unit(unitId);
    if (!IsRewardedAdReady(unit)) return Callback(AdCallback::Kind::DisplayFailed, unit, kNotReady);
    // Cleared before the forced failure is tested, so a failed display uses up the video too and a
    // new load is needed.
    _loadedUnit.clear();  // a video is shown once
    if (_failDisplay) return Callback(AdCallback::Kind::DisplayFailed, unit, kDisplayFailed);
    _showing = true;
    _showingUnit = unit;
    // Copied at the start, so switching never-hide during a video changes only the next one.
    _silent = _neverHide;
    _rewarded = false;
    _secondsLeft = _config.videoSeconds;
    _secondsShown = 0.0f;
    if (!_silent) Callback(AdCallback::Kind::Displayed, unit);
}

void SimulatedAdNetwork::FinishLoad() {
    const std::string unit = std::move(_loadingUnit);
    // A moved-from string has no guaranteed content, and Update takes a non-empty _loadingUnit for
    // a load in progress.
    _loadingUnit.clear();
    // Drawn even with fill off, so the random sequence advances once per finished load whatever
    // the switch says. A rate of 0 never fills, as no draw is below 0.
    const float draw = std::uniform_real_distribution<float>(0.0f, 1.0f)(_random);
    if (_fill && draw < _config.fillRate) {
        _loadedUnit = unit;
        Callback(AdCallback::Kind::Loaded, unit);
    } else {
        Callback(AdCallback::Kind::LoadFailed, unit, kNoFill);
    }
}

void SimulatedAdNetwork::Update(float realSeconds) {
    const float dt = std::max(0.0f, realSeconds);
    if (!_loadingUnit.empty()) {
        _loadLeft -= dt;
        if (_loadLeft <= 0.0f) FinishLoad();
    }
    if (_showing) {
        _secondsShown += dt;
        _secondsLeft = std::max(0.0f, _secondsLeft - dt);
        // With a 10 s video, close-early ends it once 5 s have been shown, without a reward. This
        // test comes first, so a single 12 s step also closes the video instead of rewarding it.
        // After the reward neither branch applies, and the video stays up until Close or Abandon.
        if (!_rewarded && _closeEarly && _secondsShown >= _config.videoSeconds * 0.5f) {
            Close();
        } else if (!_rewarded && _secondsLeft <= 0.0f) {
            _rewarded = true;
            if (!_silent) Callback(AdCallback::Kind::ReceivedReward, _showingUnit);
        }
    }
    // Runs last, so callbacks posted by the steps above are raised in this same frame.
    AdsClient::Update(realSeconds);
}

void SimulatedAdNetwork::Close() {
    if (!_showing) return;
    _showing = false;
    if (!_silent) Callback(AdCallback::Kind::Hidden, _showingUnit);
}

void SimulatedAdNetwork::Click() {
    if (_showing && !_silent) Callback(AdCallback::Kind::Clicked, _showingUnit);
}

// Drops the video without posting Hidden, unlike Close.
void SimulatedAdNetwork::Abandon() {
    _showing = false;
}

// The key is reported only as set or not set, never its text. "ready" describes the load slot:
// during a video IsRewardedAdReady still answers false.
std::string SimulatedAdNetwork::Status() const {
    std::string load = "none";
    if (!_loadingUnit.empty())
        load = fmt::format("loading ({:.1f} s left)", std::max(0.0f, _loadLeft));
    else if (!_loadedUnit.empty())
        load = "ready";
    std::string screen = "nothing";
    if (_showing)
        screen = _rewarded ? "a video, reward earned"
                           : fmt::format("a video, {:.1f} s to the reward", _secondsLeft);
    return fmt::format(
        "ads: fill {} (rate {:.2f}), load {:.1f} s, video {:.1f} s, fail-display {}, close-early {}, "
        "never-hide {}; "
        "initialised {}, sdk key {}; video {}; on screen {}",
        OnOff(_fill), _config.fillRate, _config.loadSeconds, _config.videoSeconds, OnOff(_failDisplay),
        OnOff(_closeEarly), OnOff(_neverHide), _initialised ? "yes" : "no",
        _sdkKey.empty() ? "not set" : "set", load, screen);
}

std::string SimulatedAdNetwork::Command(std::string_view args) {
    // Named views rather than a structured binding: clang 14 (the fuzz build) cannot capture those.
    const std::pair<std::string_view, std::string_view> words = FirstWord(args);
    const std::string_view what = words.first;
    const std::string_view rest = words.second;
    const std::string usage =
        "usage: ads fill on|off | fail-display [on|off] | close-early [on|off] | never-hide [on|off] | slow "
        "SECONDS | status";
    if (what.empty() || what == "status") return Status();
    // A switch: "on" when no value is given; anything but on/off is refused and changes nothing.
    const auto readSwitch = [&](bool valueRequired, bool& out) {
        if (rest.empty() && !valueRequired) {
            out = true;
            return true;
        }
        if (rest != "on" && rest != "off") return false;
        out = rest == "on";
        return true;
    };
    // Parsed into a local first, so a refused value leaves the current switch as it was.
    bool value = false;
    if (what == "fill") {
        if (!readSwitch(true, value)) return fmt::format("ads fill: expected on or off, got '{}'", rest);
        _fill = value;
        return value ? "ads: fill on (loads get a video at the fill rate)"
                     : "ads: fill off (every load fails: no fill)";
    }
    if (what == "fail-display" || what == "close-early" || what == "never-hide") {
        if (!readSwitch(false, value)) return fmt::format("ads {}: expected on or off, got '{}'", what, rest);
        if (what == "fail-display")
            _failDisplay = value;
        else if (what == "close-early")
            _closeEarly = value;
        else
            _neverHide = value;
        return fmt::format("ads: {} {}", what, OnOff(value));
    }
    if (what == "slow") {
        const std::string text(rest);
        char* end = nullptr;
        const double seconds = text.empty() ? -1.0 : std::strtod(text.c_str(), &end);
        // The end check refuses trailing text such as "5x". NaN needs isfinite, because it
        // compares false against both bounds and would pass them.
        if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(seconds) || seconds < 0.0 ||
            seconds > 3600.0)
            return fmt::format("ads slow: expected seconds from 0 to 3600, got '{}'", rest);
        // Applies from the next load request; a countdown already running keeps its time.
        _config.loadSeconds = static_cast<float>(seconds);
        return fmt::format("ads: loads take {:.1f} s", _config.loadSeconds);
    }
    return fmt::format("ads: unknown switch '{}'; {}", what, usage);
}

}  // namespace platform
