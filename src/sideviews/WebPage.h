#pragma once
// WebPage: opening a configured page for the player (the support page, the store page), shared by
// the side views. Percent-encoding of an identifier that goes into an address.

#include <string>
#include <string_view>

namespace platform {
class Text;
}

namespace GAME {

struct WebPage {
    // Every byte outside A-Z a-z 0-9 - . _ ~ as %XX (upper-case hex).
    static std::string PercentEncode(std::string_view text);
    // `pattern` with every "{0}" replaced by `id`, percent-encoded.
    static std::string WithId(std::string pattern, std::string_view id);
    // Asks GameServices::urlOpener to show `url`. On failure logs one line and, when `note` is given,
    // shows the player a short line in it; a success hides the note. False when nothing opened.
    static bool Open(const std::string& url, platform::Text* note);

    static constexpr const char* kCannotOpen = "Could not open the page";
};

}  // namespace GAME
