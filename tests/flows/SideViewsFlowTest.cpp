// The side views on the real scenes: the settings pop-up from the lobby (sounds off silences with the
// player's own volume kept for switching back, saved at once; vibrations; the support page and a page
// that will not open), the rate prompt's due rule, its page and answers, and the frame-rate readout.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/Refs.h"
#include "core/SaveLoadLocalDataSystem.h"
#include "core/Settings.h"
#include "core/Views.h"
#include "harness/GameHarness.h"
#include "levels/TopMenuViewRefs.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Camera.h"
#include "platform/object/GameObject.h"
#include "platform/services/Log.h"
#include "platform/services/OpenUrl.h"
#include "platform/services/PlatformInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/ViewPanel.h"
#include "sideviews/FPSDisplay.h"
#include "sideviews/RateUsSettings.h"
#include "sideviews/RateUsViewRefs.h"
#include "sideviews/RateUsViewSystem.h"
#include "sideviews/SettingsViewRefs.h"
#include "sideviews/WebPage.h"

namespace {

using GAME::Datas;
using GAME::EnumView;
using GAME::Events;
using GAME::Refs;
using GAME::Views;
using GAME::test::GameHarness;

// Counts the requests to the haptics' switch.
struct SwitchCounter {
    platform::Subscriptions subs;
    int switches = 0;
    SwitchCounter() { subs.On<&SwitchCounter::Count>(Events::SwitchVibrations, this); }
    // The subscription holds a pointer to this object, so it is dropped before the counter goes
    // away.
    ~SwitchCounter() { subs.Clear(); }
    void Count() { ++switches; }
};

// Starts the game twice: the first boot provides live data to write the level count into, and the
// relaunch then goes through a normal start with that count. The final half second takes the lobby
// past its opening.
void BootIntoTheLobby(GameHarness& h, int completed) {
    h.Boot();
    Datas::Local().completeLevelsCount = completed;
    h.Relaunch();
    h.Tick(0.5f);
}

// Needs the lobby on screen, since it goes through the top menu's button. It checks both the
// view's state and the panel itself, as either could be right without the other.
void OpenSettings(GameHarness& h) {
    ASSERT_TRUE(h.Click(*Refs::TopMenuView->openSettingsBtn));
    h.Tick(0.5f);
    ASSERT_TRUE(Views::IsActive(EnumView::Settings));
    ASSERT_TRUE(Refs::SettingsView->view->IsShown());
}

// Reads the stored JSON and not Datas, so it tells what would survive a kill at this moment. An
// empty store gives nullopt, which equals no number, so a missing save fails the comparisons with
// 0 and 35 instead of passing as silence. Malformed text makes the parser throw, which GoogleTest
// reports as a failure.
std::optional<float> SavedSoundsVolume(GameHarness& h) {
    const auto raw = h.store.Get(GAME::SaveLoadLocalDataSystem::storeKey);
    if (!raw) return std::nullopt;
    return nlohmann::json::parse(*raw)["audio"]["soundsVolumeInPercent"].get<float>();
}

TEST(SettingsViewFlow, SoundsOffKeepsThePlayersVolumeForSwitchingBackAndEachPressIsSavedAtOnce) {
    GameHarness h;
    BootIntoTheLobby(h, 1);
    // Set before the pop-up opens, to two different values that are neither 0 nor 100, so that a
    // mix-up of the two volumes or a fall back to a default would show.
    Events::Audio.ChangeSoundsVolume.Raise(35.0f);
    Events::Audio.ChangeTracksVolume.Raise(60.0f);
    OpenSettings(h);
    const GAME::SettingsViewRefs& s = *Refs::SettingsView;
    // Collects the volumes afresh at each call, because they are compared after both presses.
    const auto musicVolumes = [] {
        std::vector<float> v;
        for (const platform::AudioSource* source : Refs::TrackAudioSources) v.push_back(source->Volume());
        return v;
    };
    // Without this an empty list would let both volume loops pass without checking anything.
    ASSERT_FALSE(Refs::TrackAudioSources.empty());
    EXPECT_TRUE(s.soundsOnObj->IsActiveSelf()) << "35 % counts as on";
    EXPECT_FALSE(s.soundsOffObj->IsActiveSelf());

    ASSERT_TRUE(h.Click(*s.soundsBtn));
    // Off is stored as a volume of 0 rather than as a separate flag, so the 35 is gone from this
    // field and has to be remembered elsewhere for the second press.
    EXPECT_EQ(Datas::Local().audio.soundsVolumeInPercent, 0.0f);
    for (float v : musicVolumes()) EXPECT_EQ(v, 0.0f) << "sounds off silences the music too";
    EXPECT_EQ(Datas::Local().audio.trackVolumeInPercent, 60.0f) << "the music keeps its own volume";
    EXPECT_EQ(SavedSoundsVolume(h), 0.0f) << "saved with the press: a kill now keeps it";
    EXPECT_TRUE(s.soundsOffObj->IsActiveSelf());
    EXPECT_FALSE(s.soundsOnObj->IsActiveSelf());

    ASSERT_TRUE(h.Click(*s.soundsBtn));
    EXPECT_EQ(Datas::Local().audio.soundsVolumeInPercent, 35.0f) << "the player's own volume, not 100";
    // 60 % gives 0.6. The sounds volume only switches the music and does not scale it; multiplied
    // by 35 % it would be 0.21.
    for (float v : musicVolumes()) EXPECT_FLOAT_EQ(v, 0.6f) << "the music at its own volume again";
    EXPECT_EQ(SavedSoundsVolume(h), 35.0f);
    EXPECT_TRUE(s.soundsOnObj->IsActiveSelf());

    ASSERT_TRUE(h.Click(*s.closeBtn));
    h.Tick(0.5f);
    EXPECT_FALSE(Views::IsActive(EnumView::Settings));
}

TEST(SettingsViewFlow, SoundsSavedOffInAnEarlierRunComeBackAtFullVolume) {
    GameHarness h;
    BootIntoTheLobby(h, 1);
    // Written straight into the data instead of through the button, so no earlier volume has been
    // noted to return to. That is the case in which a press has to fall back to 100.
    Datas::Local().audio.soundsVolumeInPercent = 0.0f;
    OpenSettings(h);
    ASSERT_TRUE(h.Click(*Refs::SettingsView->soundsBtn));
    EXPECT_EQ(Datas::Local().audio.soundsVolumeInPercent, 100.0f);
}

TEST(SettingsViewFlow, TheVibrationsSwitchFlipsTheSavedFlagThroughTheHapticsAndShowsIt) {
    GameHarness h;
    BootIntoTheLobby(h, 1);
    // Listens to the same event the haptics answer, so it counts requests without replacing the
    // handler that flips the flag.
    SwitchCounter haptics;
    OpenSettings(h);
    const GAME::SettingsViewRefs& s = *Refs::SettingsView;
    EXPECT_TRUE(s.vibrationsOnObj->IsActiveSelf());
    ASSERT_TRUE(h.Click(*s.vibrationsBtn));
    EXPECT_EQ(haptics.switches, 1);
    // The flag is stored inverted: true means vibrations are off. It has to be flipped once per
    // request; a second flip by the view would cancel the first and leave it false.
    EXPECT_TRUE(Datas::Local().isVibrationsDisabled);
    EXPECT_TRUE(s.vibrationsOffObj->IsActiveSelf()) << "redrawn after the haptics flipped the flag";
    EXPECT_FALSE(s.vibrationsOnObj->IsActiveSelf());
    ASSERT_TRUE(h.Click(*s.vibrationsBtn));
    EXPECT_EQ(haptics.switches, 2);
    EXPECT_FALSE(Datas::Local().isVibrationsDisabled) << "two presses: back as it was";
    EXPECT_TRUE(s.vibrationsOnObj->IsActiveSelf());
}

TEST(SettingsViewFlow, SupportOpensTheConfiguredPageAndAPageThatWillNotOpenIsToldToThePlayer) {
    GameHarness h;
    BootIntoTheLobby(h, 1);
    OpenSettings(h);
    const GAME::SettingsViewRefs& s = *Refs::SettingsView;
    ASSERT_TRUE(h.Click(*s.supportBtn));
    ASSERT_EQ(h.urlOpener.opened.size(), 1u);
    EXPECT_EQ(h.urlOpener.opened[0], h.content.settingsView.supportUrl);
    // The note belongs to the failure case only, so it has to be hidden after a page that did
    // open.
    EXPECT_FALSE(s.noteText->GetObject().IsActiveSelf());

    std::vector<std::string> warnings;
    // Keeps warnings alone, so other log lines can't upset the count of one below.
    platform::Log::SetSink([&](platform::LogLevel level, std::string_view m) {
        if (level == platform::LogLevel::Warning) warnings.emplace_back(m);
    });
    h.urlOpener.fail = true;
    ASSERT_TRUE(h.Click(*s.supportBtn));
    // The sink writes into a local vector, so it is taken out again once the press is over and
    // must not outlive this test.
    platform::Log::ResetSink();
    EXPECT_TRUE(s.noteText->GetObject().IsActiveSelf());
    EXPECT_EQ(s.noteText->text, GAME::WebPage::kCannotOpen);
    ASSERT_EQ(warnings.size(), 1u);
    // The address has to be part of the message, so that the log tells which page failed.
    EXPECT_NE(warnings[0].find(h.content.settingsView.supportUrl), std::string::npos) << warnings[0];
}

TEST(RateUsPrompt, IsDueFromTheFirstLevelOnAtEveryIntervalAndAnIntervalOfZeroOrLessMeansOnce) {
    struct Case {
        int completed, first, interval;
        bool rated;
        int lastRated;
        bool due;
    };
    // With first 3 and interval 5 the prompt is due at 3, 8 and 13, but not at 4, nor once the
    // player rated, nor when 13 was already answered. The rows with first 10 and interval 3 guard
    // the early levels: 1 - 10 is -9, a multiple of 3, so a remainder test alone would call level
    // 1 due. An interval of 0 can't be divided by, and with -1 every remainder is 0, so both are
    // due at level 10 only.
    const Case cases[] = {
        {3, 3, 5, false, 0, true},    {8, 3, 5, false, 0, true},
        {13, 3, 5, false, 0, true},   {4, 3, 5, false, 0, false},
        {13, 3, 5, true, 0, false},   {13, 3, 5, false, 13, false},
        {1, 10, 3, false, 0, false},  {4, 10, 3, false, 0, false},
        {7, 10, 3, false, 0, false},  // before the first
        {10, 10, 0, false, 0, true},  {20, 10, 0, false, 0, false},
        {10, 10, -1, false, 0, true}, {11, 10, -1, false, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GAME::RateUsViewSystem::IsDue(c.completed, c.first, c.interval, c.rated, c.lastRated),
                  c.due)
            << "completed " << c.completed << ", first " << c.first << ", interval " << c.interval;
}

TEST(RateUsPrompt, ThePageIsOurWebPageOnDesktopTheStoreOnPhonesAndIdentifiersArePercentEncoded) {
    // Both placeholders are filled in, not just the first. The encoding works on bytes: the
    // accented letter is two bytes in UTF-8 and becomes %C3%A9, while & and / are encoded so that
    // they can't end the parameter.
    EXPECT_EQ(GAME::WebPage::WithId("https://x.org/r?id={0}&back={0}", "a b&c/\xc3\xa9"),
              "https://x.org/r?id=a%20b%26c%2F%C3%A9&back=a%20b%26c%2F%C3%A9");
    GAME::RateUsSettings s;
    s.androidStorePageUrl = "https://store.example/details?id={0}";
    s.iOSStorePageUrl = "https://apps.example/app/id{0}?mt=8";
    s.webPageUrl = "https://pairdrop.example/rate?app={0}";
    // The global now points at a local object, so it has to be set back to null before this test
    // returns.
    GAME::Settings::RateUs = &s;
    platform::PlatformInfo::Set(platform::RuntimePlatform::Other);
    EXPECT_EQ(GAME::RateUsViewSystem::PageUrl(), "https://pairdrop.example/rate?app=com.pairdrop.game");
    platform::PlatformInfo::Set(platform::RuntimePlatform::Android);
    EXPECT_EQ(GAME::RateUsViewSystem::PageUrl(), "https://store.example/details?id=com.pairdrop.game");
    platform::PlatformInfo::Set(platform::RuntimePlatform::IPhone);
    // Not a real form of identifier; the space is there to show that the iPhone address is encoded
    // too, as 12%2034.
    s.iOSAppID = "12 34";
    EXPECT_EQ(GAME::RateUsViewSystem::PageUrl(), "https://apps.example/app/id12%2034?mt=8");
    std::vector<std::string> warnings;
    platform::Log::SetSink([&](platform::LogLevel, std::string_view m) { warnings.emplace_back(m); });
    // An empty identifier must give an empty address and a warning rather than a store address
    // that names no app. This sink keeps every level, so the comparison also proves that nothing
    // else was logged.
    s.iOSAppID.clear();
    EXPECT_EQ(GAME::RateUsViewSystem::PageUrl(), "");
    platform::Log::ResetSink();
    EXPECT_EQ(warnings, (std::vector<std::string>{"Please set iOSAppID variable"}));
    // The platform is process-wide state as well, so a later test would otherwise run as an
    // iPhone.
    platform::PlatformInfo::Set(platform::RuntimePlatform::Other);
    GAME::Settings::RateUs = nullptr;
}

// The level-complete screen after `completed` levels, with the prompt's rule from the content.
void ShowLevelComplete(GameHarness& h, int completed) {
    // No level is played: the count is written first, then the screen is shown, so that the
    // prompt's rule is judged for this count. The wait gives the prompt time to appear over the
    // screen.
    Datas::Local().completeLevelsCount = completed;
    Views::Show(EnumView::LevelComplete);
    h.Tick(0.6f);
}

TEST(RateUsPrompt, RateMarksThePlayerOnlyOnceThePageOpenedAndNotNowComesBackAtTheNextDueLevel) {
    GameHarness h;
    BootIntoTheLobby(h, 1);
    // All levels below are worked out from the content's rule, so the test still holds when the
    // first level or the interval is tuned.
    const GAME::RateUsSettings& rule = h.content.rateUs;
    const GAME::RateUsViewRefs& r = *Refs::RateUsView;

    ShowLevelComplete(h, rule.firstRateUsLevel - 1);
    EXPECT_FALSE(Views::IsActive(EnumView::RateUs));
    // Hidden between the steps, so that each ShowLevelComplete is a new showing and not a screen
    // that is already up.
    Views::Hide(EnumView::LevelComplete);

    ShowLevelComplete(h, rule.firstRateUsLevel);
    ASSERT_TRUE(Views::IsActive(EnumView::RateUs));
    ASSERT_TRUE(h.Click(*r.notNowBtn));
    h.Tick(0.5f);
    EXPECT_FALSE(Views::IsActive(EnumView::RateUs));
    // Not now records the level without marking the player as rated: this level won't ask again,
    // but the next due one will. With first 3 and interval 5 that is level 8.
    EXPECT_EQ(Datas::Local().rateUs.lastRatedLevel, rule.firstRateUsLevel);
    EXPECT_FALSE(Datas::Local().rateUs.playerRated);
    Views::Hide(EnumView::LevelComplete);

    // The next due level: the page will not open, so nothing is recorded and the prompt stays.
    const int next = rule.firstRateUsLevel + rule.rateUsLevelsInterval;
    ShowLevelComplete(h, next);
    ASSERT_TRUE(Views::IsActive(EnumView::RateUs));
    h.urlOpener.fail = true;
    ASSERT_TRUE(h.Click(*r.rateBtn));
    EXPECT_FALSE(Datas::Local().rateUs.playerRated);
    EXPECT_TRUE(Views::IsActive(EnumView::RateUs));
    EXPECT_TRUE(r.noteText->GetObject().IsActiveSelf());

    // The prompt stayed open after the failure, so the same button can be pressed again without
    // showing the screen anew.
    h.urlOpener.fail = false;
    ASSERT_TRUE(h.Click(*r.rateBtn));
    h.Tick(0.5f);
    // One entry after two presses: the attempt that failed left nothing in the list.
    ASSERT_EQ(h.urlOpener.opened.size(), 1u);
    EXPECT_EQ(h.urlOpener.opened[0],
              GAME::WebPage::WithId(rule.webPageUrl, platform::PlatformInfo::ApplicationId()));
    EXPECT_TRUE(Datas::Local().rateUs.playerRated);
    EXPECT_EQ(Datas::Local().rateUs.lastRatedLevel, next);
    EXPECT_FALSE(Views::IsActive(EnumView::RateUs));
    // Read from the store, since the flag in memory says nothing about whether the answer would
    // survive a kill.
    const auto raw = h.store.Get(GAME::SaveLoadLocalDataSystem::storeKey);
    ASSERT_TRUE(raw.has_value());
    EXPECT_TRUE(nlohmann::json::parse(*raw)["rateUs"]["playerRated"].get<bool>()) << "saved with the answer";
    Views::Hide(EnumView::LevelComplete);

    // One more interval on, a level that the interval rule alone would call due, so only the rated
    // flag can be keeping the prompt away.
    ShowLevelComplete(h, next + rule.rateUsLevelsInterval);
    EXPECT_FALSE(Views::IsActive(EnumView::RateUs)) << "rated: never again";
}

TEST(RateUsPrompt, OnIPhoneWithoutAnIdentifierRateRecordsTheAnswerButOpensNothingAndAsksAgain) {
    GameHarness h(platform::RuntimePlatform::IPhone);
    BootIntoTheLobby(h, 1);
    // The premise of this test: once the content gets an identifier, rating would open a page and
    // the checks below would no longer apply.
    ASSERT_TRUE(h.content.rateUs.iOSAppID.empty());
    ShowLevelComplete(h, h.content.rateUs.firstRateUsLevel);
    ASSERT_TRUE(Views::IsActive(EnumView::RateUs));
    ASSERT_TRUE(h.Click(*Refs::RateUsView->rateBtn));
    EXPECT_TRUE(h.urlOpener.opened.empty());
    // Differs from a page that fails to open, where the prompt stays and the player is not marked.
    // Here the prompt closes and the level is recorded, which ends the asking for this level,
    // while the unset rated flag leaves later due levels free to ask.
    EXPECT_EQ(Datas::Local().rateUs.lastRatedLevel, h.content.rateUs.firstRateUsLevel);
    EXPECT_FALSE(Datas::Local().rateUs.playerRated) << "no page was seen";
    EXPECT_FALSE(Views::IsActive(EnumView::RateUs));
}

TEST(WebAddresses, OnlyHttpsAndHttpAddressesWithAHostAreOpenedAndAMissingOpenerIsAFailure) {
    // Covers a scheme without a host, an empty host before a path, other schemes, and blanks or
    // line breaks inside the address. The leading dash matters because the address is handed to
    // another program, which could take it for an option.
    const std::pair<const char*, bool> cases[] = {
        {"https://pairdrop.example.org/support", true},
        {"http://example.org", true},
        {"https://", false},
        {"https:///path", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://a b.org", false},
        {"-https://x.org", false},
        {"https://x.org/\n--help", false},
        {"", false},
    };
    for (const auto& [url, ok] : cases) EXPECT_EQ(platform::IsWebAddress(url), ok) << url;
    platform::SystemUrlOpener opener;
    // A path that doesn't exist, so the start has to fail and no browser opens during the tests.
    opener.program = "/nonexistent/pairdrop-opener";
    std::string error;
    EXPECT_FALSE(opener.Open("https://example.org", error));
    EXPECT_NE(error.find("cannot start"), std::string::npos) << error;
    // Emptied so that the next check can't be met by the message of the first failure.
    error.clear();
    // The program is still the missing one, yet the error is about the address: the address is
    // checked before any attempt to start something.
    EXPECT_FALSE(opener.Open("file:///etc/passwd", error));
    EXPECT_NE(error.find("not a web address"), std::string::npos) << error;
}

// Searches the persistent scene, passing over empty slots. If nothing is found the failure is
// recorded and the test goes on, and since a reference must be returned, a static stand-alone
// object serves as the target.
GAME::FPSDisplay& Fps(GameHarness& h) {
    for (const auto& object : h.Engine().PersistentScene().Objects())
        if (object)
            if (auto* fps = object->GetComponent<GAME::FPSDisplay>()) return *fps;
    ADD_FAILURE() << "no FPSDisplay";
    static GAME::FPSDisplay none;
    return none;
}

TEST(FpsOverlay, TheReadoutIsNeverInfItsTextHasAMinimumSizeAndTheConsoleTogglesIt) {
    // Used on its own, without a scene or label, to check the arithmetic before the live one is
    // tried.
    GAME::FPSDisplay fps;
    fps.minFontPixels = 14.0f;
    fps.Sample(0.0f);
    EXPECT_EQ(fps.Readout(), "") << "a zero frame time is skipped, not divided by";
    // The first real sample sets the reading at once: 60 fps, with no climb from 0.
    fps.Sample(1.0f / 60.0f);
    EXPECT_EQ(fps.Readout(), " (60 fps)");
    // 200 frames at 30 fps are ample for the reading to leave 60 behind and settle at the new
    // rate.
    for (int i = 0; i < 200; ++i) fps.Sample(1.0f / 30.0f);
    EXPECT_EQ(fps.Readout(), " (30 fps)");
    // The size is 2 % of the screen height, cut to whole pixels: 2340 gives 46.8 and so 46. At 400
    // the rule gives 8, and the minimum set above lifts it to 14.
    EXPECT_EQ(fps.FontPixels(2340), 46);
    EXPECT_EQ(fps.FontPixels(400), 14) << "8 px from the 2 % rule would be unreadable";

    GameHarness h;
    BootIntoTheLobby(h, 1);
    GAME::FPSDisplay& live = Fps(h);
    ASSERT_NE(live.label, nullptr);
    // Hidden from the start; the player sees it only after the console command.
    EXPECT_FALSE(live.label->GetObject().IsActiveSelf());
    EXPECT_EQ(h.console.Run("fps on"), "frame rate shown");
    // The command only shows the label; a few frames have to pass for it to have times to report.
    h.Frames(3);
    EXPECT_TRUE(live.label->GetObject().IsActiveSelf());
    EXPECT_EQ(live.label->text, " (60 fps)");
    EXPECT_EQ(h.console.Run("fps sideways"), "usage: fps on|off");
    EXPECT_EQ(h.console.Run("fps off"), "frame rate hidden");
    EXPECT_FALSE(live.label->GetObject().IsActiveSelf());
    h.Relaunch();
    EXPECT_TRUE(h.console.Has("fps")) << "the readout lives for the whole run";
}

TEST(FpsOverlay, TheReadoutSitsInTheBottomLeftCornerBelowEveryOtherElement) {
    GameHarness h;
    BootIntoTheLobby(h, 1);
    GAME::FPSDisplay& fps = Fps(h);
    h.console.Run("fps on");
    h.Frames(2);
    // The rectangles are read directly below, so the layout has to be current after the label was
    // switched on.
    platform::UiInput::LayoutAll();
    const platform::Rect label = platform::UiBuilder::RectOf(*fps.label).GetScreenRect();
    // The safe band is given in canvas units and the label's rectangle in pixels, so the scale
    // factor converts it: a band of 50 at a factor of 2 would be 100 pixels.
    const float band = h.content.ui.safeBottom * fps.canvas->ScaleFactor();
    EXPECT_LE(label.max.y, band + 0.5f) << "inside the bottom safe band";
    // Screen y starts at 0 on the bottom edge, so this keeps the label from hanging out below,
    // with half a pixel allowed for rounding.
    EXPECT_GE(label.min.y, -0.5f);
    EXPECT_LT(label.min.x, static_cast<float>(platform::Screen::width) * 0.1f) << "at the left edge";
    EXPECT_EQ(fps.label->alignment, platform::TextAlign::Left);
}

}  // namespace
