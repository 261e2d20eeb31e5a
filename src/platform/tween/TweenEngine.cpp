/*
 * Drives timed changes of transforms, object properties and float setters from a pool of reused
 * slots, reached through handles that pair a slot index with a generation. Update walks the run
 * order and hands each live tween the frame's time; Step uses up the delay, lets Start capture the
 * starting state, splits elapsed time into loops and passes eased progress to Apply, which writes
 * the value. The last loop goes through Finish, which writes the end value, frees the slot and
 * only then runs the callbacks. Setters and callbacks may create or kill tweens during a walk, so
 * stale run-order entries are skipped by generation and removed only when no walk is running.
 */
#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/object/Transform.h"

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Negative, infinite and NaN input all become 0; NaN fails the first comparison. Durations, delays
// and frame deltas pass through here, so a bad delta adds no time instead of spoiling the elapsed
// time.
float Sanitize(float seconds) {
    return (seconds > 0.0f && std::isfinite(seconds)) ? seconds : 0.0f;
}

// a*(1-k) + b*k rather than a + (b-a)*k: exact at both ends.
float Lerp(float a, float b, float k) {
    // k is not clamped: an overshooting ease with k = 1.1 takes 0..10 to 11.
    return a * (1.0f - k) + b * k;
}
Vec3 Lerp(const Vec3& a, const Vec3& b, float k) {
    return a * (1.0f - k) + b * k;
}
Quat Slerp(const Quat& a, const Quat& b, float k) {
    // At both ends the stored rotation comes back as it is, free of rounding from slerp and
    // normalize.
    if (k == 0.0f) return a;
    if (k == 1.0f) return b;
    return glm::normalize(glm::slerp(a, b, k));  // glm takes the shorter arc
}

// A well-mixed 32-bit hash (the finaliser of MurmurHash3) for reproducible per-offset randomness.
uint32_t Mix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}
float Unit(uint32_t seed, uint32_t a, uint32_t b) {  // uniform in [0, 1)
    const uint32_t h = Mix(seed ^ Mix(a * 0x9E3779B9u + b * 0x7F4A7C15u + 0x632BE5ABu));
    // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and 1 is
    // never reached.
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}
// Uniform over the sphere: a uniform height z plus a uniform angle around the axis. It uses up two
// draws, b and b + 1, so callers must keep those numbers free for the same a.
Vec3 UnitVector(uint32_t seed, uint32_t a, uint32_t b) {
    const float z = 2.0f * Unit(seed, a, b) - 1.0f;
    const float phi = 2.0f * kPi * Unit(seed, a, b + 1);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vec3(r * std::cos(phi), r * std::sin(phi), z);
}

// Swing shape of a punch, as a multiple of the punch vector; see the header.
float PunchShape(float k, int vibrato, float elasticity) {
    // Written as a negated test so that NaN counts as rest too. Progress below 0 or above 1 from
    // an overshooting ease also gives no offset.
    if (!(k > 0.0f) || k >= 1.0f) return 0.0f;
    const int swings = std::max(1, vibrato);
    // Example: vibrato 4, elasticity 0.5, k = 0.375 gives x = 1.5, so swing 1, amplitude 3/4, side
    // -0.5 and a full sine peak: the result is -0.375 times the punch.
    const float x = k * static_cast<float>(swings);
    // For k just below 1 the product can round up to the number of swings; the limit keeps it in
    // the last swing.
    const int swing = std::min(static_cast<int>(x), swings - 1);
    const float amplitude = static_cast<float>(swings - swing) / static_cast<float>(swings);
    const float side = (swing % 2 == 0) ? 1.0f : -elasticity;
    return amplitude * side * std::fabs(std::sin(kPi * x));
}

