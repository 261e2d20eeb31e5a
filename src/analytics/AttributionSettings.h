#pragma once
// AttributionSettings: the attribution client's developer key (content/settings/AttributionSettings.json).
// The key is configuration and is never written to the log.

#include <string>

namespace GAME {

struct AttributionSettings {
    std::string devKey;
};

template <class V>
void VisitFields(AttributionSettings& s, V& v) {
    v("devKey", s.devKey);
}

}  // namespace GAME
