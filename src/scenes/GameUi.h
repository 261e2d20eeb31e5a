#pragma once
// GameUi: the game scene's screen-space UI, built in code by BuildGameUi (declared in Scenes.h): one
// canvas with, in drawing order, the lobby, the top menu (settings button and lives counter), the
// bottom menu, the level timer and the tutorial overlay. It fills the matching Refs fields of the
// scene's init component (lobby, topMenuViewRefs, bottomMenuViewRefs, livesViewRefs, timerViewRefs,
// tutorialViewRefs); every panel starts hidden and the systems show them.
//
// Layout numbers and the palette are authored in content/ui/Layout.json (UiLayout below), read
// strictly: every field is required. Lengths are reference pixels of the 1080 x 2340 canvas.
//
// Contracts
//   - During a level only the timer is shown, inside the top safe band: the level area stays free.
//     The lobby and menus come only with the lobby; the tutorial overlay takes no touches.
//   - The tutorial's holeCenter follows the hole's screen position (main camera, hole centre of the
//     world) every frame, so a resized screen or a moved camera keeps the hand's target on the hole;
//     without a camera it stays at the screen centre.
//   - Layout.json is read and checked with the rest of the content at start-up (LoadContent): the
//     builder takes the read layout and cannot meet a broken file.

#include <filesystem>
#include <string>

#include "platform/math/Math.h"