// The j-th of a shake's rest-offset-...-offset-rest points. Computed from the tween's seed alone, so any
// point can be evaluated in any order (yoyo and curves may run time backwards) without stored state.
Vec3 ShakePoint(uint32_t seed, int j, int points, const Vec3& strength, float randomness, bool fadeOut) {
    // The first and last points are rest, so a shake leaves from and returns to the captured
    // value.
    if (j <= 0 || j >= points) return Vec3(0.0f);
    const Vec3 base = UnitVector(seed, 0, 0);
    // Draws 2 and 3 for this j; the angle below takes draw 1, and base uses index 0, which no
    // offset point has.
    Vec3 side = UnitVector(seed, static_cast<uint32_t>(j), 2);
    // Taking out the part along base leaves a vector at right angles to it, which the cos/sin mix
    // below needs to give a unit direction.
    side -= base * glm::dot(side, base);
    const float len = glm::length(side);
    // If the random vector was almost parallel to base, nothing usable is left to normalise; a
    // cross product with an axis that is not close to base gives a perpendicular instead.
    side = len > 1e-4f
               ? side / len
               : glm::normalize(glm::cross(base, std::fabs(base.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0)));
    // Alternate sides of `base`, each turned away from it by up to `randomness` degrees.
    const float angle =
        glm::radians(std::clamp(randomness, 0.0f, 180.0f)) * Unit(seed, static_cast<uint32_t>(j), 1);
    // Odd points lie on the +base side, even ones on the opposite side. With randomness 0 the
    // angle is 0 and the shake swings along a single line.
    const float sign = (j % 2 == 1) ? 1.0f : -1.0f;
    const Vec3 dir = base * (sign * std::cos(angle)) + side * std::sin(angle);
    // With vibrato 10 there are 11 segments, so the first offset is scaled by 10/11 and the last
    // by 1/11.
    const float fade = fadeOut ? static_cast<float>(points - j) / static_cast<float>(points) : 1.0f;
    return dir * strength * fade;
}

// Straight-line blend between neighbouring shake points. Example: vibrato 10 gives 11 segments, so
// k = 0.5 gives x = 5.5, halfway between points 5 and 6.
Vec3 ShakeOffset(float k, uint32_t seed, int vibrato, const Vec3& strength, float randomness, bool fadeOut) {
    if (!(k > 0.0f) || k >= 1.0f) return Vec3(0.0f);
    const int points = std::max(1, vibrato) + 1;  // segments: rest -> offset 1 ... offset n -> rest
    const float x = k * static_cast<float>(points);
    const int j = std::min(static_cast<int>(x), points - 1);
    const float f = x - static_cast<float>(j);
    return Lerp(ShakePoint(seed, j, points, strength, randomness, fadeOut),
                ShakePoint(seed, j + 1, points, strength, randomness, fadeOut), f);
}

// Uniform Catmull-Rom on span i of the points, with mirrored end neighbours (straight ends).
Vec3 CatmullRom(const std::vector<Vec3>& p, std::size_t i, float u) {
    // Needs at least two points and i no greater than size - 2. The result is p[i] at u = 0 and
    // p[i + 1] at u = 1; with just two points the mirrored neighbours cancel the u2 and u3 terms,
    // leaving a straight line at even speed.
    const std::size_t last = p.size() - 1;
    const Vec3& p1 = p[i];
    const Vec3& p2 = p[i + 1];
    const Vec3 p0 = i > 0 ? p[i - 1] : 2.0f * p1 - p2;
    const Vec3 p3 = i + 2 <= last ? p[i + 2] : 2.0f * p2 - p1;
    const float u2 = u * u;
    const float u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

// Fills a running table of distance along the curve, with a leading 0 and then `resolution`
// samples per span: 3 points at resolution 10 give 21 entries. PathPoint finds the span from an
// entry's position, so both must use the same resolution. Fewer than two points leave just the 0.
void MeasurePath(const std::vector<Vec3>& points, int resolution, std::vector<float>& lengths) {
    lengths.clear();
    lengths.push_back(0.0f);
    if (points.size() < 2) return;
    float total = 0.0f;
    Vec3 prev = points[0];
    for (std::size_t span = 0; span + 1 < points.size(); ++span) {
        for (int s = 1; s <= resolution; ++s) {
            const Vec3 q =
                s == resolution
                    ? points[span + 1]
                    : CatmullRom(points, span, static_cast<float>(s) / static_cast<float>(resolution));
            total += glm::length(q - prev);
            lengths.push_back(total);
            prev = q;
        }
    }
}

// Treats k as a fraction of distance rather than of the spline parameter, so speed stays even
// where points are unevenly spaced. Needs at least one point; progress outside 0..1 stops at the
// ends.
Vec3 PathPoint(const std::vector<Vec3>& points, const std::vector<float>& lengths, int resolution, float k) {
    if (points.size() < 2 || !(k > 0.0f)) return points.front();
    if (k >= 1.0f) return points.back();
    const float total = lengths.back();
    if (!(total > 0.0f)) return points.front();  // every point in one place
    // Example: one span at resolution 2 with lengths 0, 2, 6 and k = 0.5 gives d = 3, which falls
    // in sample 1 at frac 0.25, so u = (1 + 0.25) / 2 = 0.625.
    const float d = k * total;
    const auto it = std::upper_bound(lengths.begin(), lengths.end(), d);
    // The table starts at 0 and d is not negative, so the search lands past the first entry and
    // the subtraction cannot wrap. The upper limit keeps sample + 1 inside the table when d rounds
    // up to the total.
    const std::size_t sample =
        std::min<std::size_t>(static_cast<std::size_t>(it - lengths.begin()) - 1, lengths.size() - 2);
    const float l0 = lengths[sample];
    const float l1 = lengths[sample + 1];
    // Repeated points make samples of zero length, which must not be divided by.
    const float frac = l1 > l0 ? (d - l0) / (l1 - l0) : 0.0f;
    const std::size_t res = static_cast<std::size_t>(resolution);
    const std::size_t span = sample / res;
    const float u = (static_cast<float>(sample % res) + frac) / static_cast<float>(resolution);
    return CatmullRom(points, span, u);
}

}  // namespace

