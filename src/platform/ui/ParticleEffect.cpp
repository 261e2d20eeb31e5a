/*
 * Simulates bursts of particles in a vector whose capacity is fixed once and then reused. Play
 * appends a burst at the back, evicting from the front when there is no room, and Update ages,
 * moves and fades the particles and then removes the dead ones in order. Keeping that order is
 * what lets Play treat the front as the oldest.
 */
#include "platform/ui/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/services/Random.h"
#include "platform/time/Time.h"

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Returns a unit vector, which InCone relies on. A direction too short to normalise, including one
// along z once flattened, becomes straight up instead of dividing by nearly zero.
Vec3 SafeDirection(const Vec3& d, bool flat) {
    Vec3 v = flat ? Vec3(d.x, d.y, 0.0f) : d;
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : Vec3(0.0f, 1.0f, 0.0f);
}

// A direction within `spread` degrees of `dir`: in the screen plane, or in a 3D cone.
Vec3 InCone(const Vec3& dir, float spreadDegrees, bool flat) {
    const float spread = glm::radians(std::clamp(spreadDegrees, 0.0f, 180.0f));
    if (flat) {
        // In the plane the cone is a fan: dir is rotated by an angle between -spread and +spread.
        const float a = Random::Range(-spread, spread);
        const float c = std::cos(a);
        const float s = std::sin(a);
        return Vec3(dir.x * c - dir.y * s, dir.x * s + dir.y * c, 0.0f);
    }
    // theta tilts away from dir and phi turns around it. Drawing theta evenly by angle, not by
    // area, makes directions denser near the axis.
    const float theta = Random::Range(0.0f, spread);
    const float phi = Random::Range(0.0f, 2.0f * kPi);
    // The helper must not be nearly parallel to dir, or the cross product would be close to zero
    // and could not be normalised.
    const Vec3 helper = std::fabs(dir.y) < 0.9f ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(1.0f, 0.0f, 0.0f);
    const Vec3 u = glm::normalize(glm::cross(dir, helper));
    const Vec3 v = glm::cross(dir, u);
    return dir * std::cos(theta) + (u * std::cos(phi) + v * std::sin(phi)) * std::sin(theta);
}

}  // namespace

// Runs once, from Awake or an earlier Play; changing count or maxBursts afterwards does not resize
// the pool.
void ParticleEffect::Reserve() {
    if (_reserved) return;
    _reserved = true;
    _particles.reserve(static_cast<std::size_t>(std::max(count, 0)) *
                       static_cast<std::size_t>(std::max(maxBursts, 1)));
}

void ParticleEffect::Awake() {
    Reserve();
}

void ParticleEffect::Play() {
    Reserve();  // played before it came alive: the pool is made now, once
    const std::size_t capacity = _particles.capacity();
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(count, 0)), capacity);
    if (n == 0) return;
    // Full: the oldest make room (they are at the front).
    if (_particles.size() + n > capacity) {
        // With capacity 120, 100 particles alive and a burst of 60, the oldest 40 go. As n never
        // exceeds capacity, drop never exceeds the current size.
        const std::size_t drop = _particles.size() + n - capacity;
        _particles.erase(_particles.begin(), _particles.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    const Transform& t = GetTransform();
    const bool flat = !worldSpace;
    // The absolute value keeps a mirrored (negative) scale from reversing velocities or making
    // sizes negative.
    const float unit = worldSpace ? 1.0f : std::fabs(t.GetLossyScale().x);
    _gravityScale = unit;
    const Vec3 origin = t.GetPosition();
    const Vec3 dir = SafeDirection(direction, flat);
    const float randomness = std::clamp(speedRandomness, 0.0f, 1.0f);
    for (std::size_t i = 0; i < n; ++i) {
        Particle p;
        p.position = origin;
        // Randomness only slows particles down: speed 900 with 0.4 gives roughly 540 to 900,
        // before unit is applied.
        p.velocity =
            InCone(dir, spreadDegrees, flat) * (speed * (1.0f - randomness * Random::Value()) * unit);
        p.color = palette.empty()
                      ? Color(1.0f)
                      : palette[static_cast<std::size_t>(Random::Range(0, static_cast<int>(palette.size())))];
        p.startAlpha = p.color.a;
        p.size = size * unit;
        p.rotation = Random::Range(0.0f, 360.0f);
        p.spin = Random::Range(-maxSpinDegrees, maxSpinDegrees);
        _particles.push_back(p);  // within the reserved capacity: no allocation
    }
    _alive = static_cast<int>(_particles.size());
    _playing = true;
}

void ParticleEffect::Stop() {
    _particles.clear();  // capacity kept
    _alive = 0;
    _playing = false;
}

void ParticleEffect::Update() {
    if (_particles.empty()) {
        _playing = false;
        return;
    }
    const float dt = gameTime ? Time::DeltaTime() : Time::UnscaledDeltaTime();
    // The scale was stored by the latest Play, so resizing the canvas mid-flight does not alter
    // gravity.
    const Vec3 g = gravity * _gravityScale;
    const float life = lifetime;
    for (Particle& p : _particles) {
        p.age += dt;
        // Expired particles are left as they are; the sweep after the loop removes them, since
        // erasing here would disturb the iteration.
        if (p.age >= life) continue;
        // Velocity is updated before position, so this step's gravity already affects this step's
        // movement.
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        const float k = p.age / life;  // life > 0 here, or the age would have reached it
        // Full alpha until half the life, then linear to zero: at k = 0.75 the factor is 0.5.
        // Scaling startAlpha rather than the current alpha keeps the fade from compounding each
        // frame.
        p.color.a = p.startAlpha * std::clamp((1.0f - k) * 2.0f, 0.0f, 1.0f);
    }
    // Order kept (oldest first), capacity kept.
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [life](const Particle& p) { return p.age >= life; }),
                     _particles.end());
    _alive = static_cast<int>(_particles.size());
    _playing = !_particles.empty();
}

}  // namespace platform
