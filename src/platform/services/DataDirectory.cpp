#include "platform/services/DataDirectory.h"

#include <cstdlib>

namespace platform {

std::filesystem::path DataDirectoryFrom(const char* xdgDataHome, const char* home) {
    if (xdgDataHome != nullptr && xdgDataHome[0] != '\0') {
        std::filesystem::path xdg(xdgDataHome);
        if (xdg.is_absolute()) return xdg / "pairdrop";
    }
    if (home != nullptr && home[0] != '\0')
        return std::filesystem::path(home) / ".local" / "share" / "pairdrop";
    return std::filesystem::path(".") / "pairdrop-data";
}

std::filesystem::path DefaultDataDirectory() {
    return DataDirectoryFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

}  // namespace platform
