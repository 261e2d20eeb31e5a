/*
 * Turns matches into short animations drawn from a fixed set of slots. Event handlers only count
 * the bursts that are due and note their multiplier. Update then starts them, ages every running
 * slot and poses it from its age alone. A slot's age is its whole state: negative means idle, and
 * Clear or the end of its life puts it back there.
 */
#include "items/MatchBurstSystem.h"

#include <algorithm>
#include <cmath>

#include "core/Datas.h"
#include "core/Events.h"
#include "core/LabelText.h"
#include "platform/object/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/RectTransform.h"

namespace GAME {

namespace {

// Cubic ease that is fast at first and slow at the end: t = 0.5 already gives 1 - 0.125 = 0.875.
// The clamp holds the result at 1 once t passes the end.
float EaseOut(float t) {
    const float u = 1.0f - std::clamp(t, 0.0f, 1.0f);
    return 1.0f - u * u * u;
}

// Pops up past full size in the first fifth of the life, settles, then holds.
float Pop(float t) {
    constexpr float kIn = 0.2f;
    if (t >= kIn) return 1.0f;
    const float k = t / kIn;
    // Begins at half size, reaches 1.0 at k = 0.5 and about 1.05 at k = 0.75. The sine is back at
    // zero at k = 1, so the curve meets the held 1.0 without a jump.
    return 0.5f + 0.5f * k + 0.25f * std::sin(k * 3.14159265f);
}

}  // namespace

void MatchBurstSystem::Subscribe(platform::Subscriptions& s) {
    s.On<&MatchBurstSystem::OnMatched>(Events::Items.Matched, this);
    s.On<&MatchBurstSystem::OnMultiplierIncreased>(Events::Stars.MultiplierIncreased, this);
    s.On<&MatchBurstSystem::Clear>(Events::Levels.LevelGenerated, this);
    s.On<&MatchBurstSystem::Clear>(Events::Levels.LevelFailed, this);
    s.On<&MatchBurstSystem::Clear>(Events::Levels.QuitLevel, this);
    s.On<&MatchBurstSystem::OnShow>(Events::Views.Show, this);
}

void MatchBurstSystem::OnMultiplierIncreased() {
    // Raised inside the match with the multiplier already raised: the match was worth one less.
    _dueMultiplier = std::max(_dueMultiplier, Datas::Temp().stars.starsMultiplier - 1);
}

void MatchBurstSystem::OnShow(EnumView view) {
    if (view == EnumView::Lobby) Clear();
}

void MatchBurstSystem::Clear() {
    // Bursts that are due but not started are dropped too, otherwise the next Update would still
    // play them.
    _due = 0;
    _dueMultiplier = 1;
    for (MatchBurstSlot& slot : slots) {
        slot.age = -1.0f;
        if (slot.root) slot.root->SetActive(false);
    }
    if (sparkles) sparkles->Stop();
}

int MatchBurstSystem::ActiveCount() const {
    return static_cast<int>(
        std::count_if(slots.begin(), slots.end(), [](const MatchBurstSlot& s) { return s.age >= 0.0f; }));
}

void MatchBurstSystem::StartBurst(int multiplier) {
    if (sparkles) sparkles->Play();
    if (slots.empty()) return;
    // An idle slot, or the oldest burst makes room.
    MatchBurstSlot* slot = &slots.front();
    for (MatchBurstSlot& s : slots) {
        if (s.age < 0.0f) {
            slot = &s;
            break;
        }
        if (s.age > slot->age) slot = &s;
    }
    slot->age = 0.0f;
    if (slot->times) {
        if (multiplier >= 2)
            AssignFormatted(slot->times->text, "x{}", multiplier);
        else
            slot->times->text.clear();
    }
    if (slot->root) slot->root->SetActive(true);
    Animate(*slot);
}

void MatchBurstSystem::Animate(MatchBurstSlot& slot) const {
    const float age = slot.age;
    if (slot.ring) {
        // A time of zero counts as already finished, which also avoids dividing by zero.
        const float k = look.ringTime > 0.0f ? age / look.ringTime : 1.0f;
        const float size = look.ringStartSize + (look.ringEndSize - look.ringStartSize) * EaseOut(k);
        if (platform::RectTransform* rect = slot.ring->GetRect()) rect->sizeDelta = platform::Vec2(size);
        // k passes 1 when the label outlives the ring, so the clamp keeps alpha from going
        // negative.
        const float fade = std::clamp(1.0f - k, 0.0f, 1.0f);
        slot.ring->color.a = look.ringColor.a * fade;
    }
    if (slot.label) {
        const float t = look.labelTime > 0.0f ? std::clamp(age / look.labelTime, 0.0f, 1.0f) : 1.0f;
        slot.label->SetAnchoredPosition(look.labelStart + platform::Vec2(0.0f, look.labelRise * EaseOut(t)));
        slot.label->GetTransform().localScale = platform::Vec3(Pop(t));
        // Full for the first half of the life, then fading out.
        const float alpha = std::clamp((1.0f - t) * 2.0f, 0.0f, 1.0f);
        if (slot.plus) slot.plus->color.a = alpha;
        if (slot.times) slot.times->color.a = alpha;
    }
}

void MatchBurstSystem::Update() {
    // Bursts started together share one multiplier, which is why it is reset only after the loop.
    // The aging loop below also covers them, so they advance by dt in this same call.
    for (; _due > 0; --_due) StartBurst(_dueMultiplier);
    _dueMultiplier = 1;
    const float dt = platform::Time::DeltaTime();
    const float life = std::max(look.ringTime, look.labelTime);
    for (MatchBurstSlot& slot : slots) {
        if (slot.age < 0.0f) continue;
        slot.age += dt;
        if (slot.age >= life) {
            slot.age = -1.0f;
            if (slot.root) slot.root->SetActive(false);
            continue;
        }
        Animate(slot);
    }
}

}  // namespace GAME
