#pragma once
// GameUiSideViews: the side views' canvas of the game scene, built by BuildSideViews: the settings
// pop-up (sounds and vibrations switches, support, close) and the rate prompt (rate, not now), each
// over its own shade; and the frame-rate readout's canvas, built by BuildFpsOverlay into the start-up
// scene so that it lives for the whole run. The pop-ups take the house look (PopupParts: Results.json's
// palette, outline, panel, button and close-button shapes).
//
// Layout numbers are authored in content/ui/SideViews.json (SideViewsLayout below), read strictly.
// Lengths are reference pixels of the 1080 x 2340 canvas, except fps.minFontPixels (screen pixels).
//
// Contracts
//   - The canvas draws at sortingOrder, above the result views (the rate prompt comes over the
//     level-complete screen); the readout's canvas at fps.sortingOrder, above everything.
//   - The readout sits in the bottom-left corner inside the bottom safe band (Layout.json safeBottom),
//     where no HUD element is.
//   - Each switch is a button with two looks (on, off) as children; exactly one is active once the
//     settings view has refreshed.

#include <filesystem>
#include <string>

#include "scenes/GameUiResults.h"

namespace platform {
class Engine;
}  // namespace platform

namespace GAME {

struct Content;
class GameSceneInitSystem;

struct SideViewsSettingsLayout {
    ResultsPanelLayout panel;
    ResultsButtonLayout soundsBtn;
    ResultsButtonLayout vibrationsBtn;
    ResultsButtonLayout supportBtn;
    float noteY = 0.0f;
    float noteFontSize = 0.0f;
};

struct SideViewsRateUsLayout {
    ResultsPanelLayout panel;
    float starSize = 0.0f;
    float starsY = 0.0f;
    float starSpacing = 0.0f;
    float messageY = 0.0f;
    float messageFontSize = 0.0f;
    ResultsButtonLayout rateBtn;
    ResultsButtonLayout notNowBtn;
    float noteY = 0.0f;
    float noteFontSize = 0.0f;
};

struct SideViewsFpsLayout {
    int sortingOrder = 0;
    bool show = false;
    bool setTo60FPS = false;
    float minFontPixels = 0.0f;
    float sideMargin = 0.0f;
};

struct SideViewsLayout {
    int sortingOrder = 0;
    float fitMargin = 0.0f;  // kept from the window's edges when a card is scaled down to fit
    SideViewsSettingsLayout settings;
    SideViewsRateUsLayout rateUs;
    SideViewsFpsLayout fps;
};

template <class V>
void VisitFields(SideViewsSettingsLayout& s, V& v) {
    v("panel", s.panel);
    v("soundsBtn", s.soundsBtn);
    v("vibrationsBtn", s.vibrationsBtn);
    v("supportBtn", s.supportBtn);
    v("noteY", s.noteY);
    v("noteFontSize", s.noteFontSize);
}
template <class V>
void VisitFields(SideViewsRateUsLayout& s, V& v) {
    v("panel", s.panel);
    v("starSize", s.starSize);
    v("starsY", s.starsY);
    v("starSpacing", s.starSpacing);
    v("messageY", s.messageY);
    v("messageFontSize", s.messageFontSize);
    v("rateBtn", s.rateBtn);
    v("notNowBtn", s.notNowBtn);
    v("noteY", s.noteY);
    v("noteFontSize", s.noteFontSize);
}
template <class V>
void VisitFields(SideViewsFpsLayout& s, V& v) {
    v("sortingOrder", s.sortingOrder);
    v("show", s.show);
    v("setTo60FPS", s.setTo60FPS);
    v("minFontPixels", s.minFontPixels);
    v("sideMargin", s.sideMargin);
}
template <class V>
void VisitFields(SideViewsLayout& s, V& v) {
    v("sortingOrder", s.sortingOrder);
    v("fitMargin", s.fitMargin);
    v("settings", s.settings);
    v("rateUs", s.rateUs);
    v("fps", s.fps);
}

// The game's texts on these views.
struct SideViewsTexts {
    static constexpr const char* kSettings = "Settings";
    static constexpr const char* kSoundsOn = "Sounds: On";
    static constexpr const char* kSoundsOff = "Sounds: Off";
    static constexpr const char* kVibrationsOn = "Vibrations: On";
    static constexpr const char* kVibrationsOff = "Vibrations: Off";
    static constexpr const char* kSupport = "Support";
    static constexpr const char* kRateTitle = "Enjoying Pairdrop?";
    static constexpr const char* kRateMessage = "Tell us with a rating!";
    static constexpr const char* kRate = "Rate";
    static constexpr const char* kNotNow = "Not now";
};

// Reads <contentDirectory>/ui/SideViews.json; on failure returns false, leaves `out` as it was and puts
// one line naming the file and the field in `error`. Checks sizes and font sizes above 0, radii, insets
// and margins not below 0, and a minimum readout size of at least 8 pixels (a smaller one is unreadable).
bool LoadSideViewsLayout(const std::filesystem::path& contentDirectory, SideViewsLayout& out,
                         std::string& error);

// The settings pop-up and the rate prompt, into the scene being built; fills init.settingsViewRefs and
// init.rateUsViewRefs.
void BuildSideViews(platform::Engine& engine, Content& content, GameSceneInitSystem& init);
// The frame-rate readout (an FPSDisplay on its own surviving canvas), into the scene being built.
void BuildFpsOverlay(platform::Engine& engine, Content& content);

}  // namespace GAME
