/*
 * Redraws the multiplier widget every frame from temp data, while events show it and start the
 * kick and the swing back. Two owners share the dial's rotation: a tween during the drain pause
 * and OnRefresh otherwise, switched by the pause flag. The body's size is held in _bodyScale,
 * which a rise sets past its target and Update eases back.
 */
#include "economy/StarsMultiplierViewSystem.h"

#include <algorithm>
#include <cmath>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/LabelText.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "economy/StarsMultiplierViewRefs.h"
#include "economy/StarsSettings.h"
#include "platform/engine/Engine.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"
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
    // At 3X with 0.05 per step the target is 1.1 and the kick 1.298. The factor comes after the
    // cap, so the kick may pass maxScale.
    _bodyScale = TargetScale() * kRisePop;  // a kick past the new size, settling in Update
    platform::Transform* dial = Refs::StarsMultiplierView->imageToRotate;
    if (!dial) return;
    // The tween lasts as long as one match's drain pause, when OnRefresh leaves the rotation
    // alone, and ends at 0 degrees, the angle of a full progress of 100.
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
    const std::vector<platform::Color>& steps = refs.look.stepColors;
    // Without step colours the widget keeps the calm colour and an empty ring even at 2X and
    // above.
    const bool running = stars.starsMultiplier >= 2 && !steps.empty();
    // With three colours, 2X takes index 0, 4X index 2 and 9X index 2 again. The running test
    // keeps both subtractions from going below 0.
    const platform::Color step =
        running ? steps[std::min(static_cast<std::size_t>(stars.starsMultiplier - 2), steps.size() - 1)]
                : refs.look.calmText;
    refs.multiplierText->color = step;
    if (refs.drainRing) {
        refs.drainRing->color = step;
        refs.drainRing->fillAmount =
            running ? std::clamp(stars.starsMultiplierProgress / 100.0f, 0.0f, 1.0f) : 0.0f;
    }
    // Comes after the text and the ring, which are still redrawn during the pause.
    if (stars.multiplierProgressDecreaseStopped || !refs.imageToRotate)
        return;  // the swing-back tween turns it
    // With a maximum of 90 degrees, progress 25 gives 90 * 0.75 = 67.5.
    const float angle =
        Settings::Stars->starsMultiplier.progressMaxAngle * (1.0f - stars.starsMultiplierProgress / 100.0f);
    refs.imageToRotate->SetLocalEulerAngles(platform::Vec3(0.0f, 0.0f, angle));
}

float StarsMultiplierViewSystem::TargetScale() const {
    const MultiplierDialLook& look = Refs::StarsMultiplierView->look;
    const int steps = std::max(Datas::Temp().stars.starsMultiplier - 1, 0);
    // With 0.1 per step and a maxScale of 1.25, 3X gives 1.2 and 5X is held at 1.25.
    return std::min(1.0f + look.growPerStep * static_cast<float>(steps), look.maxScale);
}

void StarsMultiplierViewSystem::Update() {
    OnRefresh(EnumView::StarsMultiplierProgress);
    platform::Transform* body = Refs::StarsMultiplierView ? Refs::StarsMultiplierView->body : nullptr;
    if (!body) return;
    // Eases towards the size of the multiplier on game time: grows with a chain, shrinks on a drop.
    const float target = TargetScale();
    // The exponential makes the easing independent of the frame rate: for a steady target, two
    // frames of 0.05 seconds close the same share of the gap as one of 0.1, about 63 percent. The
    // share does not pass 1, so the size settles without overshooting.
    _bodyScale += (target - _bodyScale) * (1.0f - std::exp(-kSettleRate * platform::Time::DeltaTime()));
    body->localScale = platform::Vec3(_bodyScale);
}

}  // namespace GAME
