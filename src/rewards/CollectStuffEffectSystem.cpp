/*
 * Turns one CollectStuff request into a row of icons that fly to a counter, and reports the amount
 * piece by piece as they land. Request animates the floating text, then creates the icons one
 * after another and starts an Arrival routine for each. Arrival waits out the flight, bounces the
 * destination, raises StuffCollected with that icon's share and removes the icon. ObjectsCount and
 * Share must be given the same rate and count, because the shares add up to the request only for
 * that number of icons. Init records where the texts start, and requests depend on those
 * positions.
 */
#include "rewards/CollectStuffEffectSystem.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "core/Events.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/services/Random.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "rewards/CollectStuffEffectRefs.h"
#include "rewards/CollectStuffEffectSettings.h"

namespace GAME {

namespace {

// Nearest integer, halves to the even neighbour (the default rounding mode).
int Nearest(float value) {
    return static_cast<int>(std::nearbyint(value));
}

// Starts at one corner and goes a random distance along each of the two edges that meet there, so
// the point stays inside the rectangle even when it is rotated.
platform::Vec3 RandomPointOf(const platform::RectTransform& zone) {
    const auto c = zone.GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
    const platform::Vec3 u = c[1] - c[0];
    const platform::Vec3 v = c[3] - c[0];
    const float lu = glm::length(u);
    const float lv = glm::length(v);
    platform::Vec3 p = c[0];
    // u / lu is the edge's direction. A zone with no extent along an edge skips that step, which
    // would otherwise divide by zero.
    if (lu > 0.0f) p += u / lu * platform::Random::Range(0.0f, lu);
    if (lv > 0.0f) p += v / lv * platform::Random::Range(0.0f, lv);
    return p;
}

}  // namespace

int CollectStuffEffectSystem::ObjectsCount(float objectsPerStuff, int count) {
    const float product = objectsPerStuff * static_cast<float>(count);
    // Written as a negated comparison so that NaN is turned away too, along with zero and negative
    // products.
    if (!(product > 0.0f)) return 0;
    // Rounded up so that a small amount still gets an icon: 0.2 icons per unit and a count of 3
    // give 0.6, so one icon flies.
    return static_cast<int>(std::ceil(product));
}

int CollectStuffEffectSystem::Share(float objectsPerStuff, int count, int objId, int objectsCount) {
    // Cumulative rounding: each icon carries the step of the rounded running total, so the shares
    // telescope to exactly `count`.
    const auto landedAfter = [&](int icons) { return Nearest(static_cast<float>(icons) / objectsPerStuff); };
    // The last icon takes whatever is left. At 0.5 icons per unit and a count of 5 there are 3
    // icons; the rounded totals after one and two are 2 and 4, so the shares are 2, 2 and 1.
    if (objId >= objectsCount - 1) return count - landedAfter(objectsCount - 1);
    // A share can be 0 when there are more icons than units: at 2 icons per unit and a count of 3,
    // the six icons carry 0, 1, 1, 0, 0 and 1.
    return landedAfter(objId + 1) - landedAfter(objId);
}

void CollectStuffEffectSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&CollectStuffEffectSystem::Init>(Events::Levels.GameStarted, this);
    s.On<&CollectStuffEffectSystem::CollectStuff>(Events::CollectStuff, this);
}

void CollectStuffEffectSystem::OnDisable() {
    platform::System::OnDisable();
    // Ends both the spawning loops and the waiting arrivals, so shares that have not landed are no
    // longer reported.
    StopAllRoutines();
}

void CollectStuffEffectSystem::Init() {
    // Cleared first, because Init runs at each GameStarted and TextStartOf returns the first
    // match, which would be an outdated position.
    _textStarts.clear();
    if (!Refs::CollectStuffEffects) return;
    for (const StuffRefs& s : Refs::CollectStuffEffects->stuffs) {
        if (!s.coinsAddedText) continue;
        const platform::Vec3 p = s.coinsAddedText->GetTransform().GetPosition();
        // Remembered because Request moves the text; each new rise has to begin here and not where
        // the last one ended.
        _textStarts.push_back(TextStart{s.type, platform::Vec2(p.x, p.y)});
        s.coinsAddedText->color.a = 0.0f;
    }
}

platform::Vec2 CollectStuffEffectSystem::TextStartOf(EnumStuff stuff) const {
    for (const TextStart& t : _textStarts)
        if (t.type == stuff) return t.position;
    return platform::Vec2(0.0f);
}

void CollectStuffEffectSystem::CollectStuff(EnumStuff stuff, int count) {
    // Each request runs in a routine of its own, so several can overlap, even for the same kind.
    StartRoutine(Request(stuff, count));
}

