#pragma once
// SaveLoadLocalDataSystem: reads LocalData from the key-value store once at start-up and writes it
// when asked (Events.TryLoadLocalData / Events.TrySaveLocalData). Subscribes at creation and stays
// subscribed while its object lives; its object survives scene loads.
//
// A stored save is never destroyed by loading: one that cannot be read (not JSON, wrong types,
// absurdly large) or is of a data version older than DevSettings.lastValidDataVersion is copied under
// a backup key first, and the game goes on with the set-up LocalData. The log says why in one line.
// With DevSettings.loadOnLaunch false the stored save is kept under a backup key too, before the
// first save can replace it. A save that loads is brought into its records' ranges
// (LocalDataRanges.h), with one log line naming what was changed.
//
// A write the store refuses is tried once more; if that fails too, the log says "progress could not
// be saved" and LastSaveFailed() is true until a later save succeeds (the program exits non-zero when
// its last save failed).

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

    // Copies the stored string under "LocalData.<reason>.<ticks>" and returns that key ("" on failure,
    // also when nothing is stored).
    static std::string Backup(const char* reason);
    // The most recent save of this run was refused (after its retry).
    static bool LastSaveFailed() { return s_lastSaveFailed; }

private:
    static inline bool s_lastSaveFailed = false;
    platform::Subscriptions _subscriptions;
};

}  // namespace GAME
