#pragma once
// CoinsSystem: owns the real balance (LocalData.coins) and the visible one (TempData.coinsVisible),
// and the developer console's "coins" command.
//
// Handles
//   Levels.GameStarted           Init: on the very first start coins = coinsAtStart (set, not added);
//                                then coinsVisible = coins. Raises nothing.
//   Coins.ChangeAmount(d)        ChangeAmount: coins = max(0, coins + d); Coins.AmountChanged(applied)
//   Coins.ChangeVisibleAmount(d) ChangeVisibleAmount: the same on coinsVisible; Coins.VisibleAmountChanged
// Console command "coins" ("Adds 50 coins"): AddCoins raises Coins.ChangeAmount(50), then
// Coins.ChangeVisibleAmount by what was applied, and returns "50 coins were added!"; when the balance
// is at the int limit it says what was really added ("7 coins were added (the balance is full)!") or
// that nothing was.
//
// Contracts
//   - The command is registered once per creation (Awake) with GameServices::console, when there is
//     one, and removed when the system is destroyed: no console keeps a handler of a dead system.
//   - Announcements carry the change actually applied; nothing is raised when nothing changes.
//   - Registered on GameStarted before the systems that show the first views (LobbySystem,
//     TutorialSystem), so the first lobby draws the initialised balance.

#include <string>

#include "platform/console/DevConsole.h"
#include "platform/object/Component.h"

namespace GAME {

class CoinsSystem : public platform::System {
public:
    static constexpr const char* kCommandName = "coins";
    static constexpr const char* kCommandDescription = "Adds 50 coins";
    static constexpr const char* kCommandReply = "50 coins were added!";
    static constexpr const char* kCommandReplyPart = "{} coins were added (the balance is full)!";
    static constexpr const char* kCommandReplyNone = "no coins were added: the balance is full";
    static constexpr int kCommandCoins = 50;

    void Init();
    void ChangeAmount(int delta);
    void ChangeVisibleAmount(int delta);
    std::string AddCoins();

    void Awake() override;
    void OnDestroy() override;

protected:
    void Subscribe(platform::Subscriptions& s) override;

private:
    platform::DevConsole::Registration _command;
};

}  // namespace GAME
