#include "core/Events.h"

namespace GAME {

// constinit: every event starts empty by constant initialisation, so a system created by another
// translation unit's static initialiser can never see a hub that is not yet constructed.

constinit platform::Event<EnumScene> Events::LoadScene;
constinit platform::Event<> Events::RestartScene;
constinit platform::Event<> Events::TrySaveLocalData;
constinit platform::Event<> Events::TryLoadLocalData;
constinit platform::Event<EnumStuff, int> Events::CollectStuff;
constinit platform::Event<EnumStuff, int, bool> Events::StuffCollected;
constinit platform::Event<> Events::PlayerLevelIncreased;
constinit platform::Event<> Events::SwitchVibrations;
constinit platform::Event<> Events::ChestExploded;
constinit platform::Event<> Events::PlayerExperienceBarFilled;

constinit ViewsEvents Events::Views;
constinit LevelsEvents Events::Levels;
constinit AudioEvents Events::Audio;
constinit ItemsEvents Events::Items;
constinit StarsEvents Events::Stars;
constinit TimerEvents Events::Timer;
constinit LivesEvents Events::Lives;
constinit CoinsEvents Events::Coins;
constinit ChestsEvents Events::Chests;
constinit HintsEvents Events::Hints;
constinit LobbyEvents Events::Lobby;
constinit AdsEvents Events::Ads;
constinit GameStatesEvents Events::GameStates;
constinit RateUsEvents Events::RateUs;

}  // namespace GAME