// ---------------------------------------------------------------------------------------------- Tween

Tween Tween::SetDelay(float seconds) const {
    // As in the other setters, an empty or stale handle changes nothing and is still returned for
    // chaining. Once the tween has started, its delay is spent and a new one is ignored.
    if (auto* s = _engine ? _engine->Resolve(*this) : nullptr)
        if (!s->p.started) s->p.delay = Sanitize(seconds);
    return *this;
}

Tween Tween::SetEase(Ease ease) const {
    if (auto* s = _engine ? _engine->Resolve(*this) : nullptr) {
        s->p.ease = ease;
        // Ease and curve exclude each other: whichever was set last is used.
        s->p.hasCurve = false;
    }
    return *this;
}

Tween Tween::SetCurve(const AnimationCurve& curve) const {
    if (auto* s = _engine ? _engine->Resolve(*this) : nullptr) {
        s->curve = curve;
        s->p.hasCurve = true;
    }
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (auto* s = _engine ? _engine->Resolve(*this) : nullptr) {
        // A delayed call has nothing to repeat, so loop settings are ignored for it.
        if (s->p.kind == TweenEngine::Kind::Call) return *this;
        // Any negative count means endless and is stored as -1; 0 becomes 1.
        s->p.loops = loops < 0 ? -1 : std::max(1, loops);
        s->p.loopType = type;
    }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (auto* s = _engine ? _engine->Resolve(*this) : nullptr) s->onComplete = std::move(callback);
    return *this;
}

Tween Tween::SetUnscaled(bool unscaled) const {
    if (auto* s = _engine ? _engine->Resolve(*this) : nullptr) s->p.unscaled = unscaled;
    return *this;
}

Tween Tween::SetTarget(const void* target) const {
    // The target is a second key beside the subject: Kill and IsTweening match either one.
    if (auto* s = _engine ? _engine->Resolve(*this) : nullptr) s->p.target = target;
    return *this;
}

void Tween::Kill(bool complete) const {
    if (_engine && _engine->Resolve(*this)) _engine->KillSlot(_index, complete);
}

bool Tween::IsActive() const {
    return _engine && _engine->Resolve(*this) != nullptr;
}

// ---------------------------------------------------------------------------------------------- TweenEngine

TweenEngine::TweenEngine(std::size_t capacity) {
    // The slots' capacity also steers Create, which prefers a new slot to one set aside for paths
    // only while the vector can take it without growing.
    _slots.reserve(capacity);
    _free.reserve(capacity);
    _freePath.reserve(capacity);
    _order.reserve(capacity);
    // A few slots with room for a short path and a curve, so the first paths of play (a match's flying
    // stars) allocate nothing.
    for (std::size_t i = 0; i < std::min(capacity, kPathReadySlots); ++i) {
        Slot& s = _slots.emplace_back();
        // One extra place for the start point, which is put in front of the caller's points.
        s.pathPoints.reserve(kPathReadyPoints + 1);
        s.pathLengths.reserve(kPathReadyPoints * kPathReadyResolution + 1);
        s.curve.Reserve(kPathReadyCurveKeys);
        _freePath.push_back(static_cast<uint32_t>(_slots.size() - 1));
    }
}

TweenEngine::~TweenEngine() = default;

// The generation tells a live tween from a later one in the same slot, so old handles resolve to
// null. The pointer holds only until the slots grow: a call that may create a tween can invalidate
// it.
TweenEngine::Slot* TweenEngine::Resolve(const Tween& h) {
    if (h._index >= _slots.size()) return nullptr;
    Slot& s = _slots[h._index];
    return (s.alive && s.generation == h._generation) ? &s : nullptr;
}

const TweenEngine::Slot* TweenEngine::Resolve(const Tween& h) const {
    return const_cast<TweenEngine*>(this)->Resolve(h);
}

