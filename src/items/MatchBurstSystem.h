#pragma once
// MatchBurstSystem: the payoff of a match at the hole: a burst of sparkles, a ring flash that widens
// and fades, and a rising "+1" with "x{n}" beside it while the multiplier runs (n: the multiplier the
// match was worth, the stars it earned). It lives on the UI object that follows the hole on screen;
// the scene builds its pieces and fills the fields below.
//
// Handles  Items.Matched (a burst is due), Stars.MultiplierIncreased (the due burst's "x{n}"),
//          Levels.LevelGenerated, Levels.LevelFailed, Levels.QuitLevel, Views.Show(Lobby) (clears
//          every burst in flight)
// Raises   nothing.
//
// Contracts
//   - A burst starts in the first Update after Items.Matched, so the multiplier raised inside the same
//     match (whichever handler runs first) is known: "x{n}" shows for n >= 2, nothing below.
//   - Every burst runs on game time (a pause holds it) and ends after the longer of look.ringTime
//     and look.labelTime; the sparkles are `sparkles` (a ParticleEffect on game time).
//   - The bursts are a fixed pool (`slots`, made by the scene): a match while all are busy takes the
//     oldest. Starting, running and clearing allocate nothing once each label has held its text.
//   - A level that ends by failure or quitting, a new level and the lobby leave no burst behind; the
//     last match of a won level plays out under the level-complete card's fade.

#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace platform {
class GameObject;
class Image;
class ParticleEffect;
class RectTransform;
class Text;
}  // namespace platform

namespace GAME {

enum class EnumView : int;

struct MatchBurstLook {
    float ringStartSize = 0.0f;  // reference pixels
    float ringEndSize = 0.0f;
    float ringTime = 0.0f;  // seconds of the ring's widening and fading
    platform::Color ringColor{1.0f};
    platform::Vec2 labelStart{0.0f};  // the label's start, from the hole
    float labelRise = 0.0f;           // reference pixels it rises
    float labelTime = 0.0f;           // seconds of the label's pop, rise and fade
};

// One burst's pieces: `root` (inactive while idle) holds the ring and the labels.
struct MatchBurstSlot {
    platform::GameObject* root = nullptr;
    platform::Image* ring = nullptr;
    platform::RectTransform* label = nullptr;  // moves and scales "+1" and "x{n}" together
    platform::Text* plus = nullptr;
    platform::Text* times = nullptr;
    float age = -1.0f;  // below 0: idle
};

class MatchBurstSystem : public platform::System {
public:
    MatchBurstLook look;
    std::vector<MatchBurstSlot> slots;
    platform::ParticleEffect* sparkles = nullptr;

    void Update() override;
    // Bursts in flight (for tests and the bot).
    int ActiveCount() const;

protected:
    void Subscribe(platform::Subscriptions& s) override;

private:
    void OnMatched() { ++_due; }
    void OnMultiplierIncreased();
    void OnShow(EnumView view);
    void Clear();
    void StartBurst(int multiplier);
    void Animate(MatchBurstSlot& slot) const;

    int _due = 0;
    int _dueMultiplier = 1;
};

}  // namespace GAME
