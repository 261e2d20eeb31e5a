/*
 * Holds two process-wide answers, the platform and whether the internet is reachable, which the
 * getters read and the setters replace. The platform's first value is chosen at compile time, and
 * reachability is a stored flag that is not measured here. One name table serves both parsing and
 * naming, so the two directions agree.
 */
#include "platform/services/PlatformInfo.h"

#include <array>
#include <utility>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace platform {

namespace {

// TARGET_OS_IPHONE comes from TargetConditionals.h and is 0 on macOS, so a Mac build falls through
// to Other.
constexpr RuntimePlatform BuildPlatform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    return RuntimePlatform::IPhone;
#else
    return RuntimePlatform::Other;
#endif
}

RuntimePlatform g_platform = BuildPlatform();
bool g_internetReachable = true;

constexpr std::array<std::pair<std::string_view, RuntimePlatform>, 4> kNames{{
    {"editor", RuntimePlatform::Editor},
    {"android", RuntimePlatform::Android},
    {"ios", RuntimePlatform::IPhone},
    {"other", RuntimePlatform::Other},
}};

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        // Only the input is folded, so "iOS" matches "ios"; a table name with a capital letter
        // could never match.
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (x != b[i]) return false;  // b is one of our lower-case names
    }
    return true;
}

}  // namespace

RuntimePlatform PlatformInfo::Get() {
    return g_platform;
}
void PlatformInfo::Set(RuntimePlatform platform) {
    g_platform = platform;
}

bool PlatformInfo::IsMobile() {
    return g_platform == RuntimePlatform::Android || g_platform == RuntimePlatform::IPhone;
}

std::string_view PlatformInfo::ApplicationId() {
    return "com.pairdrop.game";
}

bool PlatformInfo::IsInternetReachable() {
    return g_internetReachable;
}
void PlatformInfo::SetInternetReachable(bool reachable) {
    g_internetReachable = reachable;
}

bool PlatformInfo::ParsePlatform(std::string_view text, RuntimePlatform& out) {
    for (const auto& [name, platform] : kNames) {
        if (EqualsIgnoringAsciiCase(text, name)) {
            out = platform;
            return true;
        }
    }
    return false;
}

std::string_view PlatformInfo::Name(RuntimePlatform platform) {
    for (const auto& [name, value] : kNames) {
        if (value == platform) return name;
    }
    // A value outside the table, such as a cast integer, gets the same name as Other.
    return "other";
}

}  // namespace platform