Tween TweenEngine::Create(Kind kind, Transform* transform, const void* subject, float duration) {
    // Drop stale run-order entries before the vector would grow (not while someone walks it).
    if (_walkDepth == 0 && _order.size() == _order.capacity()) Compact();
    uint32_t index;
    // A path takes a slot with room for one, so its points and lengths fit without the heap; other
    // tweens leave those slots to paths while a plain one, or room for a new one, is there.
    const auto take = [&index](std::vector<uint32_t>& list) {
        if (list.empty()) return false;
        index = list.back();
        list.pop_back();
        return true;
    };
    const bool room = _slots.size() < _slots.capacity();
    // Order of choice: a path tries the path slots, then plain ones, then a new slot. Other tweens
    // try plain slots, then a new one while there is room, and take a path slot only when the
    // vector would otherwise have to grow.
    const bool taken =
        kind == Kind::Path ? take(_freePath) || take(_free) : take(_free) || (!room && take(_freePath));
    if (!taken) {
        index = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& s = _slots[index];
    // Wipes the previous tween's settings. The generation is kept, because Free has already
    // advanced it for this new use.
    s.p = Params{};
    s.p.kind = kind;
    s.p.transform = transform;
    s.p.subject = subject;
    s.p.duration = Sanitize(duration);
    s.alive = true;
    _order.push_back({index, s.generation});
    ++_active;
    return Tween(this, index, s.generation);
}

Tween TweenEngine::Move(Transform& t, const Vec3& worldTo, float duration) {
    Tween h = Create(Kind::Move, &t, &t, duration);
    _slots[h._index].p.to = worldTo;
    return h;
}

Tween TweenEngine::LocalMove(Transform& t, const Vec3& localTo, float duration) {
    Tween h = Create(Kind::LocalMove, &t, &t, duration);
    _slots[h._index].p.to = localTo;
    return h;
}

Tween TweenEngine::MoveBy(Transform& t, const Vec3& worldDelta, float duration) {
    Tween h = Create(Kind::MoveBy, &t, &t, duration);
    // Only the distance is stored; Start works out the end, so the move counts from where the
    // transform is when the delay is over.
    _slots[h._index].p.amount = worldDelta;
    return h;
}

Tween TweenEngine::Rotate(Transform& t, const Vec3& eulerDegreesTo, float duration) {
    Tween h = Create(Kind::Rotate, &t, &t, duration);
    // Only the final orientation is kept, and the turn takes the shorter arc: from 0 to 270
    // degrees about one axis goes 90 degrees the other way.
    _slots[h._index].p.qTo = QuatFromEuler(eulerDegreesTo);
    return h;
}

Tween TweenEngine::LocalRotate(Transform& t, const Vec3& eulerDegreesTo, float duration) {
    Tween h = Create(Kind::LocalRotate, &t, &t, duration);
    _slots[h._index].p.qTo = QuatFromEuler(eulerDegreesTo);
    return h;
}

Tween TweenEngine::Scale(Transform& t, const Vec3& localTo, float duration) {
    Tween h = Create(Kind::Scale, &t, &t, duration);
    _slots[h._index].p.to = localTo;
    return h;
}

Tween TweenEngine::PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato,
                              float elasticity) {
    Tween h = Create(Kind::PunchScale, &t, &t, duration);
    Params& p = _slots[h._index].p;
    p.amount = punch;
    p.vibrato = vibrato;
    // Limits the back swing to at most the size of a forward swing of the same amplitude.
    p.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return h;
}

Tween TweenEngine::PunchPosition(Transform& t, const Vec3& punch, float duration, int vibrato,
                                 float elasticity) {
    Tween h = PunchScale(t, punch, duration, vibrato, elasticity);
    // Both punches take the same parameters. The kind can still be changed here because nothing
    // reads it until the tween starts.
    _slots[h._index].p.kind = Kind::PunchPosition;
    return h;
}

// Shared set-up for the shakes. The random seed is not drawn here but in Start, so it depends on
// the order in which shakes start, not on the order in which they are created.
Tween TweenEngine::CreateShake(Kind kind, Transform& t, const Vec3& strength, float duration, int vibrato,
                               float randomness, bool fadeOut) {
    Tween h = Create(kind, &t, &t, duration);
    Params& p = _slots[h._index].p;
    p.amount = strength;
    p.vibrato = vibrato;
    p.randomness = randomness;
    p.fadeOut = fadeOut;
    return h;
}

