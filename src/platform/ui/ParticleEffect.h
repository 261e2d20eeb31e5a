#pragma once
// ParticleEffect: a burst of CPU particles (confetti, coins, sparks) in UI or world space. Play()
// emits `count` particles from the object's position; they fly, fall and fade over `lifetime`.
// The particles live in a pool sized at creation: playing allocates nothing.

#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace platform {

struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    Color color{1.0f};
    float size = 1.0f;
    float age = 0.0f;
    float rotation = 0.0f;
    float spin = 0.0f;
};

class ParticleEffect : public Component {
public:
    int count = 60;
    float lifetime = 1.6f;
    float speed = 900.0f;       // units per second at emission
    float spreadDegrees = 70.0f;  // cone half-angle around `direction`
    Vec3 direction{0.0f, 1.0f, 0.0f};
    Vec3 gravity{0.0f, -1400.0f, 0.0f};
    float size = 24.0f;
    std::vector<Color> palette{Color(1.0f)};
    bool worldSpace = false;  // false: UI space

    void Awake() override;
    void Update() override;
    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }
    const std::vector<Particle>& Particles() const { return _particles; }
    int AliveCount() const { return _alive; }

private:
    std::vector<Particle> _particles;
    int _alive = 0;
    bool _playing = false;
};

}  // namespace platform
