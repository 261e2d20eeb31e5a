/*
 * Puts encoded identifiers into page addresses and opens pages through the game's URL opener,
 * reporting failure in the log and an optional note.
 */
#include "sideviews/WebPage.h"

#include "core/GameServices.h"
#include "platform/object/GameObject.h"
#include "platform/services/Log.h"
#include "platform/services/OpenUrl.h"
#include "platform/ui/Graphic.h"

namespace GAME {

std::string WebPage::PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // With a signed char, bytes from 0x80 up would be negative and index outside `kHex`.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += ch;
        } else {
            // A space, 0x20, becomes "%20"; a multi-byte character is escaped byte by byte.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string WebPage::WithId(std::string pattern, std::string_view id) {
    const std::string encoded = PercentEncode(id);
    // The search resumes after the inserted text; an empty identifier simply removes the
    // placeholders.
    for (std::size_t at = pattern.find("{0}"); at != std::string::npos;
         at = pattern.find("{0}", at + encoded.size()))
        pattern.replace(at, 3, encoded);
    return pattern;
}

bool WebPage::Open(const std::string& url, platform::Text* note) {
    // This text survives when there is no opener, because the call below is then skipped.
    std::string error = "no way to open pages in this run";
    const bool opened = GameServices::urlOpener && GameServices::urlOpener->Open(url, error);
    if (!opened) platform::Log::Warning("cannot open {}: {}", url, error);
    if (note) {
        note->text = opened ? "" : kCannotOpen;
        note->GetObject().SetActive(!opened);
    }
    return opened;
}

}  // namespace GAME
