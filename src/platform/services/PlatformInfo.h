#pragma once
// PlatformInfo: which platform the game believes it runs on, and what it can reach. Game code asks
// these questions (save on pause only on phones, offer ads only when online); tests and the
// command line (--platform) choose the answers.
//
// Contracts
//   - The platform starts as the build's own: Android or IPhone on those builds, Other elsewhere
//     (desktop, headless and web builds); Set overrides it for the rest of the run.
//   - Internet reachability starts true and changes only through SetInternetReachable (a backend that
//     can observe the network, or a test).
//   - ParsePlatform reads the names "editor", "android", "ios", "other" (ASCII case ignored); anything
//     else returns false and leaves `out` untouched. Name gives the same names back.
//   - Main thread only.

#include <string_view>

namespace platform {

enum class RuntimePlatform { Editor, Android, IPhone, Other };

class PlatformInfo {
public:
    static RuntimePlatform Get();
    static void Set(RuntimePlatform platform);
    static bool IsMobile();  // Android or IPhone
    static bool IsEditor() { return Get() == RuntimePlatform::Editor; }

    static std::string_view ApplicationId();  // "com.pairdrop.game"

    static bool IsInternetReachable();
    static void SetInternetReachable(bool reachable);

    static bool ParsePlatform(std::string_view text, RuntimePlatform& out);
    static std::string_view Name(RuntimePlatform platform);  // "editor", "android", "ios", "other"
};

}  // namespace platform