namespace GAME {

struct UiPalette {
    platform::Color lobbyBackdrop{0.0f};  // opaque
    platform::Color lobbyLight{1.0f};     // the soft light behind the logo
    platform::Color panel{1.0f};
    platform::Color panelShadow{0.0f};
    platform::Color accent{1.0f};      // the play button
    platform::Color accentText{1.0f};  // labels on the accent
    platform::Color text{0.0f};        // dark labels on light panels
    platform::Color mutedText{0.0f};   // labels of the plain bottom-menu buttons
    platform::Color heart{1.0f};
    platform::Color clock{1.0f};
    platform::Color icon{0.0f};      // plain icons
    platform::Color iconBold{1.0f};  // the highlighted bottom-menu icon
    platform::Color hand{1.0f};
    platform::Color pointer{1.0f};
};

struct UiLobbyLayout {
    platform::Vec2 playBtnSize{0.0f};
    float playBtnY = 0.0f;  // from the screen centre
    float playBtnCornerRadius = 0.0f;
    float playFontSize = 0.0f;
    float playLevelFontSize = 0.0f;  // "Level N" under "Play"
    float logoY = 0.0f;              // the game's name, from the screen centre
    float logoFontSize = 0.0f;
    float logoOutlineWidth = 0.0f;
    float lightSize = 0.0f;  // the light behind it
};

struct LobbyTexts {
    static constexpr const char* kLogo = "Pairdrop";
};

struct UiTopMenuLayout {
    float height = 0.0f;
    float sideMargin = 0.0f;
    platform::Vec2 settingsBtnSize{0.0f};
    platform::Vec2 livesSize{0.0f};
    float livesHeartSize = 0.0f;
    float livesFontSize = 0.0f;
    float livesTimeFontSize = 0.0f;
};

struct UiBottomMenuLayout {
    float height = 0.0f;
    float sideMargin = 0.0f;
    float cornerRadius = 0.0f;
    float iconSize = 0.0f;
    float boldIconSize = 0.0f;
    float labelFontSize = 0.0f;
};

struct UiTimerLayout {
    platform::Vec2 size{0.0f};
    float topOffset = 0.0f;  // below the top safe margin
    float iconSize = 0.0f;
    float fontSize = 0.0f;
    // The last seconds: from warningSeconds left the pill turns warningPill, its label warningText,
    // and it pulses to pulseScale once every pulsePeriod seconds.
    int warningSeconds = 0;
    platform::Color warningPill{1.0f};
    platform::Color warningText{1.0f};
    float pulseScale = 1.0f;
    float pulsePeriod = 1.0f;
};

struct UiTutorialLayout {
    platform::Vec2 handSize{0.0f};
    platform::Vec2 pointerSize{0.0f};
    platform::Vec2 pointerOffset{0.0f};  // from the hole centre
};

struct UiLayout {
    float matchWidthOrHeight = 0.0f;
    int sortingOrder = 0;
    float safeTop = 0.0f;       // notch / status bar band (reference pixels)
    float safeBottom = 0.0f;    // home-indicator band
    float outlineWidth = 0.0f;  // of the light buttons and counters
    UiPalette palette;
    UiLobbyLayout lobby;
    UiTopMenuLayout topMenu;
    UiBottomMenuLayout bottomMenu;
    UiTimerLayout timer;
    UiTutorialLayout tutorial;
};

template <class V>
void VisitFields(UiPalette& s, V& v) {
    v("lobbyBackdrop", s.lobbyBackdrop);
    v("lobbyLight", s.lobbyLight);
    v("panel", s.panel);
    v("panelShadow", s.panelShadow);
    v("accent", s.accent);
    v("accentText", s.accentText);
    v("text", s.text);
    v("mutedText", s.mutedText);
    v("heart", s.heart);
    v("clock", s.clock);
    v("icon", s.icon);
    v("iconBold", s.iconBold);
    v("hand", s.hand);
    v("pointer", s.pointer);
}
template <class V>
void VisitFields(UiLobbyLayout& s, V& v) {
    v("playBtnSize", s.playBtnSize);
    v("playBtnY", s.playBtnY);
    v("playBtnCornerRadius", s.playBtnCornerRadius);
    v("playFontSize", s.playFontSize);
    v("playLevelFontSize", s.playLevelFontSize);
    v("logoY", s.logoY);
    v("logoFontSize", s.logoFontSize);
    v("logoOutlineWidth", s.logoOutlineWidth);
    v("lightSize", s.lightSize);
}
template <class V>
void VisitFields(UiTopMenuLayout& s, V& v) {
    v("height", s.height);
    v("sideMargin", s.sideMargin);
    v("settingsBtnSize", s.settingsBtnSize);
    v("livesSize", s.livesSize);
    v("livesHeartSize", s.livesHeartSize);
    v("livesFontSize", s.livesFontSize);
    v("livesTimeFontSize", s.livesTimeFontSize);
}
template <class V>
void VisitFields(UiBottomMenuLayout& s, V& v) {
    v("height", s.height);
    v("sideMargin", s.sideMargin);
    v("cornerRadius", s.cornerRadius);
    v("iconSize", s.iconSize);
    v("boldIconSize", s.boldIconSize);
    v("labelFontSize", s.labelFontSize);
}
template <class V>
void VisitFields(UiTimerLayout& s, V& v) {
    v("size", s.size);
    v("topOffset", s.topOffset);
    v("iconSize", s.iconSize);
    v("fontSize", s.fontSize);
    v("warningSeconds", s.warningSeconds);
    v("warningPill", s.warningPill);
    v("warningText", s.warningText);
    v("pulseScale", s.pulseScale);
    v("pulsePeriod", s.pulsePeriod);
}
template <class V>
void VisitFields(UiTutorialLayout& s, V& v) {
    v("handSize", s.handSize);
    v("pointerSize", s.pointerSize);
    v("pointerOffset", s.pointerOffset);
}
template <class V>
void VisitFields(UiLayout& s, V& v) {
    v("matchWidthOrHeight", s.matchWidthOrHeight);
    v("sortingOrder", s.sortingOrder);
    v("safeTop", s.safeTop);
    v("safeBottom", s.safeBottom);
    v("outlineWidth", s.outlineWidth);
    v("palette", s.palette);
    v("lobby", s.lobby);
    v("topMenu", s.topMenu);
    v("bottomMenu", s.bottomMenu);
    v("timer", s.timer);
    v("tutorial", s.tutorial);
}

// Reads <contentDirectory>/ui/Layout.json; on failure returns false, leaves `out` as it was and puts
// one line naming the file and the field in `error`. Also checks what would break the screen: sizes
// above 0, margins and offsets not below 0, matchWidthOrHeight within 0..1, alphas within 0..1.
bool LoadUiLayout(const std::filesystem::path& contentDirectory, UiLayout& out, std::string& error);

}  // namespace GAME
