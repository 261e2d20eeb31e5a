#include "platform/services/BrowserServices.h"

#include <emscripten/emscripten.h>

namespace {

// clang-format off
// Before the first tap the browser refuses (and complains about) every call: none is made then.
EM_JS(void, pd_vibrate, (int milliseconds), {
    try {
        const active = !navigator.userActivation || navigator.userActivation.hasBeenActive;
        if (navigator.vibrate && active) navigator.vibrate(milliseconds);
    } catch (e) {}
});

// With "noopener" window.open answers null even when the tab opened: only a thrown refusal counts.
EM_JS(int, pd_open_tab, (const char* url), {
    try { window.open(UTF8ToString(url), "_blank", "noopener"); return 1; } catch (e) { return 0; }
});
// clang-format on

int PulseMilliseconds(platform::HapticPulse pulse) {
    switch (pulse) {
        case platform::HapticPulse::Selection:
            return 10;
        case platform::HapticPulse::MediumImpact:
            return 20;
        case platform::HapticPulse::HeavyImpact:
            return 40;
    }
    return 0;
}

}  // namespace

namespace platform {

void VibrationHaptics::Play(HapticPulse pulse) {
    _record.Play(pulse);
    _record.Clear();  // the line is what we keep; the page runs for hours
    pd_vibrate(PulseMilliseconds(pulse));
}

bool NewTabUrlOpener::Open(const std::string& url, std::string& error) {
    if (!IsWebAddress(url)) {
        error = "not a web address: '" + url + "'";
        return false;
    }
    if (!pd_open_tab(url.c_str())) {
        error = "the browser did not open a tab for " + url;
        return false;
    }
    return true;
}

}  // namespace platform
