#pragma once
// Datas: the component that owns LocalData (the saved game) and TempData (run-time state) for the
// whole process. Every system reaches them through the static accessors below.
//
// Contracts
//   - Awake stores this component as the one instance and marks its object to survive scene loads.
//   - The accessors require an instance (Exists()); they return references valid until the next
//     SetLocal (Local) or the end of the process. Hold them only for the duration of a call.
//   - SetLocal replaces the whole saved record; only loading uses it.
//   - Main thread only.

#include "core/LocalData.h"
#include "core/TempData.h"
#include "platform/object/Component.h"

namespace GAME {

class Datas : public platform::Component {
public:
    // Set up by the scene builder before the component comes alive.
    LocalData localData;
    TempData tempData;

    static LocalData& Local();
    static void SetLocal(LocalData data);
    static TempData& Temp();
    static bool Exists();

    void Awake() override;
    void OnDestroy() override;

private:
    static Datas* _instance;
};

}  // namespace GAME