platform::Routine CollectStuffEffectSystem::Request(EnumStuff stuff, int count) {
    const CollectStuffEffectSettings& settings = *Settings::CollectStuffEffect;
    const StuffSettings* kind = FindStuffSettings(settings, stuff);
    StuffRefs* refs = Refs::CollectStuffEffects ? FindStuffRefs(*Refs::CollectStuffEffects, stuff) : nullptr;
    if (!kind || !refs) co_return;  // required content; the loader checks the settings side
    platform::Engine& engine = GetObject().GetEngine();
    platform::TweenEngine& tweens = engine.Tweens();

    if (platform::Text* text = refs->coinsAddedText) {
        text->text = fmt::format("+{}", count);
        text->GetObject().SetActive(kind->showText);
        platform::Transform& t = text->GetTransform();
        // Stops the rise of an earlier request, which would otherwise keep pulling the text away
        // from its start position.
        tweens.Kill(&t);
        const platform::Vec2 start = TextStartOf(stuff);
        t.SetPosition(platform::Vec3(start.x, start.y, 0.0f));
        // Authored in reference pixels: scaled like the canvas, the rise looks the same on every screen.
        const float rise = settings.textMoveY * t.GetLossyScale().y;
        // With textMoveY 100 and a vertical scale of 0.5, the text rises 50 units in world space.
        tweens.Move(t, platform::Vec3(start.x, start.y + rise, 0.0f), settings.textMoveTime);
        // The fades run on the text and the move on its transform, so each needs its own Kill. A
        // delayed fade-out left from an earlier request would hide the new text too soon.
        tweens.Kill(text);
        text->color.a = 0.0f;
        tweens.Fade(*text, 1.0f, settings.textShowTime);
        // The delay counts from the request, not from the end of the fade-in: a delay of 1.0 and a
        // fade time of 0.3 leave the text invisible after 1.3 seconds.
        tweens.Fade(*text, 0.0f, settings.textFadeTime).SetDelay(settings.textHideDelay);
    }

    // A count of 0 or less gives no icons, so the request ends without raising StuffCollected.
    const int objectsCount = ObjectsCount(kind->objectsPerStuff, count);
    for (int objId = 0; objId < objectsCount; ++objId) {
        platform::RectTransform* parent =
            refs->parent ? refs->parent->GetObject().GetComponent<platform::RectTransform>() : nullptr;
        if (!parent || !refs->destination) co_return;
        platform::Image& icon = platform::UiBuilder::CreateIcon(*parent, "CollectIcon", kind->iconTemplate);
        platform::Transform& t = icon.GetTransform();
        const platform::Vec3 from =
            refs->spawnZone ? RandomPointOf(*refs->spawnZone) : refs->destination->GetPosition();
        t.SetPosition(platform::Vec3(from.x, from.y, 0.0f));
        // Read once per icon at its creation; an icon already in flight does not follow a counter
        // that moves.
        const platform::Vec3 to = refs->destination->GetPosition();
        auto move = tweens.Move(t, platform::Vec3(to.x, to.y, 0.0f), settings.moveTime);
        if (!settings.moveEase.IsEmpty()) move.SetCurve(settings.moveEase);
        // Started together with the move and waiting the same moveTime, so the share is reported
        // as the icon arrives. The icon is passed by id because it may be gone by then.
        StartRoutine(Arrival(stuff, icon.GetObject().InstanceId(), objId, objectsCount, count));
        t.localScale = platform::Vec3(kind->startScale);
        tweens.Scale(t, platform::Vec3(1.0f), settings.moveTime);
        // Staggers the icons: with 0.1 between spawns and a flight of 0.5, the third icon lands
        // about 0.7 seconds after the first was created.
        co_await platform::Wait{settings.delayBetweenSpawn};
    }
}

platform::Routine CollectStuffEffectSystem::Arrival(EnumStuff stuff, uint64_t iconId, int objId,
                                                    int objectsCount, int count) {
    const CollectStuffEffectSettings& settings = *Settings::CollectStuffEffect;
    co_await platform::Wait{settings.moveTime};
    // Looked up again after the wait, since the references may have changed during the flight;
    // without a destination only the bounce is skipped.
    StuffRefs* refs = Refs::CollectStuffEffects ? FindStuffRefs(*Refs::CollectStuffEffects, stuff) : nullptr;
    if (refs && refs->destination) {
        // Earlier bounces of the destination are left running: they end on the same scale.
        const float half = settings.iconBounceScaleTime * 0.5f;
        platform::TweenEngine& tweens = GetObject().GetEngine().Tweens();
        tweens.Scale(*refs->destination, platform::Vec3(settings.iconMaxScale), half);
        // Delayed by the first half so that shrinking begins when growing ends: a bounce time of
        // 0.2 means 0.1 up and 0.1 down.
        tweens.Scale(*refs->destination, platform::Vec3(1.0f), half).SetDelay(half);
    }
    const StuffSettings* kind = FindStuffSettings(settings, stuff);
    const float perStuff = kind ? kind->objectsPerStuff : 1.0f;
    // Raised for every icon, including one whose share is 0; the flag marks the icon created last.
    Events::StuffCollected.Raise(stuff, Share(perStuff, count, objId, objectsCount),
                                 objId >= objectsCount - 1);
    co_await platform::NextFrame{};
    platform::Engine& engine = GetObject().GetEngine();
    // Finding the icon by id gives null if it was already destroyed, and then there is nothing
    // left to remove.
    if (platform::GameObject* icon = engine.FindByInstanceId(iconId)) engine.Destroy(*icon);
}

}  // namespace GAME