Tween TweenEngine::ShakePosition(Transform& t, float strength, float duration, int vibrato, float randomness,
                                 bool fadeOut) {
    return CreateShake(Kind::ShakePosition, t, Vec3(strength), duration, vibrato, randomness, fadeOut);
}
Tween TweenEngine::ShakePosition(Transform& t, const Vec3& strength, float duration, int vibrato,
                                 float randomness, bool fadeOut) {
    return CreateShake(Kind::ShakePosition, t, strength, duration, vibrato, randomness, fadeOut);
}
Tween TweenEngine::ShakeRotation(Transform& t, float strengthDegrees, float duration, int vibrato,
                                 float randomness, bool fadeOut) {
    return CreateShake(Kind::ShakeRotation, t, Vec3(strengthDegrees), duration, vibrato, randomness, fadeOut);
}
Tween TweenEngine::ShakeRotation(Transform& t, const Vec3& strengthDegrees, float duration, int vibrato,
                                 float randomness, bool fadeOut) {
    return CreateShake(Kind::ShakeRotation, t, strengthDegrees, duration, vibrato, randomness, fadeOut);
}
Tween TweenEngine::ShakeScale(Transform& t, float strength, float duration, int vibrato, float randomness,
                              bool fadeOut) {
    return CreateShake(Kind::ShakeScale, t, Vec3(strength), duration, vibrato, randomness, fadeOut);
}
Tween TweenEngine::ShakeScale(Transform& t, const Vec3& strength, float duration, int vibrato,
                              float randomness, bool fadeOut) {
    return CreateShake(Kind::ShakeScale, t, strength, duration, vibrato, randomness, fadeOut);
}

Tween TweenEngine::Path(Transform& t, std::span<const Vec3> worldPoints, float duration, int resolution) {
    Tween h = Create(Kind::Path, &t, &t, duration);
    Slot& s = _slots[h._index];
    s.p.resolution = std::max(1, resolution);
    // Room for the start point and the length table now, so starting allocates nothing in Update.
    s.pathPoints.clear();
    s.pathPoints.reserve(worldPoints.size() + 1);
    // Placeholder that Start overwrites with the transform's position at that moment. With no
    // points given it stays the only one, and the path holds its place.
    s.pathPoints.push_back(Vec3(0.0f));
    s.pathPoints.insert(s.pathPoints.end(), worldPoints.begin(), worldPoints.end());
    s.pathLengths.clear();
    // The start point makes the number of spans equal to the number of given points: 3 points at
    // resolution 10 need 31 lengths.
    s.pathLengths.reserve(worldPoints.size() * static_cast<std::size_t>(s.p.resolution) + 1);
    return h;
}

// The object doubles as the subject, so Kill(object) finds this tween. The getter runs at Start
// rather than here, so the object must still exist once the delay is over.
Tween TweenEngine::CreateProperty(void* object, Getter getter, FloatSetter setter, float to, float duration) {
    Tween h = Create(Kind::Property, nullptr, object, duration);
    Slot& s = _slots[h._index];
    s.p.object = object;
    s.p.getter = getter;
    s.p.to = Vec3(to, 0.0f, 0.0f);
    s.setter = setter;
    return h;
}

// The start value is given, so nothing is read at Start. There is no subject: with a null target,
// Kill and IsTweening by pointer cannot find this tween.
Tween TweenEngine::Float(const void* target, float from, float to, float duration, FloatSetter setter) {
    Tween h = Create(Kind::Float, nullptr, nullptr, duration);
    Slot& s = _slots[h._index];
    s.p.target = target;
    s.p.from = Vec3(from, 0.0f, 0.0f);
    s.p.to = Vec3(to, 0.0f, 0.0f);
    s.setter = setter;
    return h;
}

// A zero-length tween whose delay does the waiting. The call runs from Finish, so even a delay of
// 0 does not run it here.
Tween TweenEngine::DelayedCall(float delay, std::function<void()> call) {
    Tween h = Create(Kind::Call, nullptr, nullptr, 0.0f);
    Slot& s = _slots[h._index];
    s.p.delay = Sanitize(delay);
    s.call = std::move(call);
    return h;
}

// ---------------------------------------------------------------------------------------------- control

int TweenEngine::Kill(const void* target, bool complete) {
    // Null must not match, since it would hit tweens that have no subject or target.
    if (!target) return 0;
    // Keeps the run order from being compacted while completion callbacks run inside this loop,
    // which would shift the entries under the index.
    WalkScope walk(*this);
    int killed = 0;
    const std::size_t count = _order.size();  // tweens started by completion callbacks are not included
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, because a completion callback may add tweens and move the vector's storage.
        const Entry e = _order[i];
        const Slot& s = _slots[e.index];
        if (!s.alive || s.generation != e.generation) continue;
        if (s.p.subject != target && s.p.target != target) continue;
        ++killed;
        KillSlot(e.index, complete);
    }
    return killed;
}

