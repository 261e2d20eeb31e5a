#pragma once
// OpenUrl: asking the system to show a web page in the browser.
//
//   IsWebAddress(url)   "https://host..." or "http://host...": a host, no spaces or control characters
//   SystemUrlOpener     desktop: starts `xdg-open <url>` from an argument vector (never a shell), so no
//                       character of the address is ever interpreted; the opener's exit is reaped on a
//                       helper thread and a non-zero status is logged
//   LoggingUrlOpener    runs without a person (headless, the bot): logs the address, opens nothing
//   RecordingUrlOpener  tests: records the addresses, fails on request
//
// Contracts
//   - Open refuses (false, one line in `error`) anything that is not a web address, and a start that
//     failed (no xdg-open); it never blocks on the browser.
//   - Main thread only.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

bool IsWebAddress(std::string_view url);

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool Open(const std::string& url, std::string& error) = 0;
};

class SystemUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url, std::string& error) override;
    std::string program = "xdg-open";  // looked up on PATH
};

class LoggingUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url, std::string& error) override;
};

class RecordingUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url, std::string& error) override;
    std::vector<std::string> opened;
    bool fail = false;  // the next opens fail as a missing browser would
};

}  // namespace platform
