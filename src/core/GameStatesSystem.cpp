/*
 * Applies state requests to the list in the shared temporary data and then tells the listeners.
 * Add and Remove go through ChangeGameStates with one side empty, so duplicates, order and
 * notification are handled in one place; Has reads the same list without needing an instance.
 */
#include "core/GameStatesSystem.h"

#include <algorithm>

#include "core/Datas.h"
#include "core/Events.h"

namespace GAME {

void GameStatesSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&GameStatesSystem::ChangeGameStates>(Events::GameStates.Change, this);
    s.On<&GameStatesSystem::AddGameStates>(Events::GameStates.Add, this);
    s.On<&GameStatesSystem::RemoveGameStates>(Events::GameStates.Remove, this);
}

void GameStatesSystem::ChangeGameStates(std::span<const EnumGameState> statesToAdd,
                                        std::span<const EnumGameState> statesToRemove) {
    auto& states = Datas::Temp().gameStates;
    // New states go to the back and present ones keep their place: [Lobby] with Running added and
    // Lobby removed becomes [Running].
    for (EnumGameState s : statesToAdd)
        if (std::find(states.begin(), states.end(), s) == states.end()) states.push_back(s);
    for (EnumGameState s : statesToRemove)
        states.erase(std::remove(states.begin(), states.end(), s), states.end());
    // Raised last, so a listener that calls Has sees the finished list.
    Events::GameStates.Changed.Raise();
}

void GameStatesSystem::AddGameStates(std::span<const EnumGameState> statesToAdd) {
    ChangeGameStates(statesToAdd, {});
}

void GameStatesSystem::RemoveGameStates(std::span<const EnumGameState> statesToRemove) {
    ChangeGameStates({}, statesToRemove);
}

bool GameStatesSystem::Has(EnumGameState state) {
    const auto& states = Datas::Temp().gameStates;
    return std::find(states.begin(), states.end(), state) != states.end();
}

}  // namespace GAME
