#pragma once
// CollectStuffEffectSettings: the fly-to-counter effect's timings (Settings::CollectStuffEffect) and,
// per kind of stuff, its icon and how many icons fly per unit (StuffSettings; the first element of
// the wanted type is used, FindStuffSettings).
//
// Contracts (checked by the content loader): every kind CoinsAtLobby..Levels has an entry; each
// objectsPerStuff is above 0 (a request then always flies at least one icon) and startScale is above
// 0; durations are not below 0; moveEase is a curve with keys.

#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/ui/UiBuilder.h"

namespace GAME {

struct StuffSettings {
    EnumStuff type = EnumStuff::None;
    platform::UiIconTemplate iconTemplate;  // "template" in content: the icon made for each flying object
    float startScale = 1.0f;                // a new icon's scale; it grows to 1 in flight
    bool showText = false;                  // the floating "+N" of this kind is shown
    float objectsPerStuff = 1.0f;           // icons per unit (0.2: one icon per 5)
};

struct CollectStuffEffectSettings {
    float moveTime = 0.0f;              // flight (and growth) time of one icon, seconds
    float delayBetweenSpawn = 0.0f;     // between two icons of a request, seconds
    platform::AnimationCurve moveEase;  // progress of the flight over normalised time
    float iconMaxScale = 1.0f;          // the destination bounces up to this scale
    float iconBounceScaleTime = 0.0f;   // one bounce, up and down, seconds
    float textMoveY = 0.0f;             // how far the floating text rises (screen units)
    float textShowTime = 0.0f;
    float textMoveTime = 0.0f;
    float textHideDelay = 0.0f;  // from the request to the text starting to fade out
    float textFadeTime = 0.0f;
    std::vector<StuffSettings> stuffs;
};

// Content names of the kinds ("CoinsAtLobby"); false (out untouched) for a name that is none.
inline bool ParseEnum(std::string_view name, EnumStuff& out) {
    struct Named {
        std::string_view name;
        EnumStuff value;
    };
    static constexpr Named kNames[] = {{"None", EnumStuff::None},   {"CoinsAtLobby", EnumStuff::CoinsAtLobby},
                                       {"Lives", EnumStuff::Lives}, {"Stars", EnumStuff::Stars},
                                       {"Hints", EnumStuff::Hints}, {"Levels", EnumStuff::Levels}};
    for (const Named& n : kNames)
        if (n.name == name) {
            out = n.value;
            return true;
        }
    return false;
}

template <class V>
void VisitFields(StuffSettings& s, V& v) {
    v("type", s.type);
    v("template", s.iconTemplate);
    v("startScale", s.startScale);
    v("showText", s.showText);
    v("objectsPerStuff", s.objectsPerStuff);
}

template <class V>
void VisitFields(CollectStuffEffectSettings& s, V& v) {
    v("moveTime", s.moveTime);
    v("delayBetweenSpawn", s.delayBetweenSpawn);
    v("moveEase", s.moveEase);
    v("iconMaxScale", s.iconMaxScale);
    v("iconBounceScaleTime", s.iconBounceScaleTime);
    v("textMoveY", s.textMoveY);
    v("textShowTime", s.textShowTime);
    v("textMoveTime", s.textMoveTime);
    v("textHideDelay", s.textHideDelay);
    v("textFadeTime", s.textFadeTime);
    v("stuffs", s.stuffs);
}

inline const StuffSettings* FindStuffSettings(const CollectStuffEffectSettings& s, EnumStuff type) {
    for (const StuffSettings& e : s.stuffs)
        if (e.type == type) return &e;
    return nullptr;
}

}  // namespace GAME
