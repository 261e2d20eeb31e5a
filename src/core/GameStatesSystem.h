#pragma once
// GameStatesSystem: the only writer of TempData.gameStates, an ordered set of active game states.
// Handles GameStates.Change / Add / Remove (states are added first, then removed, so a state named in
// both ends up absent) and raises GameStates.Changed after every request, changed or not.

#include <span>

#include "core/Enums.h"
#include "platform/object/Component.h"

namespace GAME {

class GameStatesSystem : public platform::System {
public:
    void ChangeGameStates(std::span<const EnumGameState> statesToAdd,
                          std::span<const EnumGameState> statesToRemove);
    void AddGameStates(std::span<const EnumGameState> statesToAdd);
    void RemoveGameStates(std::span<const EnumGameState> statesToRemove);

    static bool Has(EnumGameState state);

protected:
    void Subscribe(platform::Subscriptions& s) override;
};

}  // namespace GAME
