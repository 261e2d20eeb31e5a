/*
 * Lets the shown star count trail the earned one, so the number climbs as icons arrive. An add
 * event starts a coroutine that launches icons one at a time; a tween carries each along the path,
 * and its completion raises the count, redraws the labels and bounces the counter. The list of
 * instance ids links these steps: a launch appends, a landing erases, and a level start or a
 * disable clears whatever is left. Visibility is separate and simply the opposite of the lobby's.
 */
#include "economy/StarsViewSystem.h"

#include <algorithm>
#include <utility>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameStatesSystem.h"
#include "core/LabelText.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "economy/StarsSettings.h"
#include "economy/StarsViewRefs.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/ViewPanel.h"

namespace GAME {

std::span<const EnumView> StarsViewSystem::DependsOn() const {
    static constexpr EnumView deps[] = {EnumView::Lobby};
    return deps;
}

void StarsViewSystem::SubscribeMore(platform::Subscriptions& s) {
    s.On<&StarsViewSystem::Init>(Events::Levels.StartLevel, this);
    s.On<&StarsViewSystem::TryDrawOnContinue>(Events::Levels.ContinueLevel, this);
    s.On<&StarsViewSystem::ShowAddStarsEffect>(Events::Stars.Add, this);
}

void StarsViewSystem::OnDisable() {
    ViewSystem::OnDisable();
    RemoveAllAddStarsEffects();
}

void StarsViewSystem::Init() {
    // Stars removed below will not add their 1, so the count jumps straight to the earned total.
    Datas::Temp().stars.starsVisibleCount = Datas::Local().starsCount;
    RemoveAllAddStarsEffects();
    TryDraw();
}

void StarsViewSystem::TryDraw() {
    Views::Draw(EnumView::Stars, !Views::IsActive(EnumView::Lobby));
}

void StarsViewSystem::OnShow(EnumView view) {
    if (view == EnumView::Stars) Refs::StarsView->view->Show();
}

void StarsViewSystem::OnHide(EnumView view) {
    if (view == EnumView::Stars) Refs::StarsView->view->Hide();
}

void StarsViewSystem::OnRefresh(EnumView view) {
    if (view != EnumView::Stars) return;
    StarsViewRefs& refs = *Refs::StarsView;
    // With 4 levels complete the label reads 5 while Running and 4 otherwise; if completion raises
    // the count to 5 as Running ends, it stays at 5.
    const int shown =
        Datas::Local().completeLevelsCount + (GameStatesSystem::Has(EnumGameState::Running) ? 1 : 0);
    AssignFormatted(refs.levelText->text, "Level {}", shown);
    AssignAmount(refs.starsText->text, Datas::Temp().stars.starsVisibleCount);
}

void StarsViewSystem::ShowAddStarsEffect(int count) {
    if (count <= 0) return;
    if (Refs::StarsView->starsPath.empty()) {
        for (int i = 0; i < count; ++i) AddVisibleStar();
        return;
    }
    StartRoutine(FlyStars(count));
}

platform::Routine StarsViewSystem::FlyStars(int count) {
    // These references are held across the waits, so the refs and settings must outlive the batch.
    // The caller has already ruled out an empty path, which front() needs.
    const StarsViewRefs& refs = *Refs::StarsView;
    const AddStarsEffectSettings& s = Settings::Stars->addStarsEffect;
    platform::Engine& engine = GetObject().GetEngine();
    // The path's points are read once, when the batch starts; the star starts on the first one.
    const platform::Vec3 launch = refs.starsPath.front()->GetPosition();
    std::vector<platform::Vec3> through;
    through.reserve(refs.starsPath.size());
    for (std::size_t i = 1; i < refs.starsPath.size(); ++i)
        through.push_back(refs.starsPath[i]->GetPosition());
    // With a single point the star flies to where it already is, so it still grows and lands after
    // moveTime.
    if (through.empty()) through.push_back(launch);
    for (int i = 0; i < count; ++i) {
        platform::Image& star =
            platform::UiBuilder::CreateIcon(*refs.starsParent, "FlyingStar", s.starTemplate);
        platform::GameObject& object = star.GetObject();
        const uint64_t id = object.InstanceId();
        // Recorded before the wait below, so a removal between two launches finds this star too.
        _stars.push_back(id);
        platform::Transform& t = object.transform;
        t.SetPosition(launch);
        t.localScale = platform::Vec3(s.startScale);
        engine.Tweens().Path(t, through, s.moveTime, 10).SetCurve(s.moveEase).OnComplete([this, id] {
            Land(id);
        });
        engine.Tweens().Scale(t, platform::Vec3(1.0f), s.moveTime);
        // Landings do not wait for the batch: with a delay of 0.1 and a moveTime of 0.5, three
        // stars launch at 0, 0.1 and 0.2 and land at about 0.5, 0.6 and 0.7.
        co_await platform::Wait{s.delayBetweenStars};
    }
}

void StarsViewSystem::AddVisibleStar() {
    Datas::Temp().stars.starsVisibleCount += 1;
    OnRefresh(EnumView::Stars);
    const AddStarsEffectSettings& s = Settings::Stars->addStarsEffect;
    const float half = s.iconBounceScaleTime * 0.5f;
    auto& tweens = GetObject().GetEngine().Tweens();
    const auto bounce = [&](platform::Transform* t, float scale) {
        if (!t) return;
        tweens.Scale(*t, platform::Vec3(scale), half);
        // The way back is delayed by the length of the way up: a bounce of 0.2 seconds rises for
        // 0.1, then falls for 0.1.
        tweens.Scale(*t, platform::Vec3(1.0f), half).SetDelay(half);
    };
    bounce(Refs::StarsView->icon, s.iconMaxScale);
    // The whole pill pops with its icon, so the landing reads from the corner of the eye.
    bounce(Refs::StarsView->counter, Refs::StarsView->counterPopScale);
}

void StarsViewSystem::Land(uint64_t starId) {
    AddVisibleStar();
    const auto it = std::find(_stars.begin(), _stars.end(), starId);
    if (it != _stars.end()) _stars.erase(it);
    platform::Engine& engine = GetObject().GetEngine();
    // Looked up by id because the object may be gone by now; the star has been counted either way.
    if (platform::GameObject* star = engine.FindByInstanceId(starId)) engine.Destroy(*star);
}

void StarsViewSystem::RemoveAllAddStarsEffects() {
    // Routines stop first, so no batch can launch another star after the list is cleared.
    StopAllRoutines();
    if (!_stars.empty()) {
        platform::Engine& engine = GetObject().GetEngine();
        for (const uint64_t id : _stars) {
            if (platform::GameObject* star = engine.FindByInstanceId(id)) {
                // Killed without completing: a completion would call Land, which erases from the
                // list this loop is walking.
                engine.Tweens().Kill(&star->transform, false);
                engine.Destroy(*star);
            }
        }
    }
    _stars.clear();
}

}  // namespace GAME
