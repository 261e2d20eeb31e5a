#include "levels/TutorialSystem.h"

#include <cmath>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameStatesSystem.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "items/ItemRefs.h"
#include "levels/ItemModelRefs.h"
#include "levels/TutorialLevelRefs.h"
#include "levels/TutorialSettings.h"
#include "levels/TutorialViewRefs.h"
#include "platform/engine/Engine.h"
#include "platform/input/Camera.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ViewPanel.h"

namespace GAME {

namespace {

using S = EnumGameState;
constexpr S kTutorialState[] = {S::Tutorial};

bool Has(const ItemTempData& item, EnumItemState state) {
    for (EnumItemState s : item.states)
        if (s == state) return true;
    return false;
}

bool InPlay(const ItemTempData& item) {
    return !Has(item, EnumItemState::Matched) && !Has(item, EnumItemState::AtHole);
}

// The live scene item of that id, or null (items are destroyed when another level is generated).
ItemRefs* FindSceneItem(int id) {
    for (ItemRefs* item : Refs::Items)
        if (item && item->id == id && !item->GetObject().IsDestroyed() && item->body) return item;
    return nullptr;
}

void SetAlpha(platform::Image& image, float alpha) {
    image.color.a = alpha;
}

}  // namespace

void TutorialSystem::SubscribeMore(platform::Subscriptions& s) {
    s.On<&TutorialSystem::TryStartTutorial>(Events::Levels.GameStarted, this);
    s.On<&TutorialSystem::GenerateTutorialLevel>(Events::Levels.StartLevel, this);
    s.On<&TutorialSystem::HideTutorial>(Events::Items.Catch, this);
    s.On<&TutorialSystem::TryShowTutorialOnRelease>(Events::Items.Release, this);
    s.On<&TutorialSystem::TryShowTutorialOnRelease>(Events::Items.StartedMovingToHolePoint, this);
    s.On<&TutorialSystem::TryFinishTutorial>(Events::Items.Match, this);
}

void TutorialSystem::OnDisable() {
    ViewSystem::OnDisable();
    StopAllRoutines();
    _hasTutorialCoroutine = false;
}

void TutorialSystem::TryStartTutorial() {
    if (Datas::Local().completeLevelsCount != 0) return;
    Events::GameStates.Add.Raise(kTutorialState);
    Events::Levels.StartLevel.Raise();
    Views::Show(EnumView::Tutorial);
}

void TutorialSystem::GenerateTutorialLevel() {
    if (!GameStatesSystem::Has(S::Tutorial)) return;
    const TutorialLevelRefs& level = *Refs::TutorialLevel;
    // The tutorial is the first level of its scene: anything still listed belongs to a scene that was
    // unloaded (a reload keeps Datas), its objects are gone, so the entries are dropped unread.
    Datas::Temp().items.clear();
    Refs::Items.clear();
    for (std::size_t i = 0; i < level.points.size(); ++i) {
        const int groupId = level.groupIds[i];
        ItemModelRefs* model = level.models[static_cast<std::size_t>(groupId)];
        Events::Levels.SpawnItem.Raise(model, static_cast<int>(i), groupId, level.points[i]->GetPosition(),
                                       model->TemplateEulerAngles());
    }
    // Experience per item divides by this; the tutorial is a level of its own items.
    Datas::Temp().maxItemsCountAtCurrentLevel = static_cast<int>(level.points.size());
    Events::Levels.LevelGenerated.Raise();
}

void TutorialSystem::OnShow(EnumView view) {
    if (view != EnumView::Tutorial) return;
    TutorialViewRefs& refs = *Refs::TutorialView;
    refs.view->Show();
    SetAlpha(*refs.handImage, 0.0f);
    SetAlpha(*refs.pointerImage, 0.0f);
    TryShowTutorial();
}

void TutorialSystem::OnHide(EnumView view) {
    if (view == EnumView::Tutorial) Refs::TutorialView->view->Hide();
}

void TutorialSystem::TryShowTutorial() {
    // After the tutorial, releases and placements of ordinary levels must not bring the hint back.
    if (!GameStatesSystem::Has(S::Tutorial)) return;
    if (_hasTutorialCoroutine) return;
    _hasTutorialCoroutine = true;
    _tutorialCoroutine = StartRoutine(TryShowTutorialCoroutine());
}

void TutorialSystem::HideTutorial(int /*itemId*/) {
    if (!GameStatesSystem::Has(S::Tutorial)) return;
    StopHint();
    FadeOutHint();
}

void TutorialSystem::TryFinishTutorial() {
    if (Datas::Local().completeLevelsCount != 0) return;
    // A second match of the tutorial level has nothing left to finish.
    if (!GameStatesSystem::Has(S::Tutorial)) return;
    Events::GameStates.Remove.Raise(kTutorialState);
    // The hint would otherwise go on pointing into the next levels.
    StopHint();
    FadeOutHint();
    Views::Hide(EnumView::Tutorial);
}

void TutorialSystem::StopHint() {
    if (_hasTutorialCoroutine) StopRoutine(_tutorialCoroutine);
    _hasTutorialCoroutine = false;
    _tutorialCoroutine = {};
}

void TutorialSystem::FadeOutHint() {
    TutorialViewRefs& refs = *Refs::TutorialView;
    const TutorialSettings& settings = *Settings::Tutorial;
    auto& tweens = GetObject().GetEngine().Tweens();
    tweens.Kill(refs.handImage);
    tweens.Fade(*refs.handImage, 0.0f, settings.handFadeTime);
    tweens.Kill(refs.pointerImage);
    tweens.Fade(*refs.pointerImage, 0.0f, settings.pointerFadeTime);
}

int TutorialSystem::ChooseItemToPoint() {
    const auto& items = Datas::Temp().items;
    for (const ItemTempData& atHole : items) {
        if (!Has(atHole, EnumItemState::AtHole) || Has(atHole, EnumItemState::Matched)) continue;
        // Its partner must still be in play: a matched one has sunk, one at the hole needs no pointing.
        for (const ItemTempData& partner : items)
            if (partner.groupId == atHole.groupId && partner.id != atHole.id && InPlay(partner))
                return partner.id;
        return -1;
    }
    for (const ItemTempData& item : items)
        if (InPlay(item)) return item.id;
    return -1;
}

platform::Routine TutorialSystem::TryShowTutorialCoroutine() {
    for (;;) {
        co_await platform::Wait{Settings::Tutorial->delayBetweenTutorials};
        const float cycle = PlayHint();
        if (cycle < 0.0f) co_return;  // nothing to point at: the hint stops here
        co_await platform::Wait{cycle};
    }
}

float TutorialSystem::PlayHint() {
    const int itemId = ChooseItemToPoint();
    if (itemId < 0) return -1.0f;
    ItemRefs* item = FindSceneItem(itemId);
    const platform::Camera* camera = Refs::Camera;
    if (!item || !camera) return -1.0f;

    TutorialViewRefs& refs = *Refs::TutorialView;
    const TutorialSettings& settings = *Settings::Tutorial;
    const platform::Vec3 viewport = camera->WorldToViewportPoint(item->body->GetTransform().GetPosition());
    const auto corners = refs.viewRect->GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
    const platform::Vec3 start =
        corners[0] + viewport.y * (corners[1] - corners[0]) + viewport.x * (corners[3] - corners[0]);
    const platform::Vec3 end = refs.holeCenter->GetPosition();

    // The speed is authored in the canvas's reference pixels; the corners are in screen pixels.
    const platform::Transform* canvas = refs.viewRect->GetTransform().GetParent();
    const float scale = canvas ? canvas->GetLossyScale().x : 1.0f;
    const float distance = glm::length(end - start) / (scale > 0.0f ? scale : 1.0f);
    const float fade = settings.handFadeTime;
    const float moveDelay = settings.handMoveDelay;
    const float move = settings.handMoveSpeed > 0.0f ? distance / settings.handMoveSpeed : 0.0f;
    const float slideEnd = move + fade + moveDelay;

    auto& tweens = GetObject().GetEngine().Tweens();
    platform::Image& hand = *refs.handImage;
    platform::Transform& handTransform = hand.GetTransform();
    handTransform.SetPosition(start);
    tweens.Kill(&hand);
    tweens.Kill(&handTransform);
    SetAlpha(hand, 0.0f);
    tweens.Fade(hand, 1.0f, fade);
    tweens.Move(handTransform, end, move).SetDelay(fade + moveDelay);
    tweens.Fade(hand, 0.0f, fade).SetDelay(slideEnd + settings.handFadeOutDelay);

    platform::Image& pointer = *refs.pointerImage;
    SetAlpha(pointer, 0.0f);
    tweens.Kill(&pointer);
    tweens.Fade(pointer, 1.0f, settings.pointerFadeTime).SetDelay(settings.pointerFadeInDelay);
    tweens.Fade(pointer, 0.0f, settings.pointerFadeTime).SetDelay(slideEnd + settings.pointerFadeOutDelay);

    return slideEnd + settings.pointerFadeOutDelay + settings.pointerFadeTime;
}

}  // namespace GAME
