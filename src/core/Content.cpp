#include "core/Content.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/ContentReader.h"

namespace GAME {

namespace {

template <class T>
bool LoadAsset(const std::filesystem::path& directory, const char* name, T& out, std::string& error) {
    const std::filesystem::path file = directory / "settings" / (std::string(name) + ".json");
    const std::string where = "content/settings/" + std::string(name) + ".json";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = where + ": cannot open " + file.string();
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded()) {
        error = where + ": not valid JSON";
        return false;
    }
    T value{};
    ContentReader reader(j, where);
    VisitFields(value, reader);
    if (!reader.Ok()) {
        error = reader.Error();
        return false;
    }
    out = std::move(value);
    return true;
}

}  // namespace

std::filesystem::path DefaultContentDirectory() { return PAIRDROP_CONTENT_DIR; }

bool LoadContent(const std::filesystem::path& directory, Content& out, std::string& error) {
    Content loaded;
    loaded.directory = directory;
    if (!LoadAsset(directory, "DevSettings", loaded.dev, error)) return false;
    if (loaded.dev.lastValidDataVersion > loaded.dev.dataVersion) {
        // Every save this build writes would be rejected on the next start.
        error = "content/settings/DevSettings.json: lastValidDataVersion is above dataVersion";
        return false;
    }
    out = std::move(loaded);
    return true;
}

}  // namespace GAME
