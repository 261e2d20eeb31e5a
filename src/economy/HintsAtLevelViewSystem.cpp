/*
 * Turns the hint counts and the lobby's state into the look of one button. Lobby changes and
 * changes of the shown count end in TryDraw, which decides whether the button is up, while
 * OnRefresh fills in the badge. Update handles only the cool-down overlay, by polling the logic
 * system. A press changes no count here: it raises an event or opens the offer.
 */
#include "economy/HintsAtLevelViewSystem.h"

#include "core/Datas.h"
#include "core/Events.h"
#include "core/LabelText.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "economy/HintsAtLevelViewRefs.h"
#include "economy/HintsLogicSystem.h"
#include "economy/HintsSettings.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ViewPanel.h"

namespace GAME {

std::span<const EnumView> HintsAtLevelViewSystem::DependsOn() const {
    static constexpr EnumView deps[] = {EnumView::Lobby};
    return deps;
}

void HintsAtLevelViewSystem::SubscribeMore(platform::Subscriptions& s) {
    s.On<&HintsAtLevelViewSystem::AmountChanged>(Events::Hints.VisibleAmountChanged, this);
    if (Refs::HintsAtLevelView && Refs::HintsAtLevelView->btn)
        s.On<&HintsAtLevelViewSystem::ButtonClicked>(Refs::HintsAtLevelView->btn->onClick, this);
}

void HintsAtLevelViewSystem::TryDraw() {
    // With 4 levels completed and firstLevelWithHints 5, 4 + 1 >= 5 holds and the button may
    // appear; with 3 completed it stays away.
    const bool levelHasHints = Datas::Local().completeLevelsCount + 1 >= Settings::Hints->firstLevelWithHints;
    Views::Draw(EnumView::Hints, !Views::IsActive(EnumView::Lobby) && levelHasHints);
}

void HintsAtLevelViewSystem::OnShow(EnumView view) {
    if (view == EnumView::Hints) Refs::HintsAtLevelView->view->Show();
}

void HintsAtLevelViewSystem::OnHide(EnumView view) {
    if (view == EnumView::Hints) Refs::HintsAtLevelView->view->Hide();
}

void HintsAtLevelViewSystem::OnRefresh(EnumView view) {
    if (view != EnumView::Hints) return;
    HintsAtLevelViewRefs& refs = *Refs::HintsAtLevelView;
    AssignAmount(refs.countText->text, Datas::Temp().visibleHints);
    // ButtonClicked tests this same count, so the sign drawn agrees with what a press does even
    // while the number lags: hints 3 with visibleHints 0 gives a badge reading 0.
    const bool has = Datas::Local().hints > 0;
    if (refs.plusObj) refs.plusObj->SetActive(!has);
    if (refs.nonZeroHintsObj) refs.nonZeroHintsObj->SetActive(has);
}

void HintsAtLevelViewSystem::ButtonClicked() {
    if (Datas::Local().hints <= 0)
        Views::Show(EnumView::GetMoreHints);
    else
        Events::Hints.Use.Raise();
}

void HintsAtLevelViewSystem::Update() {
    const HintsAtLevelViewRefs* refs = Refs::HintsAtLevelView;
    if (!refs || !refs->coolDownImage || !refs->view || !refs->view->IsShown()) return;
    const float left = logic ? logic->CoolDownLeft() : 0.0f;
    platform::GameObject& overlay = refs->coolDownImage->GetObject();
    if ((left > 0.0f) != overlay.IsActiveSelf()) overlay.SetActive(left > 0.0f);
    // Already a share in 0..1, so no scaling is needed: 2 s into an 8 s cool-down fills 0.75.
    refs->coolDownImage->fillAmount = left;
}

}  // namespace GAME
