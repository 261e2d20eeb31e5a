#include "economy/StarsMultiplierViewSystem.h"

#include "core/Datas.h"
#include "core/Events.h"
#include "core/LabelText.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "economy/StarsMultiplierViewRefs.h"
#include "economy/StarsSettings.h"
#include "platform/engine/Engine.h"
#include "platform/object/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ViewPanel.h"

namespace GAME {

void StarsMultiplierViewSystem::SubscribeMore(platform::Subscriptions& s) {
    s.On<&StarsMultiplierViewSystem::TryShowView>(Events::Levels.LevelGenerated, this);
    s.On<&StarsMultiplierViewSystem::ShowMultiplierAddEffect>(Events::Stars.MultiplierIncreased, this);
    s.On<&StarsMultiplierViewSystem::ShowMultiplierDropEffect>(Events::Stars.MultiplierDropped, this);
}

void StarsMultiplierViewSystem::TryShowView() {
    const int level = Datas::Local().completeLevelsCount + 1;
    if (level >= Settings::Stars->starsMultiplier.firstLevelWithStarsMultiplier)
        Views::Show(EnumView::StarsMultiplierProgress);
}

void StarsMultiplierViewSystem::ShowMultiplierAddEffect() {
    platform::Transform* dial = Refs::StarsMultiplierView->imageToRotate;
    if (!dial) return;
    GetObject().GetEngine().Tweens().LocalRotate(*dial, platform::Vec3(0.0f),
                                                 Settings::Stars->starsMultiplier.decreaseStoppedTime);
}

void StarsMultiplierViewSystem::OnShow(EnumView view) {
    if (view == EnumView::StarsMultiplierProgress) Refs::StarsMultiplierView->view->Show();
}

void StarsMultiplierViewSystem::OnHide(EnumView view) {
    if (view == EnumView::StarsMultiplierProgress) Refs::StarsMultiplierView->view->Hide();
}

void StarsMultiplierViewSystem::OnRefresh(EnumView view) {
    if (view != EnumView::StarsMultiplierProgress) return;
    const StarsTempData& stars = Datas::Temp().stars;
    StarsMultiplierViewRefs& refs = *Refs::StarsMultiplierView;
    AssignFormatted(refs.multiplierText->text, "{}X", stars.starsMultiplier);
    if (stars.multiplierProgressDecreaseStopped || !refs.imageToRotate)
        return;  // the swing-back tween turns it
    const float angle =
        Settings::Stars->starsMultiplier.progressMaxAngle * (1.0f - stars.starsMultiplierProgress / 100.0f);
    refs.imageToRotate->SetLocalEulerAngles(platform::Vec3(0.0f, 0.0f, angle));
}

void StarsMultiplierViewSystem::Update() {
    OnRefresh(EnumView::StarsMultiplierProgress);
}

}  // namespace GAME
