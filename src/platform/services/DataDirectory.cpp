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

namespace platform {

std::filesystem::path ExecutableDirectory() {
    // Linux names the running program here; elsewhere (or if it cannot be read) the working directory.
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && self.has_parent_path()) return self.parent_path();
    return std::filesystem::current_path(ec);
}

}  // namespace platform
