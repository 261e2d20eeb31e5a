#pragma once
// SaveLoadLocalDataSystem: reads LocalData from the key-value store once at start-up and writes it
// when asked (Events.TryLoadLocalData / Events.TrySaveLocalData). Subscribes at creation and stays
// subscribed while its object lives; its object survives scene loads.
//
// A stored save is never destroyed by loading: one that cannot be read (not JSON, wrong types,
// absurdly large) or is of a data version older than DevSettings.lastValidDataVersion is copied under
// a backup key first, and the game goes on with the set-up LocalData. The log says why in one line.

#include <string>

#include "platform/object/Component.h"

namespace GAME {

class SaveLoadLocalDataSystem : public platform::Component {
public:
    static constexpr const char* storeKey = "LocalData";
    // Far above any real save (a few kilobytes); beyond it the string is not parsed.
    static constexpr std::size_t maxSaveBytes = 4u << 20;

    void Awake() override;
    void OnDestroy() override;

    void TryLoadLocalData();
    void TrySaveLocalData();

private:
    // Copies the stored string under "LocalData.<reason>.<ticks>" and returns that key ("" on failure).
    std::string Backup(const char* reason);
    platform::Subscriptions _subscriptions;
};

}  // namespace GAME