// Values stay where they are and no completion callback is called. During a walk the run order is
// left alone, since the walker still indexes it; its entries are now stale and get skipped.
void TweenEngine::KillAll() {
    for (uint32_t i = 0; i < _slots.size(); ++i)
        if (_slots[i].alive) Free(i);
    if (_walkDepth == 0) _order.clear();
}

// Scans all slots, so the cost grows with the pool. Tweens still waiting out their delay count as
// well.
bool TweenEngine::IsTweening(const void* target) const {
    if (!target) return false;
    for (const Slot& s : _slots)
        if (s.alive && (s.p.subject == target || s.p.target == target)) return true;
    return false;
}

void TweenEngine::SetSeed(uint32_t seed) {
    // A zero state would make xorshift return 0 forever, so seed 0 is replaced by a fixed non-zero
    // value.
    _rng = seed ? seed : 0x9E3779B9u;
}

uint32_t TweenEngine::NextRandom() {  // xorshift32: small, seedable, good enough for shakes
    _rng ^= _rng << 13;
    _rng ^= _rng >> 17;
    _rng ^= _rng << 5;
    return _rng;
}

void TweenEngine::KillSlot(uint32_t index, bool complete) {
    Slot& s = _slots[index];
    // A kill without completion leaves the value as last written and runs no callbacks.
    if (!complete) {
        Free(index);
        return;
    }
    if (s.p.completing) return;  // already writing its end value further up the stack
    // A tween killed during its delay has no starting state yet, and its end value may depend on
    // it: a MoveBy knows its end only after Start.
    if (!s.p.started) Start(s);
    // An endless tween completes at the end of its current loop, a finite one at the end of its
    // last. Example: 4 incremental loops of 0 to 10, killed in loop 1, shift by 2 more and end at
    // 40.
    int64_t last = s.p.loopIndex;
    if (s.p.loops > 0) {
        last = s.p.loops - 1;
        ShiftIncremental(s, last - s.p.loopIndex);
    }
    Finish(index, last);
}

// ---------------------------------------------------------------------------------------------- update

void TweenEngine::Update(float scaledDelta, float unscaledDelta) {
    // A callback that calls Update again is ignored; otherwise tweens would step twice within one
    // frame.
    if (_updating) return;
    const float scaled = Sanitize(scaledDelta);
    const float unscaled = Sanitize(unscaledDelta);
    {
        struct Updating {  // cleared even if a callback throws
            explicit Updating(bool& f) : flag(f) { flag = true; }
            ~Updating() { flag = false; }
            bool& flag;
        } updating(_updating);
        WalkScope walk(*this);
        const std::size_t count = _order.size();  // tweens started during this walk wait for the next Update
        for (std::size_t i = 0; i < count; ++i) {
            const Entry e = _order[i];
            const Slot& s = _slots[e.index];
            if (!s.alive || s.generation != e.generation) continue;
            Step(e.index, s.p.unscaled ? unscaled : scaled);
        }
    }
    // Update may itself run from a callback inside Kill; the outer walk then still needs the
    // entries where they are.
    if (_walkDepth == 0) Compact();
}

// Captures the starting state when the delay is over rather than at creation, so a tween leaves
// from wherever an earlier one has put the object. Property and Float values travel in the x
// component.
void TweenEngine::Start(Slot& s) {
    Params& p = s.p;
    p.started = true;
    Transform* t = p.transform;
    switch (p.kind) {
        case Kind::Move:
            p.from = t->GetPosition();
            break;
        case Kind::MoveBy:
            p.from = t->GetPosition();
            p.to = p.from + p.amount;
            break;
        case Kind::LocalMove:
        case Kind::PunchPosition:
            p.from = t->localPosition;
            break;
        case Kind::ShakePosition:
            p.from = t->localPosition;
            p.seed = NextRandom();
            break;
        case Kind::Rotate:
            p.qFrom = t->GetRotation();
            break;
        case Kind::LocalRotate:
            p.qFrom = t->localRotation;
            break;
        case Kind::ShakeRotation:
            p.qFrom = t->localRotation;
            p.seed = NextRandom();
            break;
        case Kind::Scale:
        case Kind::PunchScale:
            p.from = t->localScale;
            break;
        case Kind::ShakeScale:
            p.from = t->localScale;
            p.seed = NextRandom();
            break;
        case Kind::Path:
            p.from = t->GetPosition();
            s.pathPoints[0] = p.from;
            // The table can be built only now, because its first span begins at the start point
            // just read.
            MeasurePath(s.pathPoints, p.resolution, s.pathLengths);
            break;
        case Kind::Property:
            p.from = Vec3(p.getter(p.object), 0.0f, 0.0f);
            break;
        case Kind::Float:
        case Kind::Call:
            break;
    }
}

