#pragma once
// TweenEngine: every running tween of an Engine (moves, rotations, scales, punches, shakes, paths, fades,
// fill amounts, generic floats, delayed calls), advanced once per frame by Update in the tweens phase.
//
// Index
//   LoopType       Restart | Yoyo | Incremental
//   FloatSetter    how a generic Float tween writes its value: function pointer + context, or a small
//   callable Tween          the value handle returned by every operation; fluent options; Kill / Complete /
//   IsActive TweenEngine    the operations, Kill by target, Update
//
// Contracts
//   - Time: a tween runs on scaled (game) time unless SetUnscaled(true); with a scaled delta of 0 (time
//     scale 0) scaled tweens and their delays stand still while unscaled ones go on.
//   - Start: the "from" value (position, rotation, scale, alpha, fill amount) is read when the tween starts,
//     after its delay, so tweens chained by delays compose. Time left over in the frame a delay ends is
//     used by the tween in that frame.
//   - Ease: kDefaultEase (OutQuad) unless SetEase or SetCurve; the last of the two called wins. A curve is
//     copied into the tween and evaluated on normalised time 0..1; its value is the progress (it may go
//     beyond 0..1 to overshoot). Punches, shakes and paths apply the ease to time, then their own shape.
//   - End values are exact: the last Update of a tween (or Complete / Kill(true)) writes the end value
//     itself, not a value near it. Duration 0 (with no delay left) completes on the next Update, even at
//     time scale 0, since it needs no time.
//   - Loops: SetLoops(n) plays n times, -1 without end. Yoyo plays every second loop backwards (an even
//     count ends where it started); Incremental moves the whole range on by (to - from) each loop (moves,
//     rotations, scales, fades, fill amounts, floats; others restart). Several loops may pass in one
//     long frame. DelayedCall ignores loops.
//   - OnComplete fires once, after the end value is written, when the last loop ends or when the tween is
//     completed (Complete / Kill(true)); never when killed without completing. An endless tween only
//     completes when asked to: it jumps to the end of its current loop and fires OnComplete.
//   - Handles: index + generation. Once a tween has completed or been killed its handle is stale: every
//     method is a no-op and IsActive() is false, even after the slot is reused. A handle must not outlive
//     its engine.
//   - Re-entrancy: callbacks (OnComplete, DelayedCall, a Float setter) may start tweens, kill tweens (their
//     own included) and kill by target. A tween killed during an Update is not touched again; tweens
//     started during an Update first advance in the next one. Update itself is not re-entrant (a nested
//     call is ignored). Within a frame, tweens advance in the order they were created.
//   - Targets: Kill(target) matches the object a tween writes (the Transform*, the graphic* as passed to
//     Fade / FillAmount) and the SetTarget value (or Float's target). SetTarget adds a key; it does not
//     hide the written object, so destroying a Transform (the Engine kills by &transform) always stops
//     tweens on it. The caller keeps every written object alive while tweens run on it or kills them first.
//   - Allocation: Update allocates nothing while the number of live tweens stays within the reserved
//     capacity (slots, free list and run order are reserved and reused; callbacks are moved, never
//     copied). Creating a tween may allocate for OnComplete, SetCurve and Path data.
//   - Randomness of shakes comes from the engine's own generator: SetSeed makes them reproducible.
//   - Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <new>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/math/Math.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"

namespace platform {

class Transform;
class TweenEngine;

enum class LoopType { Restart, Yoyo, Incremental };

class FloatSetter;

// A callable a FloatSetter can hold: called with the value, through a const reference.
template <class F>
concept FloatSetterCallable = !std::is_same_v<std::remove_cvref_t<F>, FloatSetter> &&
                              std::is_invocable_v<const std::remove_cvref_t<F>&, float>;

// FloatSetter: a function pointer with a context, or a callable that fits in four pointers and is
// trivially copyable (a lambda capturing a few pointers or numbers by value). No heap, no std::function.
// A callable must be const-invocable: it is called through a copy.
class FloatSetter {
public:
    using Fn = void (*)(void* context, float value);
    static constexpr std::size_t kInlineSize = 4 * sizeof(void*);

