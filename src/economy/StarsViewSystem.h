#pragma once
// StarsViewSystem: owns the in-level stars counter (EnumView::Stars): "Level {0}", the visible star
// count and the flying stars that raise it as they land.
//
// Handles
//   Levels.StartLevel              Init: starsVisibleCount = starsCount, removes the stars in flight,
//                                  tops the stars put away up to kReadyStars, then TryDraw
//   Levels.ContinueLevel           TryDraw (the visible count is left as it was)
//   Stars.Add(count)               ShowAddStarsEffect: one flight batch of count stars
//   Views.Show / Views.Hide of Lobby   TryDraw: Views.Draw(Stars, Lobby not active)
//   Views.Show / Views.Hide of Stars   shows / hides the panel (animated)
//   Views.Refresh(Stars)           levelText = "Level {n}", n = completeLevelsCount (+ 1 while Running);
//                                  starsText = starsVisibleCount
// Raises Views.Draw(Stars, visible). Each star that lands redraws the view as on Views.Refresh(Stars).
//
// Contracts
//   - A batch (a timed routine; batches overlap freely) reads the world positions of starsPath once,
//     then launches its stars delayBetweenStars game seconds apart: each starts at the first point at
//     startScale, flies a Catmull-Rom path through the points in moveTime (eased by moveEase, 10
//     samples per span) while growing to 1, and on landing adds 1 to starsVisibleCount, refreshes the
//     counter, bounces the icon (up to iconMaxScale and back, iconBounceScaleTime in all; bounces are
//     not stopped, so quick landings stack) and the counter's pill (to counterPopScale, the same
//     timing) and is put away: hidden under its parent for the next flight to reuse (at most
//     kMaxPutAway wait; more are destroyed), so a match's flight creates no objects.
//   - An empty starsPath cannot fly a star: such a batch lands its stars at once (the count must
//     still reach the stars earned).
//   - Stars in flight survive the end of the level until the next StartLevel removes them (routines
//     stopped, tweens killed without completing, objects put away): removed stars never land.
//   - Disabling the system removes the stars in flight (their landing calls back into it).
//   - Redrawing allocates nothing once the labels have held texts of those lengths.
//   - Refs::StarsView and Settings::Stars are filled before the system is enabled.

#include <cstdint>
#include <vector>

#include "core/Views.h"
#include "platform/time/Routine.h"

namespace platform {
class GameObject;
class RectTransform;
struct UiIconTemplate;
}  // namespace platform

namespace GAME {

class StarsViewSystem : public ViewSystem {
public:
    static constexpr std::size_t kReadyStars = 4;
    static constexpr std::size_t kMaxPutAway = 64;

    StarsViewSystem() {
        _stars.reserve(64);
        _idle.reserve(kMaxPutAway);
    }

    void Init();
    void ShowAddStarsEffect(int count);
    void RemoveAllAddStarsEffects();
    // Stars created and not yet landed or removed.
    std::size_t StarsInFlight() const { return _stars.size(); }
    // Stars that landed or were removed, hidden, waiting to fly again.
    std::size_t StarsPutAway() const { return _idle.size(); }

    void OnDisable() override;

protected:
    std::span<const EnumView> DependsOn() const override;
    void TryDraw() override;
    void OnShow(EnumView view) override;
    void OnHide(EnumView view) override;
    void OnRefresh(EnumView view) override;
    void SubscribeMore(platform::Subscriptions& s) override;

private:
    void TryDrawOnContinue() { TryDraw(); }
    platform::Routine FlyStars(int count);
    void Land(uint64_t starId);
    void PrepareStars();
    platform::GameObject& TakeStar(platform::RectTransform& parent, const platform::UiIconTemplate& icon);
    platform::GameObject& MakeStar(platform::RectTransform& parent, const platform::UiIconTemplate& icon);
    void PutAway(uint64_t starId);
    void AddVisibleStar();

    std::vector<uint64_t> _stars;  // instance ids of the stars in flight
    std::vector<uint64_t> _idle;   // instance ids of the stars put away
};

}  // namespace GAME
