#pragma once
// SettingsViewSettings: the support page the settings view's support button opens (a web address).

#include <string>

namespace GAME {

struct SettingsViewSettings {
    std::string supportUrl;
};

template <class V>
void VisitFields(SettingsViewSettings& s, V& v) {
    v("supportUrl", s.supportUrl);
}

}  // namespace GAME