// Moves both ends on by whole loops so that each incremental loop begins where the last one ended:
// 0 to 10 shifted by 3 becomes 30 to 40. It works from the current ends, so callers pass just the
// loops not yet applied.
void TweenEngine::ShiftIncremental(Slot& s, int64_t loops) {
    Params& p = s.p;
    if (p.loopType != LoopType::Incremental || loops <= 0) return;
    switch (p.kind) {
        case Kind::Move:
        case Kind::LocalMove:
        case Kind::MoveBy:
        case Kind::Scale:
        case Kind::Property:
        case Kind::Float: {
            const Vec3 shift = (p.to - p.from) * static_cast<float>(loops);
            p.from += shift;
            p.to += shift;
            break;
        }
        case Kind::Rotate:
        case Kind::LocalRotate: {
            // The turn from qFrom to qTo, applied on the left so that each loop repeats the same
            // rotation. Normalising after each step keeps rounding from building up.
            const Quat step = p.qTo * glm::inverse(p.qFrom);
            for (int64_t i = 0; i < loops; ++i) {
                p.qFrom = p.qTo;
                p.qTo = glm::normalize(step * p.qTo);
            }
            break;
        }
        default:
            break;  // punches, shakes, paths and calls restart
    }
}

// A curve need not end at 1: the tween finishes on whatever the curve gives at t = 1, so one that
// returns to 0 ends on the start value.
float TweenEngine::Progress(const Slot& s, float t) const {
    return s.p.hasCurve ? s.curve.Evaluate(t) : ApplyEase(s.p.ease, t);
}

void TweenEngine::Step(uint32_t index, float dt) {
    Slot& s = _slots[index];
    Params& p = s.p;
    if (!p.started) {
        p.delay -= dt;
        if (p.delay > 0.0f) return;
        // Example: 0.1 s of delay left and a 0.25 s frame leave 0.15 s for the tween itself, so
        // chained delays do not drift by part of a frame.
        dt = -p.delay;  // the rest of the frame goes to the tween
        p.delay = 0.0f;
        Start(s);
    }
    if (p.duration <= 0.0f) {
        if (p.loops > 0) return Finish(index, p.loops - 1);  // needs no time, however many loops
        if (dt <= 0.0f) return;  // an endless zero-length tween moves on one loop per frame of time
        ShiftIncremental(s, 1);
        ++p.loopIndex;
        return Apply(index, Progress(s, (p.loopType == LoopType::Yoyo && (p.loopIndex & 1)) ? 0.0f : 1.0f));
    }
    p.elapsed += dt;
    // One long frame may pass several loops: duration 0.5 and elapsed 1.25 give passed = 2 and
    // rest = 0.25.
    if (p.elapsed >= p.duration) {
        const double d = p.duration;
        double passed = std::floor(static_cast<double>(p.elapsed) / d);
        double rest = static_cast<double>(p.elapsed) - passed * d;
        // The division may round across a whole number, making the floor one too high or too low;
        // both branches bring rest back into 0..d.
        if (rest < 0.0) {
            passed -= 1.0;
            rest += d;
        } else if (rest >= d) {
            passed += 1.0;
            rest -= d;
        }
        // The loops left include the current one: with 3 loops in loop 1, passing 2 ends the
        // tween, while passing 1 moves on to the last loop. Comparing as doubles comes before the
        // cast to an integer below.
        if (p.loops > 0 && passed >= static_cast<double>(p.loops - p.loopIndex)) {
            const int64_t last = p.loops - 1;
            ShiftIncremental(s, last - p.loopIndex);
            return Finish(index, last);
        }
        const auto n = static_cast<int64_t>(passed);
        ShiftIncremental(s, n);
        p.loopIndex += n;
        // Converting rest to float can round it up to the full duration; the limit keeps t below
        // 1, so the loop's end is not shown twice.
        p.elapsed = std::min(static_cast<float>(rest), std::nextafter(p.duration, 0.0f));
    }
    const float t = p.elapsed / p.duration;
    // Odd yoyo loops run time backwards through the same ease, so an ease that slows down at the
    // end starts slowly on the way back.
    const bool backwards = p.loopType == LoopType::Yoyo && (p.loopIndex & 1);
    Apply(index, Progress(s, backwards ? 1.0f - t : t));
}

