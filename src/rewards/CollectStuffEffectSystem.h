#pragma once
// CollectStuffEffectSystem: the fly-to-counter effect. A request (CollectStuff(kind, count)) makes
// ceil(objectsPerStuff x count) icons appear one after another at random points of the kind's spawn
// zone and fly to its destination, which bounces as each lands; the kind's "+count" text rises and
// fades. Each landing reports its share of the amount (StuffCollected); the effect changes no amount.
//
// Handles  Levels.GameStarted (Init: every text's start position, alpha 0), CollectStuff
// Raises   StuffCollected(kind, share, lastObj) once per icon, lastObj for the last one
//
// Contracts
//   - Shares: icon i (of n) carries nearest((i + 1) / objectsPerStuff) - nearest(i / objectsPerStuff),
//     the last count - nearest((n - 1) / objectsPerStuff) (nearest: halves to even, single precision).
//     They always sum to count, whatever objectsPerStuff; where 1 / objectsPerStuff is whole every
//     icon but the last carries exactly that (23 at 0.2: 5, 5, 5, 5, 3; 3 at 0.5: 2, 1).
//   - A count (or icon count) of 0 or less flies nothing and reports nothing; the text still shows.
//   - Each floating text starts from where its own label stood at Init (the kinds' counters differ).
//   - Requests are independent timed routines on game time; an icon is destroyed one frame after it
//     lands. Disabling the system stops its routines (icons in flight are then left to the scene).
//   - Settings::CollectStuffEffect and Refs::CollectStuffEffects hold every kind that is requested.

#include <vector>

#include "core/Enums.h"
#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/time/Routine.h"

namespace GAME {

class CollectStuffEffectSystem : public platform::System {
public:
    void Init();
    void CollectStuff(EnumStuff stuff, int count);

    // How many icons a request flies, and the share icon `objId` of them reports.
    static int ObjectsCount(float objectsPerStuff, int count);
    static int Share(float objectsPerStuff, int count, int objId, int objectsCount);

    void OnDisable() override;

protected:
    void Subscribe(platform::Subscriptions& s) override;

private:
    struct TextStart {
        EnumStuff type;
        platform::Vec2 position;
    };
    platform::Routine Request(EnumStuff stuff, int count);
    platform::Routine Arrival(EnumStuff stuff, uint64_t iconId, int objId, int objectsCount, int count);
    platform::Vec2 TextStartOf(EnumStuff stuff) const;

    std::vector<TextStart> _textStarts;
};

}  // namespace GAME
