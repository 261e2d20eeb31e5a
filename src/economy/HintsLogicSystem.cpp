/*
 * Keeps a real and a shown hint count, and spends a hint to send a matching pair to the hole.
 * PlanHint only reads the items and picks the jumps; Use carries the plan out by raising events,
 * and its count changes come back through Subscribe to ChangeAmount and ChangeVisibleAmount. The
 * cool-down routine sets the flag that blocks Use and that CoolDownLeft reads.
 */
#include "economy/HintsLogicSystem.h"

#include <algorithm>
#include <array>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "economy/Amounts.h"
#include "economy/HintsSettings.h"
#include "items/ItemRefs.h"
#include "items/ItemStates.h"
#include "platform/physics/RigidBody.h"
#include "platform/time/Time.h"

namespace GAME {

using S = EnumItemState;

namespace {

// The jumps of one hint, in order; count 0 when there is no pair to complete.
struct HintPlan {
    // Only the first count entries are real ids: with one jump this holds {partner, -1}, and Use
    // stops before the -1.
    std::array<int, 2> jumps{-1, -1};
    int count = 0;
    int lastId = -1;  // the id the use leaves in lastCatchedItemId
};

// In a group of more than two unmatched items the list order decides the partner. The pointer
// refers into Temp().items, so PlanHint copies ids out of it.
const ItemTempData* PartnerOf(const ItemTempData& item) {
    for (const ItemTempData& d : Datas::Temp().items)
        if (!HasState(d, S::Matched) && d.groupId == item.groupId && d.id != item.id) return &d;
    return nullptr;
}

// Returns false and leaves x untouched when there is no body, so PlanHint gives up instead of
// ordering the pair by a false 0.
bool BodyX(int id, float& x) {
    const ItemRefs* item = ItemRefs::Find(id);
    if (!item || !item->body) return false;
    x = item->body->GetPosition().x;
    return true;
}

HintPlan PlanHint() {
    HintPlan plan;
    const auto& items = Datas::Temp().items;
    const auto candidate = [](const ItemTempData& d) { return !HasState(d, S::Matched); };
    const auto atHole = std::find_if(items.begin(), items.end(), [&](const ItemTempData& d) {
        return candidate(d) && HasState(d, S::AtHole);
    });
    if (atHole != items.end()) {
        const ItemTempData* partner = PartnerOf(*atHole);
        // Already at the hole too: that pair's match is pending and needs no hint.
        if (!partner || HasState(*partner, S::AtHole) || !ItemRefs::Find(partner->id)) return plan;
        // A single jump needs no left-to-right order, so the partner's body is not checked on this
        // path.
        plan.jumps[0] = partner->id;
        plan.count = 1;
        plan.lastId = partner->id;
        return plan;
    }
    const auto first = std::find_if(items.begin(), items.end(), candidate);
    if (first == items.end()) return plan;
    const ItemTempData* partner = PartnerOf(*first);
    float x1 = 0.0f, x2 = 0.0f;
    // The partner test must stay first, as the last BodyX call reads partner->id.
    if (!partner || !BodyX(first->id, x1) || !BodyX(partner->id, x2)) return plan;
    const int item1 = first->id;
    const int item2 = partner->id;
    // The smaller x jumps first and takes the left place; equal x: item2 first.
    if (x1 < x2)
        plan.jumps = {item1, item2};
    else
        plan.jumps = {item2, item1};
    plan.count = 2;
    plan.lastId = plan.jumps[1];
    return plan;
}

}  // namespace

void HintsLogicSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&HintsLogicSystem::Init>(Events::Levels.GameStarted, this);
    s.On<&HintsLogicSystem::Use>(Events::Hints.Use, this);
    s.On<&HintsLogicSystem::ChangeAmount>(Events::Hints.ChangeAmount, this);
    s.On<&HintsLogicSystem::ChangeVisibleAmount>(Events::Hints.ChangeVisibleAmount, this);
}

void HintsLogicSystem::OnDisable() {
    platform::System::OnDisable();
    StopAllRoutines();
    _hintsDisabled = false;
}

void HintsLogicSystem::Init() {
    if (Datas::Local().sessionsCount == 1)
        Datas::Local().hints = AppliedAmount(Datas::Local().hints, Settings::Hints->hintsAmountAtGameStart);
    // Copied after the grant: 2 saved hints plus 3 granted show as 5, where an earlier copy would
    // show 2.
    Datas::Temp().visibleHints = Datas::Local().hints;
}

void HintsLogicSystem::Use() {
    if (Datas::Local().hints <= 0 || _hintsDisabled) return;
    // The use rewrites lastCatchedItemId: the finger lets go of a held item first.
    const ItemTempData* held = FindItemData(Datas::Temp().lastCatchedItemId);
    if (held && HasState(*held, S::Catched)) Events::Items.Release.Raise();

    // Planned after the release, so that item states changed by its handlers are taken into
    // account.
    const HintPlan plan = PlanHint();
    if (plan.count == 0) return;  // nothing to complete: nothing spent, no cool-down
    StartRoutine(DisableHintsForAWhile(Settings::Hints->hintsDisabledTimeAfterUse));
    // The real count falls first because the hint button redraws on the visible change and reads
    // both. With one hint left, the other order could draw the badge with 0 instead of the plus
    // sign.
    Events::Hints.ChangeAmount.Raise(-1);
    Events::Hints.ChangeVisibleAmount.Raise(-1);
    // Set before the jumps, so their handlers already read the new id.
    Datas::Temp().lastCatchedItemId = plan.lastId;
    for (int i = 0; i < plan.count; ++i)
        Events::Items.JumpToHole.Raise(plan.jumps[static_cast<std::size_t>(i)]);
    Events::Hints.Used.Raise();
}

platform::Routine HintsLogicSystem::DisableHintsForAWhile(float seconds) {
    _hintsDisabled = true;
    _coolDownStart = platform::Time::GameTime();
    _coolDownSeconds = seconds;
    co_await platform::Wait{seconds};
    _hintsDisabled = false;
}

float HintsLogicSystem::CoolDownLeft() const {
    if (!_hintsDisabled) return 0.0f;
    // Avoids dividing by zero; the negated test also catches NaN.
    if (!(_coolDownSeconds > 0.0f)) return 1.0f;
    const double passed = platform::Time::GameTime() - _coolDownStart;
    // With 2 s of 5 s passed this gives 0.6. The clamp holds it at 0 if the routine resumes
    // slightly late.
    return std::clamp(1.0f - static_cast<float>(passed / _coolDownSeconds), 0.0f, 1.0f);
}

void HintsLogicSystem::ChangeAmount(int delta) {
    ChangeAmountAndAnnounce(Datas::Local().hints, delta, Events::Hints.AmountChanged);
}

// Separate from ChangeAmount so the shown number can lag behind; a caller that wants both to move
// raises both, as Use does.
void HintsLogicSystem::ChangeVisibleAmount(int delta) {
    ChangeAmountAndAnnounce(Datas::Temp().visibleHints, delta, Events::Hints.VisibleAmountChanged);
}

}  // namespace GAME