// Writes the value for progress k from the captured start, never from the current value, so steps
// build up no error and anything else written to the same field is overwritten.
void TweenEngine::Apply(uint32_t index, float k) {
    Slot& s = _slots[index];
    const Params& p = s.p;
    Transform* t = p.transform;
    switch (p.kind) {
        case Kind::Move:
        case Kind::MoveBy:
            t->SetPosition(Lerp(p.from, p.to, k));
            break;
        case Kind::LocalMove:
            t->localPosition = Lerp(p.from, p.to, k);
            break;
        case Kind::Scale:
            t->localScale = Lerp(p.from, p.to, k);
            break;
        case Kind::Rotate:
            t->SetRotation(Slerp(p.qFrom, p.qTo, k));
            break;
        case Kind::LocalRotate:
            t->localRotation = Slerp(p.qFrom, p.qTo, k);
            break;
        case Kind::PunchPosition:
            t->localPosition = p.from + p.amount * PunchShape(k, p.vibrato, p.elasticity);
            break;
        case Kind::PunchScale:
            t->localScale = p.from + p.amount * PunchShape(k, p.vibrato, p.elasticity);
            break;
        case Kind::ShakePosition:
            t->localPosition = p.from + ShakeOffset(k, p.seed, p.vibrato, p.amount, p.randomness, p.fadeOut);
            break;
        case Kind::ShakeScale:
            t->localScale = p.from + ShakeOffset(k, p.seed, p.vibrato, p.amount, p.randomness, p.fadeOut);
            break;
        case Kind::ShakeRotation: {
            const Vec3 euler = ShakeOffset(k, p.seed, p.vibrato, p.amount, p.randomness, p.fadeOut);
            // At rest the captured rotation is written back untouched, so a finished shake leaves
            // no rounding behind.
            t->localRotation = euler == Vec3(0.0f) ? p.qFrom : glm::normalize(p.qFrom * QuatFromEuler(euler));
            break;
        }
        case Kind::Path:
            t->SetPosition(PathPoint(s.pathPoints, s.pathLengths, p.resolution, k));
            break;
        case Kind::Property:
        case Kind::Float: {
            // Called through a copy: the setter may start tweens, which can move the slots.
            const FloatSetter setter = s.setter;
            setter(Lerp(p.from.x, p.to.x, k));
            break;
        }
        case Kind::Call:
            break;
    }
}

void TweenEngine::Finish(uint32_t index, int64_t lastLoop) {
    // Remembered before Apply, whose setter may kill this tween and let another take the slot.
    const uint32_t generation = _slots[index].generation;
    {
        Slot& s = _slots[index];
        // If the setter asks to complete this same tween, KillSlot sees the flag and returns
        // instead of finishing it again.
        s.p.completing = true;
        s.p.loopIndex = lastLoop;
        // Two yoyo loops make the last loop 1, an odd one, so the tween ends on progress 0, back
        // at its start.
        const bool backwards = s.p.loopType == LoopType::Yoyo && (lastLoop & 1);
        Apply(index, Progress(s, backwards ? 0.0f : 1.0f));
    }
    Slot& s = _slots[index];  // looked up again: a Float setter may have grown the slots
    if (!s.alive || s.generation != generation) return;  // killed by its own setter: no callbacks
    // Moved out first because Free clears both functions in the slot.
    std::function<void()> call = std::move(s.call);
    std::function<void()> onComplete = std::move(s.onComplete);
    Free(index);  // before the callbacks, which see it inactive and may reuse the slot
    if (call) call();
    if (onComplete) onComplete();
}

// Takes the slot out of use but leaves its run-order entry behind, which the generation change
// makes stale. Freeing twice does nothing, so an index cannot enter the free lists twice.
void TweenEngine::Free(uint32_t index) {
    Slot& s = _slots[index];
    if (!s.alive) return;
    s.alive = false;
    // On wrap-around 0 is skipped, so a reused slot never carries generation 0.
    if (++s.generation == 0) s.generation = 1;
    s.onComplete = nullptr;
    s.call = nullptr;
    s.setter = FloatSetter();
    // Clearing keeps the capacity, and the capacity picks the list below: a plain slot that once
    // served a path is kept for paths from then on.
    s.pathPoints.clear();
    (s.pathPoints.capacity() > 0 ? _freePath : _free).push_back(index);
    --_active;
}

// Removes stale entries and keeps the rest in creation order, so tweens go on running in that
// order. A reused slot may have an old and a new entry here; the generation shows which one is
// current.
void TweenEngine::Compact() {
    std::erase_if(_order, [this](const Entry& e) {
        const Slot& s = _slots[e.index];
        return !s.alive || s.generation != e.generation;
    });
}

}  // namespace platform