    FloatSetter() = default;
    FloatSetter(Fn fn, void* context) {
        ::new (static_cast<void*>(_storage)) Bound{fn, context};
        _invoke = fn ? &InvokeBound : nullptr;
    }
    template <FloatSetterCallable F>
    FloatSetter(F&& callable) {  // implicit on purpose, so lambdas pass straight in
        using C = std::remove_cvref_t<F>;
        static_assert(sizeof(C) <= kInlineSize && alignof(C) <= alignof(std::max_align_t),
                      "FloatSetter: the callable is too big; capture a pointer to a context instead");
        static_assert(std::is_trivially_copyable_v<C> && std::is_trivially_destructible_v<C>,
                      "FloatSetter: the callable must be trivially copyable (capture pointers and numbers)");
        ::new (static_cast<void*>(_storage)) C(static_cast<F&&>(callable));
        _invoke = &InvokeCallable<C>;
    }

    void operator()(float value) const {
        if (_invoke) _invoke(_storage, value);
    }
    explicit operator bool() const { return _invoke != nullptr; }

private:
    struct Bound {
        Fn fn;
        void* context;
    };
    static void InvokeBound(const unsigned char* storage, float value) {
        const Bound* b = std::launder(reinterpret_cast<const Bound*>(storage));
        b->fn(b->context, value);
    }
    template <class C>
    static void InvokeCallable(const unsigned char* storage, float value) {
        (*std::launder(reinterpret_cast<const C*>(storage)))(value);
    }

    alignas(std::max_align_t) unsigned char _storage[kInlineSize] = {};
    void (*_invoke)(const unsigned char*, float) = nullptr;
};

// Tween: a small value handle; copy it freely. A default-constructed handle is stale.
class Tween {
public:
    Tween() = default;

    Tween SetDelay(float seconds) const;                // before it starts; no effect once started
    Tween SetEase(Ease ease) const;                     // replaces a curve set before
    Tween SetCurve(const AnimationCurve& curve) const;  // copied; replaces the ease
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;  // -1: endless; 0 counts as 1
    Tween OnComplete(std::function<void()> callback) const;              // replaces an earlier one
    Tween SetUnscaled(bool unscaled = true) const;                       // run on unscaled time
    Tween SetTarget(const void* target) const;  // an extra key for TweenEngine::Kill(target)
    void Kill(bool complete = false) const;     // complete: write the end value, fire OnComplete
    void Complete() const { Kill(true); }
    bool IsActive() const;  // false once completed or killed

    bool operator==(const Tween&) const = default;

private:
    friend class TweenEngine;
    Tween(TweenEngine* engine, uint32_t index, uint32_t generation)
        : _engine(engine), _index(index), _generation(generation) {}

    TweenEngine* _engine = nullptr;
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

class TweenEngine {
public:
    static constexpr std::size_t kDefaultCapacity = 256;

    explicit TweenEngine(std::size_t capacity = kDefaultCapacity);
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;
    ~TweenEngine();

