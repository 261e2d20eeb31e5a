#pragma once
// LevelCompleteViewSettings: the settings asset of the level-complete view (Settings::LevelCompleteView).
// It has no fields; the slot exists so the view has a settings asset like every other, and the game
// scene points it at one empty, static record.

namespace GAME {

struct LevelCompleteViewSettings {};

}  // namespace GAME
