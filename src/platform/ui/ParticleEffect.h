#pragma once
// ParticleEffect: a burst of CPU particles (confetti, coins, sparks) in UI or world space. Play()
// emits `count` particles from the object's position; they fly, fall and fade over `lifetime`.
// The particles live in a pool sized at creation: playing allocates nothing.
//
// Contracts
//   - Awake reserves count * maxBursts particles; Play and Update never allocate. Play emits
//     min(count, pool) particles; when the pool is full the oldest ones make room. Set count and
//     maxBursts before the object comes alive (in the scene builder, or on an inactive object): a
//     component added to a live object wakes at once, with the defaults.
//   - Particles() holds exactly the live particles, oldest first; positions are world coordinates
//     (screen pixels for a UI effect under a screen canvas).
//   - Emission: in a cone of spreadDegrees around `direction` (in the screen plane for UI effects, a
//     3D cone in world space), speed * (1 - speedRandomness * random), a random colour of the palette,
//     a random rotation and spin. Random numbers come from platform::Random.
//   - UI effects (worldSpace false) are authored in reference pixels: speed, gravity and size are
//     multiplied by the Transform's lossy scale (the canvas scale) at Play, so a burst looks the same
//     on every screen.
//   - Update advances on unscaled time (bursts on pop-ups that stop game time still play), or on game
//     time with `gameTime` (bursts of play, which a pause freezes): velocity
//     += gravity * dt, position += velocity * dt; alpha fades out over the second half of the life; a
//     particle dies when its age reaches lifetime.

#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/ui/Graphic.h"

namespace platform {

struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    Color color{1.0f};
    float size = 1.0f;
    float age = 0.0f;
    float rotation = 0.0f;
    float spin = 0.0f;
    float startAlpha = 1.0f;  // the palette colour's alpha, which the fade scales
};

class ParticleEffect : public Component {
public:
    int count = 60;
    float lifetime = 1.6f;
    float speed = 900.0f;         // units per second at emission
    float spreadDegrees = 70.0f;  // cone half-angle around `direction`
    Vec3 direction{0.0f, 1.0f, 0.0f};
    Vec3 gravity{0.0f, -1400.0f, 0.0f};
    float size = 24.0f;
    std::vector<Color> palette{Color(1.0f)};
    bool worldSpace = false;        // false: UI space
    float speedRandomness = 0.4f;   // 0: every particle at `speed`
    float maxSpinDegrees = 360.0f;  // per second, either way
    int maxBursts = 2;              // overlapping bursts the pool holds
    bool gameTime = false;          // advance on game time instead of unscaled time
    // UI particles: RoundedRect is confetti (a little wider than tall); other shapes are drawn square.
    SpriteShape shape = SpriteShape::RoundedRect;

    void Awake() override;
    void Update() override;
    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }
    const std::vector<Particle>& Particles() const { return _particles; }
    int AliveCount() const { return _alive; }
    int PoolSize() const { return static_cast<int>(_particles.capacity()); }

private:
    void Reserve();

    std::vector<Particle> _particles;
    int _alive = 0;
    bool _playing = false;
    bool _reserved = false;
    float _gravityScale = 1.0f;
};

}  // namespace platform
