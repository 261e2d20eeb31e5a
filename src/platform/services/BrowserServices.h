#pragma once
// The browser build's haptics and page opener.
//
//   VibrationHaptics   navigator.vibrate with a short pulse per strength (10, 20, 40 ms); a browser
//                      without the vibration API (or one that refuses it, as every browser does
//                      before the page's first tap) does nothing. Every pulse
//                      is also recorded as RecordingHaptics does (a debug line each).
//   NewTabUrlOpener    a web address opens in a new tab (window.open, no opener); anything else is
//                      refused as every UrlOpener refuses it; a refused window.open is one line in `error`.
//
// Main thread only.

#include <string>

#include "platform/services/Haptics.h"
#include "platform/services/OpenUrl.h"

namespace platform {

class VibrationHaptics final : public Haptics {
public:
    void Play(HapticPulse pulse) override;

private:
    RecordingHaptics _record;
};

class NewTabUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url, std::string& error) override;
};

}  // namespace platform