    // --- transforms (world: Move, MoveBy, Rotate, Path; the others work on local values)
    Tween Move(Transform& t, const Vec3& worldTo, float duration);                // world position
    Tween LocalMove(Transform& t, const Vec3& localTo, float duration);           // local position
    Tween MoveBy(Transform& t, const Vec3& worldDelta, float duration);           // world position + delta
    Tween Rotate(Transform& t, const Vec3& eulerDegreesTo, float duration);       // world, the shortest way
    Tween LocalRotate(Transform& t, const Vec3& eulerDegreesTo, float duration);  // local, the shortest way
    Tween Scale(Transform& t, const Vec3& localTo, float duration);               // local scale
    // Punch: swings out to start + punch and back, `vibrato` swings in all (1: out and back once), each
    // smaller than the one before; swings past the start are scaled by `elasticity` (0: never past it).
    // Ends exactly on the start value.
    Tween PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
    Tween PunchPosition(Transform& t, const Vec3& punch, float duration, int vibrato = 10,
                        float elasticity = 1.0f);  // local position
    // Shake: jumps between `vibrato` random offsets of up to `strength` (per axis with a Vec3), each
    // turned away from the previous side by at most `randomness` degrees, shrinking towards the end with
    // fadeOut; ends exactly on the start value. Position and scale are local; rotation offsets are Euler
    // degrees applied in the local frame.
    Tween ShakePosition(Transform& t, float strength, float duration, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true);
    Tween ShakePosition(Transform& t, const Vec3& strength, float duration, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true);
    Tween ShakeRotation(Transform& t, float strengthDegrees, float duration, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true);
    Tween ShakeRotation(Transform& t, const Vec3& strengthDegrees, float duration, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true);
    Tween ShakeScale(Transform& t, float strength, float duration, int vibrato = 10, float randomness = 90.0f,
                     bool fadeOut = true);
    Tween ShakeScale(Transform& t, const Vec3& strength, float duration, int vibrato = 10,
                     float randomness = 90.0f, bool fadeOut = true);
    // Path: a Catmull-Rom spline through the world position at start and then each point, travelled at
    // even speed (the ease shapes time along the whole length); `resolution` samples per span measure it.
    Tween Path(Transform& t, std::span<const Vec3> worldPoints, float duration, int resolution = 10);
    Tween Path(Transform& t, std::initializer_list<Vec3> worldPoints, float duration, int resolution = 10) {
        return Path(t, std::span<const Vec3>(worldPoints.begin(), worldPoints.size()), duration, resolution);
    }

    // --- graphics: any T with a public `Color color` / `float fillAmount`; the graphic is the target.
    template <class T>
    Tween Fade(T& graphic, float alphaTo, float duration);
    template <class T>
    Tween FillAmount(T& image, float to, float duration);

    // --- generic
    Tween Float(const void* target, float from, float to, float duration, FloatSetter setter);
    Tween DelayedCall(float delay, std::function<void()> call);  // calls once, then OnComplete

    // --- control
    // Kills every tween whose written object or target is `target`; returns how many. With complete,
    // each first writes its end value and fires OnComplete (in creation order). Tweens started by those
    // callbacks survive. A null target matches nothing.
    int Kill(const void* target, bool complete = false);
    void KillAll();                              // no callbacks
    bool IsTweening(const void* target) const;   // would Kill(target) find anything?
    int ActiveCount() const { return _active; }  // live tweens, delayed ones included
    void SetSeed(uint32_t seed);                 // for the shakes started from now on

    // Advances every tween: scaled ones by scaledDelta, unscaled ones by unscaledDelta. Negative or
    // non-finite deltas count as 0.
    void Update(float scaledDelta, float unscaledDelta);

private:
    friend class Tween;

    enum class Kind : uint8_t {
        Move,
        LocalMove,
        MoveBy,
        Rotate,
        LocalRotate,
        Scale,
        PunchPosition,
        PunchScale,
        ShakePosition,
        ShakeRotation,
        ShakeScale,
        Path,
        Property,
        Float,
        Call,
    };
    using Getter = float (*)(const void* object);

