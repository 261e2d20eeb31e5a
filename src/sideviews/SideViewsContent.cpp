/*
 * Loads two settings structs through the shared checked loader, handing it a check function for
 * each. Both checks test their addresses with CheckAddress, and the first failure ends the check
 * with its message in `error`.
 */
#include "sideviews/SideViewsContent.h"

#include <fmt/format.h>

#include "core/ContentReader.h"
#include "platform/services/OpenUrl.h"

namespace GAME {

namespace {

bool CheckAddress(const std::string& file, const char* field, const std::string& url, bool needsId,
                  std::string& error) {
    if (!platform::IsWebAddress(url))
        return ContentFail(error,
                           fmt::format("{}: {}: '{}' is not an https: or http: address", file, field, url));
    // Without the placeholder WebPage::WithId would return the address unchanged and the
    // identifier would be lost. The doubled braces in the message print as "{0}".
    if (needsId && url.find("{0}") == std::string::npos)
        return ContentFail(error, fmt::format("{}: {}: needs a {{0}} for the identifier", file, field));
    return true;
}

bool CheckRateUs(const RateUsSettings& s, std::string& error) {
    const std::string f = SettingsAssetName("RateUsSettings");
    // Zero is accepted. The interval and `iOSAppID` are not checked, since IsDue handles an
    // interval of 0 or less and PageUrl handles an empty identifier.
    if (s.firstRateUsLevel < 0)
        return ContentFail(error, fmt::format("{}: firstRateUsLevel: {} is negative", f, s.firstRateUsLevel));
    // The chain stops at the first bad address, so a later check cannot replace its message.
    return CheckAddress(f, "androidStorePageUrl", s.androidStorePageUrl, true, error) &&
           CheckAddress(f, "iOSStorePageUrl", s.iOSStorePageUrl, true, error) &&
           CheckAddress(f, "webPageUrl", s.webPageUrl, true, error);
}

bool CheckSettingsView(const SettingsViewSettings& s, std::string& error) {
    // The support address is opened as it stands, so no placeholder is required.
    return CheckAddress(SettingsAssetName("SettingsViewSettings"), "supportUrl", s.supportUrl, false, error);
}

}  // namespace

bool LoadRateUsSettings(const std::filesystem::path& contentDirectory, RateUsSettings& out,
                        std::string& error) {
    return LoadCheckedSettings(contentDirectory, "RateUsSettings", out, error, &CheckRateUs);
}

bool LoadSettingsViewSettings(const std::filesystem::path& contentDirectory, SettingsViewSettings& out,
                              std::string& error) {
    return LoadCheckedSettings(contentDirectory, "SettingsViewSettings", out, error, &CheckSettingsView);
}

}  // namespace GAME
