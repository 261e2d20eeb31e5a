#pragma once
// Content: every authored settings asset, read once at start-up from content/settings/<Type>.json.
// Loading is strict: a missing file, a bad field or a value out of range stops start-up with one
// message naming the file and the field. The Settings registry points into a Content that outlives
// the Engine.

#include <filesystem>
#include <string>

#include "core/SettingsTypes.h"

namespace GAME {

struct Content {
    std::filesystem::path directory;
    DevSettings dev;
};

template <class V>
void VisitFields(DevSettings& s, V& v) {
    v("dataVersion", s.dataVersion);
    v("lastValidDataVersion", s.lastValidDataVersion);
    v("loadOnLaunch", s.loadOnLaunch);
    v("saveOnQuit", s.saveOnQuit);
    v("rewardedAdReady", s.rewardedAdReady);
}

// The content directory of this build (the source tree's content/), used when none is given.
std::filesystem::path DefaultContentDirectory();

// Fills `out` from `directory`; on failure returns false and one line in `error`.
bool LoadContent(const std::filesystem::path& directory, Content& out, std::string& error);

}  // namespace GAME
