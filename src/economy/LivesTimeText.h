#pragma once
// LivesTimeText: the time to the next life as the lives counter and the lives offer both write it:
// "mm:ss" (at least two digits each, 3,725 s read 62:05) while the real count is below maxLives,
// otherwise "Full". Writes into the label's string without a temporary.

#include <string>

#include "core/Datas.h"
#include "core/LabelText.h"
#include "core/Settings.h"
#include "economy/LivesSettings.h"

namespace GAME {

inline constexpr const char* kLivesFullText = "Full";

inline void AssignTimeToNextLife(std::string& text) {
    if (Datas::Local().lives.livesCount >= Settings::Lives->maxLives) {
        text.assign(kLivesFullText);
        return;
    }
    const int left = Datas::Temp().lives.secondsLeft;
    AssignFormatted(text, "{:02}:{:02}", left / 60, left % 60);
}

}  // namespace GAME
