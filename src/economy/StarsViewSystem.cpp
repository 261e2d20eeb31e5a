/*
 * Turns each award of stars into a batch of icons flying along a scene path, and counts an award
 * on screen only as its icons land. A star's instance id sits in _stars while it flies and moves
 * to _idle once it is hidden for reuse, so objects are looked up by id and may have gone in the
 * meantime. A level start resets the shown count, clears flights and tops up the hidden stars
 * before drawing. Landing runs from a tween callback into this system, so flights have to be
 * removed before it is disabled.
 */
#include "economy/StarsViewSystem.h"

#include <algorithm>
#include <array>
#include <span>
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
    // A continue must not go through Init: a failure has cleared starsCount, so copying it would
    // reset the visible count to 0.
    s.On<&StarsViewSystem::TryDrawOnContinue>(Events::Levels.ContinueLevel, this);
    s.On<&StarsViewSystem::ShowAddStarsEffect>(Events::Stars.Add, this);
}

void StarsViewSystem::OnDisable() {
    ViewSystem::OnDisable();
    RemoveAllAddStarsEffects();
}

void StarsViewSystem::Init() {
    Datas::Temp().stars.starsVisibleCount = Datas::Local().starsCount;
    // Runs before PrepareStars so that stars caught in flight count towards the ready ones: with 3
    // in flight and none idle, only 1 is created.
    RemoveAllAddStarsEffects();
    PrepareStars();
    TryDraw();
}

void StarsViewSystem::PrepareStars() {
    // Made while the level starts, so the level's first matches fly stars that are already there.
    const StarsViewRefs& refs = *Refs::StarsView;
    if (!refs.starsParent || refs.starsPath.empty()) return;
    const AddStarsEffectSettings& s = Settings::Stars->addStarsEffect;
    while (_idle.size() < kReadyStars) {
        platform::GameObject& star = MakeStar(*refs.starsParent, s.starTemplate);
        star.SetActive(false);
        _idle.push_back(star.InstanceId());
    }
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
    const int shown =
        Datas::Local().completeLevelsCount + (GameStatesSystem::Has(EnumGameState::Running) ? 1 : 0);
    AssignFormatted(refs.levelText->text, "Level {}", shown);
    AssignAmount(refs.starsText->text, Datas::Temp().stars.starsVisibleCount);
}

void StarsViewSystem::ShowAddStarsEffect(int count) {
    if (count <= 0) return;
    // FlyStars reads the path's first point, so an empty path must not reach it.
    if (Refs::StarsView->starsPath.empty()) {
        for (int i = 0; i < count; ++i) AddVisibleStar();
        return;
    }
    StartRoutine(FlyStars(count));
}

platform::Routine StarsViewSystem::FlyStars(int count) {
    const StarsViewRefs& refs = *Refs::StarsView;
    const AddStarsEffectSettings& s = Settings::Stars->addStarsEffect;
    platform::Engine& engine = GetObject().GetEngine();
    // The path's points are read once, when the batch starts; the star starts on the first one. They
    // live in the routine's (pooled) frame; only a path longer than that holds needs the heap.
    const platform::Vec3 launch = refs.starsPath.front()->GetPosition();
    std::array<platform::Vec3, 8> held{};
    std::vector<platform::Vec3> longer;  // only for a path of more points than `held` has room for
    // The launch point is left out of the targets: 4 path points give n = 3, and a single point
    // still gives n = 1. Up to 9 points fit in held.
    const std::size_t n = std::max<std::size_t>(refs.starsPath.size(), 2) - 1;
    if (n > held.size()) longer.resize(n);
    const std::span<platform::Vec3> through =
        longer.empty() ? std::span<platform::Vec3>(held.data(), n) : std::span<platform::Vec3>(longer);
    through[0] = launch;  // a path of one point flies to where it starts
    // With two or more points, the first pass overwrites the launch position stored in through[0].
    for (std::size_t i = 1; i < refs.starsPath.size(); ++i) through[i - 1] = refs.starsPath[i]->GetPosition();
    for (int i = 0; i < count; ++i) {
        platform::GameObject& object = TakeStar(*refs.starsParent, s.starTemplate);
        const uint64_t id = object.InstanceId();
        // Recorded before the tweens start, so RemoveAllAddStarsEffects can find the star at any
        // moment of its flight.
        _stars.push_back(id);
        platform::Transform& t = object.transform;
        t.SetPosition(launch);
        t.localScale = platform::Vec3(s.startScale);
        engine.Tweens().Path(t, through, s.moveTime, 10).SetCurve(s.moveEase).OnComplete([this, id] {
            Land(id);
        });
        engine.Tweens().Scale(t, platform::Vec3(1.0f), s.moveTime);
        // Stopping the routines during this wait drops the batch's stars that have not launched
        // yet.
        co_await platform::Wait{s.delayBetweenStars};
    }
}

platform::GameObject& StarsViewSystem::TakeStar(platform::RectTransform& parent,
                                                const platform::UiIconTemplate& icon) {
    platform::Engine& engine = GetObject().GetEngine();
    // A star that landed waits hidden under the same parent: reused, a match's flight creates nothing.
    while (!_idle.empty()) {
        const uint64_t id = _idle.back();
        _idle.pop_back();
        platform::GameObject* star = engine.FindByInstanceId(id);
        // The id is already popped, so a destroyed star or one under another parent is simply
        // skipped and the loop still ends.
        if (!star || star->transform.GetParent() != &parent.GetTransform()) continue;
        engine.Tweens().Kill(&star->transform, false);
        star->SetActive(true);
        return *star;
    }
    return MakeStar(parent, icon);
}

platform::GameObject& StarsViewSystem::MakeStar(platform::RectTransform& parent,
                                                const platform::UiIconTemplate& icon) {
    return platform::UiBuilder::CreateIcon(parent, "FlyingStar", icon).GetObject();
}

void StarsViewSystem::PutAway(uint64_t starId) {
    platform::Engine& engine = GetObject().GetEngine();
    platform::GameObject* star = engine.FindByInstanceId(starId);
    if (!star) return;
    // Stops the growth tween too if it is still running, so it cannot go on scaling a star that
    // has been reused.
    engine.Tweens().Kill(&star->transform, false);
    if (_idle.size() < kMaxPutAway) {
        star->SetActive(false);
        _idle.push_back(starId);
    } else {
        engine.Destroy(*star);
    }
}

void StarsViewSystem::AddVisibleStar() {
    Datas::Temp().stars.starsVisibleCount += 1;
    OnRefresh(EnumView::Stars);
    const AddStarsEffectSettings& s = Settings::Stars->addStarsEffect;
    // Each half gets its own tween, the second delayed by the first: 0.4 seconds in all means 0.2
    // up, then 0.2 back to scale 1.
    const float half = s.iconBounceScaleTime * 0.5f;
    auto& tweens = GetObject().GetEngine().Tweens();
    const auto bounce = [&](platform::Transform* t, float scale) {
        if (!t) return;
        tweens.Scale(*t, platform::Vec3(scale), half);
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
    PutAway(starId);
}

void StarsViewSystem::RemoveAllAddStarsEffects() {
    // Routines stop first, so no batch can launch another star after the clearing.
    StopAllRoutines();
    // Killing without completion keeps Land from running here; it would erase from _stars during
    // this loop.
    for (const uint64_t id : _stars) PutAway(id);
    _stars.clear();
}

}  // namespace GAME
