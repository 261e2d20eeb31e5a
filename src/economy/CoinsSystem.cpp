/*
 * Keeps the real coin balance and the visible one as two separate numbers, each moved by its own
 * event. Both handlers pass their field, the delta and the event to announce to one shared helper,
 * so the two follow the same rules. A caller that wants both to move raises both events, as the
 * console command does.
 */
#include "economy/CoinsSystem.h"

#include <fmt/format.h>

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

void CoinsSystem::OnDestroy() {
    _command.Reset();
}

void CoinsSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&CoinsSystem::Init>(Events::Levels.GameStarted, this);
    s.On<&CoinsSystem::ChangeAmount>(Events::Coins.ChangeAmount, this);
    s.On<&CoinsSystem::ChangeVisibleAmount>(Events::Coins.ChangeVisibleAmount, this);
}

void CoinsSystem::Init() {
    if (Datas::Local().sessionsCount == 1) Datas::Local().coins = Settings::Coins->coinsAtStart;
    // Comes after the start amount is set, so in a first session the visible balance begins at
    // coinsAtStart.
    Datas::Temp().coinsVisible = Datas::Local().coins;
}

void CoinsSystem::ChangeAmount(int delta) {
    ChangeAmountAndAnnounce(Datas::Local().coins, delta, Events::Coins.AmountChanged);
}

void CoinsSystem::ChangeVisibleAmount(int delta) {
    ChangeAmountAndAnnounce(Datas::Temp().coinsVisible, delta, Events::Coins.VisibleAmountChanged);
}

std::string CoinsSystem::AddCoins() {
    // The reply tells what the balance really gained: less than asked at the limit of an int.
    const int before = Datas::Local().coins;
    // The balance is read again right after this, so the handler has to run inside Raise. With
    // room for only 7 more coins, applied is 7 and the visible balance is raised by 7, not 50.
    Events::Coins.ChangeAmount.Raise(kCommandCoins);
    const int applied = Datas::Local().coins - before;
    if (applied > 0) Events::Coins.ChangeVisibleAmount.Raise(applied);
    if (applied == kCommandCoins) return kCommandReply;
    if (applied == 0) return kCommandReplyNone;
    return fmt::format(kCommandReplyPart, applied);
}

}  // namespace GAME
