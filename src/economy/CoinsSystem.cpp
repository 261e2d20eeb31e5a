#include "economy/CoinsSystem.h"

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameServices.h"
#include "core/Settings.h"
#include "economy/Amounts.h"
#include "economy/CoinsSettings.h"

namespace GAME {

void CoinsSystem::Awake() {
    if (GameServices::console)
        _command = GameServices::console->Register(kCommandName, kCommandDescription,
                                                   [this](std::string_view) { return AddCoins(); });
}

void CoinsSystem::OnDestroy() { _command.Reset(); }

void CoinsSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&CoinsSystem::Init>(Events::Levels.GameStarted, this);
    s.On<&CoinsSystem::ChangeAmount>(Events::Coins.ChangeAmount, this);
    s.On<&CoinsSystem::ChangeVisibleAmount>(Events::Coins.ChangeVisibleAmount, this);
}

void CoinsSystem::Init() {
    if (Datas::Local().sessionsCount == 1) Datas::Local().coins = Settings::Coins->coinsAtStart;
    Datas::Temp().coinsVisible = Datas::Local().coins;
}

void CoinsSystem::ChangeAmount(int delta) {
    ChangeAmountAndAnnounce(Datas::Local().coins, delta, Events::Coins.AmountChanged);
}

void CoinsSystem::ChangeVisibleAmount(int delta) {
    ChangeAmountAndAnnounce(Datas::Temp().coinsVisible, delta, Events::Coins.VisibleAmountChanged);
}

std::string CoinsSystem::AddCoins() {
    Events::Coins.ChangeAmount.Raise(kCommandCoins);
    Events::Coins.ChangeVisibleAmount.Raise(kCommandCoins);
    return kCommandReply;
}

}  // namespace GAME
