#pragma once
// Enums: every enumeration of the game with its fixed member values, and the names of those whose
// member names leave the process (scene names, analytics texts) or appear in logs.
//
// Index
//   EnumScene            scenes, loaded by member name            ToString
//   EnumView             views of the view registry               ToString (logs)
//   EnumGameState        members of the set of active game states ToString (logs)
//   EnumItemState        states of one item (there is no value 3)
//   EnumChest            the two progress chests
//   EnumStuff            kinds of things the fly-to-counter effect flies
//   EnumAdType           ad types, sent as text                   ToString
//   EnumAdPlacementType  ad placements, sent as text              ToString
//   EnumTrack, EnumSound music tracks and sound effects       ToString, ParseEnum (content, warnings)
//
// Values are part of the saved game (chests are saved as integers): never renumber a member.
// ToString returns the member's name, or "" for a value that is not a member.

#include <string_view>

namespace GAME {

enum class EnumScene : int {
    None = 0,
    Preload = 1,
    Game = 2,
};

enum class EnumView : int {
    None = 0,
    LevelComplete = 1,
    RateUs = 2,
    StarsMultiplierProgress = 3,
    Lobby = 4,
    Pause = 5,
    PauseBtn = 6,
    Stars = 7,
    Timer = 8,
    LevelFailed = 9,
    TopMenu = 10,
    Lives = 11,
    BottomMenu = 12,
    StarsChest = 13,
    CoinsAtLobby = 14,
    LevelsChest = 15,
    Reward = 16,
    PlayerLevel = 17,
    GetMoreLives = 18,
    TimeIsUp = 19,
    Settings = 20,
    Hints = 21,
    GetMoreHints = 22,
    CoinsAtLevel = 23,
    Tutorial = 24,
};

enum class EnumGameState : int {
    None = 0,
    Lobby = 1,
    Running = 2,
    Paused = 3,
    LevelComplete = 4,
    LevelFailed = 5,
    Tutorial = 6,
};

// The gap at 3 is deliberate: the values are those of the item state machine as authored.
enum class EnumItemState : int {
    None = 0,
    Catched = 1,
    OverHole = 2,
    AtHole = 4,
    Matched = 5,
    Kicked = 6,
};

enum class EnumChest : int {
    None = 0,
    Stars = 1,
    Levels = 2,
};

enum class EnumStuff : int {
    None = 0,
    CoinsAtLobby = 1,
    Lives = 2,
    Stars = 3,
    Hints = 4,
    Levels = 5,
};

enum class EnumAdType : int {
    None = 0,
    Rewarded = 1,
};

enum class EnumAdPlacementType : int {
    None = 0,
    Hints = 1,
    Lives = 2,
    Time = 3,
};

enum class EnumTrack : int {
    None = 0,
    GameBackgroundTest = 1,
    Lobby = 2,
    Level = 3,
};

// Match..MatchCombo5: the match sound, one step higher for each step of the stars multiplier.
enum class EnumSound : int {
    None = 0,
    AttackTest = 1,
    Grab = 2,
    Drop = 3,
    HoleLand = 4,
    Doors = 5,
    Match = 6,
    MatchCombo2 = 7,
    MatchCombo3 = 8,
    MatchCombo4 = 9,
    MatchCombo5 = 10,
    StarLand = 11,
    CoinsLand = 12,
    Click = 13,
    PopupOpen = 14,
    PopupClose = 15,
    TimerTick = 16,
    LevelComplete = 17,
    LevelFailed = 18,
    ChestOpen = 19,
    RewardClaim = 20,
};
inline constexpr int kEnumSoundCount = 21;
inline constexpr int kEnumTrackCount = 4;

// Switches list every member without a default so that -Wswitch flags a member added without a name.

constexpr const char* ToString(EnumScene value) {
    switch (value) {
        case EnumScene::None:
            return "None";
        case EnumScene::Preload:
            return "Preload";
        case EnumScene::Game:
            return "Game";
    }
    return "";
}

constexpr const char* ToString(EnumView value) {
    switch (value) {
        case EnumView::None:
            return "None";
        case EnumView::LevelComplete:
            return "LevelComplete";
        case EnumView::RateUs:
            return "RateUs";
        case EnumView::StarsMultiplierProgress:
            return "StarsMultiplierProgress";
        case EnumView::Lobby:
            return "Lobby";
        case EnumView::Pause:
            return "Pause";
        case EnumView::PauseBtn:
            return "PauseBtn";
        case EnumView::Stars:
            return "Stars";
        case EnumView::Timer:
            return "Timer";
        case EnumView::LevelFailed:
            return "LevelFailed";
        case EnumView::TopMenu:
            return "TopMenu";
        case EnumView::Lives:
            return "Lives";
        case EnumView::BottomMenu:
            return "BottomMenu";
        case EnumView::StarsChest:
            return "StarsChest";
        case EnumView::CoinsAtLobby:
            return "CoinsAtLobby";
        case EnumView::LevelsChest:
            return "LevelsChest";
        case EnumView::Reward:
            return "Reward";
        case EnumView::PlayerLevel:
            return "PlayerLevel";
        case EnumView::GetMoreLives:
            return "GetMoreLives";
        case EnumView::TimeIsUp:
            return "TimeIsUp";
        case EnumView::Settings:
            return "Settings";
        case EnumView::Hints:
            return "Hints";
        case EnumView::GetMoreHints:
            return "GetMoreHints";
        case EnumView::CoinsAtLevel:
            return "CoinsAtLevel";
        case EnumView::Tutorial:
            return "Tutorial";
    }
    return "";
}

constexpr const char* ToString(EnumGameState value) {
    switch (value) {
        case EnumGameState::None:
            return "None";
        case EnumGameState::Lobby:
            return "Lobby";
        case EnumGameState::Running:
            return "Running";
        case EnumGameState::Paused:
            return "Paused";
        case EnumGameState::LevelComplete:
            return "LevelComplete";
        case EnumGameState::LevelFailed:
            return "LevelFailed";
        case EnumGameState::Tutorial:
            return "Tutorial";
    }
    return "";
}

constexpr const char* ToString(EnumAdType value) {
    switch (value) {
        case EnumAdType::None:
            return "None";
        case EnumAdType::Rewarded:
            return "Rewarded";
    }
    return "";
}

constexpr const char* ToString(EnumAdPlacementType value) {
    switch (value) {
        case EnumAdPlacementType::None:
            return "None";
        case EnumAdPlacementType::Hints:
            return "Hints";
        case EnumAdPlacementType::Lives:
            return "Lives";
        case EnumAdPlacementType::Time:
            return "Time";
    }
    return "";
}

constexpr const char* ToString(EnumTrack value) {
    switch (value) {
        case EnumTrack::None:
            return "None";
        case EnumTrack::GameBackgroundTest:
            return "GameBackgroundTest";
        case EnumTrack::Lobby:
            return "Lobby";
        case EnumTrack::Level:
            return "Level";
    }
    return "";
}

constexpr const char* ToString(EnumSound value) {
    switch (value) {
        case EnumSound::None:
            return "None";
        case EnumSound::AttackTest:
            return "AttackTest";
        case EnumSound::Grab:
            return "Grab";
        case EnumSound::Drop:
            return "Drop";
        case EnumSound::HoleLand:
            return "HoleLand";
        case EnumSound::Doors:
            return "Doors";
        case EnumSound::Match:
            return "Match";
        case EnumSound::MatchCombo2:
            return "MatchCombo2";
        case EnumSound::MatchCombo3:
            return "MatchCombo3";
        case EnumSound::MatchCombo4:
            return "MatchCombo4";
        case EnumSound::MatchCombo5:
            return "MatchCombo5";
        case EnumSound::StarLand:
            return "StarLand";
        case EnumSound::CoinsLand:
            return "CoinsLand";
        case EnumSound::Click:
            return "Click";
        case EnumSound::PopupOpen:
            return "PopupOpen";
        case EnumSound::PopupClose:
            return "PopupClose";
        case EnumSound::TimerTick:
            return "TimerTick";
        case EnumSound::LevelComplete:
            return "LevelComplete";
        case EnumSound::LevelFailed:
            return "LevelFailed";
        case EnumSound::ChestOpen:
            return "ChestOpen";
        case EnumSound::RewardClaim:
            return "RewardClaim";
    }
    return "";
}

// By member name, for authored content ("Grab"); false for a name that is not a member.
inline bool ParseEnum(std::string_view name, EnumTrack& out) {
    for (int i = 0; i < kEnumTrackCount; ++i)
        if (name == ToString(static_cast<EnumTrack>(i))) return out = static_cast<EnumTrack>(i), true;
    return false;
}
inline bool ParseEnum(std::string_view name, EnumSound& out) {
    for (int i = 0; i < kEnumSoundCount; ++i)
        if (name == ToString(static_cast<EnumSound>(i))) return out = static_cast<EnumSound>(i), true;
    return false;
}

}  // namespace GAME