    // Plain settings of a tween, reset as a whole when a slot is reused.
    struct Params {
        Kind kind = Kind::Call;
        Ease ease = kDefaultEase;
        LoopType loopType = LoopType::Restart;
        bool started = false;
        bool completing = false;
        bool unscaled = false;
        bool hasCurve = false;
        int loops = 1;
        int64_t loopIndex = 0;  // loops completed so far
        float delay = 0.0f;     // left before start
        float duration = 0.0f;
        float elapsed = 0.0f;  // within the current loop
        Transform* transform = nullptr;
        void* object = nullptr;         // the graphic of a Property tween
        const void* subject = nullptr;  // the written object, matched by Kill(target)
        const void* target = nullptr;   // SetTarget / Float's target
        Vec3 from{0.0f};
        Vec3 to{0.0f};
        Vec3 amount{0.0f};  // MoveBy delta, punch vector, shake strength
        Quat qFrom{1.0f, 0.0f, 0.0f, 0.0f};
        Quat qTo{1.0f, 0.0f, 0.0f, 0.0f};
        int vibrato = 10;
        float elasticity = 1.0f;
        float randomness = 90.0f;
        bool fadeOut = true;
        uint32_t seed = 0;
        int resolution = 10;
        Getter getter = nullptr;
    };
    struct Slot {
        Params p;
        FloatSetter setter;
        AnimationCurve curve;
        std::vector<Vec3> pathPoints;    // [start, points...]; start is filled in when the tween starts
        std::vector<float> pathLengths;  // cumulative length at every sample
        std::function<void()> onComplete;
        std::function<void()> call;
        uint32_t generation = 1;
        bool alive = false;
    };
    struct Entry {
        uint32_t index;
        uint32_t generation;
    };
    // Marks that a walk over _order is in progress, so it is not compacted under the walker.
    struct WalkScope {
        explicit WalkScope(TweenEngine& e) : engine(e) { ++engine._walkDepth; }
        ~WalkScope() { --engine._walkDepth; }
        TweenEngine& engine;
    };

    Tween Create(Kind kind, Transform* transform, const void* subject, float duration);
    Tween CreateShake(Kind kind, Transform& t, const Vec3& strength, float duration, int vibrato,
                      float randomness, bool fadeOut);
    Tween CreateProperty(void* object, Getter getter, FloatSetter setter, float to, float duration);
    Slot* Resolve(const Tween& handle);
    const Slot* Resolve(const Tween& handle) const;
    void KillSlot(uint32_t index, bool complete);
    void Start(Slot& s);
    void Step(uint32_t index, float dt);
    void ShiftIncremental(Slot& s, int64_t loops);
    float Progress(const Slot& s, float t) const;
    void Apply(uint32_t index, float k);
    void Finish(uint32_t index, int64_t lastLoop);
    void Free(uint32_t index);
    void Compact();
    uint32_t NextRandom();

    static constexpr std::size_t kPathReadySlots = 8;
    static constexpr std::size_t kPathReadyPoints = 8;
    static constexpr std::size_t kPathReadyResolution = 10;
    static constexpr std::size_t kPathReadyCurveKeys = 8;

    std::vector<Slot> _slots;
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _freePath;  // free slots whose path storage has room from an earlier path
    std::vector<Entry> _order;        // creation order; stale entries are dropped by Compact
    int _active = 0;
    int _walkDepth = 0;
    bool _updating = false;
    uint32_t _rng = 0x9E3779B9u;
};

template <class T>
Tween TweenEngine::Fade(T& graphic, float alphaTo, float duration) {
    static_assert(std::is_same_v<decltype(graphic.color), Color>, "Fade needs a public `Color color` field");
    return CreateProperty(
        static_cast<void*>(&graphic), [](const void* o) { return static_cast<const T*>(o)->color.a; },
        FloatSetter([](void* o, float v) { static_cast<T*>(o)->color.a = v; }, static_cast<void*>(&graphic)),
        alphaTo, duration);
}

template <class T>
Tween TweenEngine::FillAmount(T& image, float to, float duration) {
    static_assert(std::is_same_v<decltype(image.fillAmount), float>,
                  "FillAmount needs a public `float fillAmount` field");
    return CreateProperty(
        static_cast<void*>(&image), [](const void* o) { return static_cast<const T*>(o)->fillAmount; },
        FloatSetter([](void* o, float v) { static_cast<T*>(o)->fillAmount = v; }, static_cast<void*>(&image)),
        to, duration);
}

}  // namespace platform
