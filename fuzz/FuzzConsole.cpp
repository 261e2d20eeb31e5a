// Fuzz target: the developer console's command line. Commands like the game's are registered (one
// that reads its arguments, one that registers and removes commands while it runs); any line must
// give a reply without crashing, and "help" must keep listing every live command.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console/DevConsole.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    platform::DevConsole console;
    auto coins = console.Register("coins", "Adds 50 coins",
                                  [](std::string_view) { return std::string("50 coins were added!"); });
    auto echo = console.Register("echo", "Repeats its arguments",
                                 [](std::string_view args) { return std::string(args); });
    std::optional<platform::DevConsole::Registration> extra;
    auto churn = console.Register("churn", "Adds and removes a command", [&](std::string_view args) {
        if (extra)
            extra.reset();
        else
            extra = console.Register(std::string(args.substr(0, 8)), "made by churn",
                                     [](std::string_view) { return std::string("made"); });
        return std::string("churned");
    });
    // Each line twice, and split at its newlines, as the overlay would pass it.
    (void)console.Run(line);
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t end = line.find('\n', start);
        (void)console.Run(
            line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    const std::string help = console.Run("help");
    if (help.find("coins") == std::string::npos || help.find("echo") == std::string::npos) {
        std::fprintf(stderr, "help lost a live command\n");
        std::abort();
    }
    return 0;
}
