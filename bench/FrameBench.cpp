// Frame: the cost of one headless frame of a running level (logic, physics, routines, tweens) with
// N items, while items drop and one is dragged around by the finger; and beside it the floor: Bullet
// alone stepping the same pile.
//
//   Frame/Items/N        N = 20, 60, 120: the game's frame
//   Frame/BareBullet/N   the same bodies (the level's shapes, masses, damping, friction, sleeping
//                        thresholds, box and floor, poses and velocities when timing starts) in a
//                        Bullet world of their own, stepped at the game's fixed step, the held item
//                        moved kinematically along the finger's path the way the game moves it; no
//                        game, no ray tests, no UI
//
// Both play the same five piles (seeds 1-5), 3000 frames each, from the moment the first item has been
// held for half a second.
//
// Counters: allocs_per_frame, heap allocations during the timed frames divided by the frames, once the
// level runs (after spawning and a short settling time, which are not timed); awake, the dynamic or
// kinematic bodies Bullet keeps awake at the end of a pile (the held one always is), the mean over the
// piles; piles, how many were played; matches, the pairs the piles matched on their own while timed
// (an item rolling into the hole beside one waiting there: its effects allocate).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "BenchLevel.h"
#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameServices.h"
#include "core/Refs.h"
#include "core/Settings.h"
#include "items/BoxEnlargeSystem.h"
#include "items/ItemRefs.h"
#include "items/ItemsSettings.h"
#include "levels/LevelsRefs.h"
#include "platform/engine/Engine.h"
#include "platform/input/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/time/Time.h"
#include "scenes/Content.h"
#include "scenes/Scenes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Each pile runs a fixed number of frames (50 simulated seconds): how many bodies are still awake
// depends on how long the pile has been running, so the game and its floor are compared over the same
// stretch. A pile is chaotic (a hair's difference in the path and other items stay awake), so each
// benchmark plays several piles (seeds) and times them all.
constexpr int64_t kFrames = 3000;
constexpr int64_t kPiles = 5;
constexpr unsigned kFirstSeed = 1;

// Where the finger points at time t: a circle-ish path over the box, on the plane y = 0.
platform::Vec3 FingerPoint(float t) {
    return platform::Vec3(1.8f * std::sin(t * 1.7f), 0.0f, 1.5f * std::cos(t * 1.3f));
}

// Pairs the pile matches on its own (an item rolling into the hole beside one waiting there).
int64_t g_matches = 0;
void CountMatch() {
    ++g_matches;
}

// A level of about `items` items that has spawned, let its items fall for 20 frames and has an item
// held by the finger (for half a second, so that it has grown to its caught size). Both benchmarks
// start from it.
struct HeldLevel {
    bench::BenchLevel level;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<GAME::GameRuntime> runtime;
    const platform::Camera* cam = nullptr;
    GAME::ItemRefs* held = nullptr;
    platform::Vec3 start{0.0f};

    bool Start(int items, unsigned seed, std::string& error) {
        if (!level.Prepare(items, error, seed)) return false;
        engine = std::make_unique<platform::Engine>();
        runtime = GAME::BootGame(*engine, level.content);
        GAME::Events::Items.Matched.Subscribe(platform::Delegate<>::Of<&CountMatch>());
        for (int i = 0; i < 3; ++i) engine->Tick(kFrame);
        GAME::Events::Levels.StartLevel.Raise();
        for (int i = 0; i < 20; ++i) engine->Tick(kFrame);  // spawned items start to fall
        cam = platform::Camera::Main();
        // Press on the items from the highest down (the highest is the least covered) until one is
        // caught: that one is held.
        std::vector<const GAME::ItemRefs*> order(GAME::Refs::Items.begin(), GAME::Refs::Items.end());
        std::erase(order, nullptr);
        std::stable_sort(order.begin(), order.end(), [](const GAME::ItemRefs* a, const GAME::ItemRefs* b) {
            return a->GetObject().transform.GetPosition().y > b->GetObject().transform.GetPosition().y;
        });
        if (!cam) {
            error = "no camera";
            return false;
        }
        for (const GAME::ItemRefs* item : order) {
            start = cam->WorldToScreenPoint(item->GetObject().transform.GetPosition());
            platform::Input::SetPointer({start.x, start.y}, true);
            engine->Tick(kFrame);
            held = GAME::ItemRefs::Find(GAME::Datas::Temp().lastCatchedItemId);
            if (held && held->body && held->body->IsKinematic()) break;
            held = nullptr;
            platform::Input::SetPointer({start.x, start.y}, false);
            engine->Tick(kFrame);
        }
        if (!held) {
            error = "no item could be caught";
            return false;
        }
        // Until the catch's scale tween has ended: the bare pile copies the held item's shapes as they
        // are, so both must start from the caught size.
        for (int i = 0; i < 30; ++i) engine->Tick(kFrame);
        return true;
    }
    void Point(float t) const {
        const platform::Vec3 p = cam->WorldToScreenPoint(FingerPoint(t));
        platform::Input::SetPointer({p.x, p.y}, true);
    }
    HeldLevel() = default;
    HeldLevel(const HeldLevel&) = delete;
    HeldLevel& operator=(const HeldLevel&) = delete;
    ~HeldLevel() {
        GAME::Events::Items.Matched.Unsubscribe(platform::Delegate<>::Of<&CountMatch>());
        if (engine) {
            platform::Input::SetPointer({start.x, start.y}, false);
            engine->UnloadAll();
            runtime.reset();
            engine.reset();
        }
        GAME::Settings::Reset();
        GAME::Refs::Reset();
    }
};

// How one benchmark runs its piles one after the other: the frames of a pile are timed, building the
// next pile is not. Allocations are counted over the timed frames only; awake is the mean over the
// piles at their ends.
struct PileRuns {
    benchmark::State& state;
    uint64_t allocs = 0;
    uint64_t segmentStart = 0;
    int64_t matches = 0;
    int64_t matchesStart = 0;
    int64_t frames = 0;
    std::size_t awakeSum = 0;
    int piles = 0;

    explicit PileRuns(benchmark::State& s) : state(s) {}
    // True when the frame about to run is the first of a new pile: timing is paused, the caller builds
    // the pile and calls Resume.
    bool NewPile() {
        if (frames % kFrames != 0) return false;
        if (frames > 0) EndSegment();
        state.PauseTiming();
        return true;
    }
    void Resume() {
        segmentStart = AllocCounter::Count();
        matchesStart = g_matches;
        state.ResumeTiming();
    }
    unsigned Seed() const { return kFirstSeed + static_cast<unsigned>(frames / kFrames); }
    // Before a frame: when a new pile is due, ends the last one (awakeOf tells its awake bodies) and
    // builds the next, untimed; `started` says a pile was just built. False, the benchmark skipped with
    // the reason, when a pile cannot be built.
    template <class R, class AwakeOf>
    bool NextPile(std::unique_ptr<R>& run, std::string& error, bool& started, AwakeOf awakeOf) {
        started = false;
        if (!NewPile()) return true;
        if (run) EndPile(awakeOf(*run));
        run.reset();
        run = std::make_unique<R>();
        if (!run->Start(static_cast<int>(state.range(0)), Seed(), error)) {
            state.SkipWithError(error.c_str());
            return false;
        }
        started = true;
        Resume();
        return true;
    }
    void EndPile(std::size_t awake) {
        awakeSum += awake;
        ++piles;
    }
    void EndSegment() {
        allocs += AllocCounter::Count() - segmentStart;
        matches += g_matches - matchesStart;
    }
    void Finish() {
        EndSegment();
        state.counters["allocs_per_frame"] =
            benchmark::Counter(frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0);
        state.counters["items"] = static_cast<double>(GAME::Refs::Items.size());
        state.counters["awake"] = piles ? static_cast<double>(awakeSum) / piles : 0.0;
        state.counters["piles"] = static_cast<double>(piles);
        state.counters["matches"] = static_cast<double>(matches);
    }
};

std::size_t AwakeItems() {
    std::size_t awake = 0;
    for (const GAME::ItemRefs* item : GAME::Refs::Items)
        if (item && item->body && item->body->IsActiveAndEnabled() && !item->body->IsSleeping()) ++awake;
    return awake;
}

void FrameItems(benchmark::State& state) {
    PileRuns runs(state);
    std::unique_ptr<HeldLevel> run;
    std::string error;
    float t = 0.0f;
    bool started = false;
    for (auto _ : state) {
        if (!runs.NextPile(run, error, started, [](HeldLevel&) { return AwakeItems(); })) break;
        if (started) t = 0.0f;
        t += kFrame;
        run->Point(t);
        run->engine->Tick(kFrame);
        ++runs.frames;
    }
    if (!error.empty()) return;
    runs.EndPile(AwakeItems());
    runs.Finish();
}

// The level's bodies copied into a Bullet world of their own: the same shapes (shared with the game's
// world, which is not stepped any more), masses, inertia, damping, friction, restitution, sleeping
// thresholds, collision groups, poses, velocities and activation states.
struct BarePile {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<platform::PoseMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    platform::PoseMotionState* heldMotion = nullptr;
    platform::Vec3 heldCom{0.0f};

    BarePile(platform::PhysicsWorld& game, const platform::RigidBody& heldBody) {
        btDiscreteDynamicsWorld& from = game.GetImpl().world;
        world.setGravity(from.getGravity());
        world.setForceUpdateAllAabbs(false);  // as the game's world
        for (const auto& owned : game.GetImpl().bodies) {
            const platform::PhysBody& b = *owned;
            if (!b.inWorld) continue;
            const btRigidBody& src = *b.body;
            auto motion = std::make_unique<platform::PoseMotionState>();
            motion->pose = src.getWorldTransform();
            const float mass = src.getInvMass() > 0.0f ? 1.0f / src.getInvMass() : 0.0f;
            btRigidBody::btRigidBodyConstructionInfo info(
                mass, motion.get(), const_cast<btCollisionShape*>(src.getCollisionShape()),
                src.getLocalInertia());
            info.m_linearDamping = src.getLinearDamping();
            info.m_angularDamping = src.getAngularDamping();
            info.m_friction = src.getFriction();
            info.m_restitution = src.getRestitution();
            info.m_rollingFriction = src.getRollingFriction();
            info.m_spinningFriction = src.getSpinningFriction();
            info.m_linearSleepingThreshold = src.getLinearSleepingThreshold();
            info.m_angularSleepingThreshold = src.getAngularSleepingThreshold();
            auto body = std::make_unique<btRigidBody>(info);
            body->setCollisionFlags(src.getCollisionFlags());
            body->setWorldTransform(src.getWorldTransform());
            body->setInterpolationWorldTransform(src.getInterpolationWorldTransform());
            body->setLinearVelocity(src.getLinearVelocity());
            body->setAngularVelocity(src.getAngularVelocity());
            const btBroadphaseProxy* proxy = src.getBroadphaseHandle();
            world.addRigidBody(body.get(), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
            body->forceActivationState(src.getActivationState());
            body->setDeactivationTime(src.getDeactivationTime());
            if (b.rigid == &heldBody) {
                heldMotion = motion.get();
                heldCom = b.com;
            }
            motions.push_back(std::move(motion));
            bodies.push_back(std::move(body));
        }
    }
    BarePile(const BarePile&) = delete;
    BarePile& operator=(const BarePile&) = delete;
    ~BarePile() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    std::size_t Awake() const {
        std::size_t n = 0;
        for (const auto& b : bodies)
            if ((b->isKinematicObject() || !b->isStaticObject()) && b->isActive()) ++n;
        return n;
    }
};

// The held item's move of one fixed step, as the game makes it: towards the floor point under the
// finger (raised by the held height), at the follow rates, within the box's limits.
struct HeldMover {
    platform::Vec3 eye{0.0f};
    float floorY = 0.0f;
    float limitX = 0.0f;
    const GAME::ItemsSettings* settings = nullptr;

    void Move(BarePile& pile, float t, float dt) const {
        const GAME::ItemsSettings& s = *settings;
        const platform::Vec3 dir = glm::normalize(FingerPoint(t) - eye);
        platform::Vec3 hit(0.0f);
        if (std::fabs(dir.y) > 1e-6f) hit = eye + dir * ((floorY - eye.y) / dir.y);
        const platform::Vec3 target = hit + platform::Vec3(0.0f, s.movingPosY, 0.0f) + s.catchedItemPosOffset;
        platform::Vec3 p;
        platform::Quat q;
        platform::BodyToObject(pile.heldMotion->pose, pile.heldCom, p, q);
        auto follow = [](float a, float b, float rate) { return a + (b - a) * std::clamp(rate, 0.0f, 1.0f); };
        platform::Vec3 next{follow(p.x, target.x, s.catchedMoveXZSpeed * dt),
                            follow(p.y, target.y, s.catchedMoveYSpeed * dt),
                            follow(p.z, target.z, s.catchedMoveXZSpeed * dt)};
        next.x = std::min(std::max(next.x, -limitX), limitX);
        next.z = std::min(std::max(next.z, s.itemPosZOffsetRange.x), s.itemPosZOffsetRange.y);
        pile.heldMotion->pose = platform::ObjectToBody(next, q, pile.heldCom);
    }
};

// One pile of the floor: the game's level, left unstepped, and its bodies copied into a world of their
// own (which shares the level's shapes, so the level lives as long as the copy).
struct BareRun {
    HeldLevel run;
    std::unique_ptr<BarePile> pile;
    HeldMover mover;

    bool Start(int items, unsigned seed, std::string& error) {
        if (!run.Start(items, seed, error)) return false;
        platform::PhysicsWorld* game = platform::PhysicsWorld::Of(*run.engine);
        if (!game || !run.held->body || !run.held->body->IsKinematic()) {
            error = "no physics world or the item is not held";
            return false;
        }
        pile = std::make_unique<BarePile>(*game, *run.held->body);
        if (!pile->heldMotion) {
            error = "the held item has no body";
            return false;
        }
        mover.eye = run.cam->GetTransform().GetPosition();
        mover.floorY = GAME::Refs::Levels && GAME::Refs::Levels->holeCenter
                           ? GAME::Refs::Levels->holeCenter->GetPosition().y
                           : 0.0f;
        mover.settings = GAME::Settings::Items;
        mover.limitX = GAME::InterpolateByScreenShape(mover.settings->itemPosXOffsetFor18x39And3x4,
                                                      GAME::CurrentScreenShapeFactor());
        return true;
    }
    ~BareRun() { pile.reset(); }
};

void FrameBareBullet(benchmark::State& state) {
    PileRuns runs(state);
    std::unique_ptr<BareRun> bare;
    std::string error;
    const float fixed = platform::Time::FixedDeltaTime();
    float t = 0.0f;
    float accumulator = 0.0f;
    bool started = false;
    for (auto _ : state) {
        if (!runs.NextPile(bare, error, started, [](BareRun& b) { return b.pile->Awake(); })) break;
        if (started) {
            t = 0.0f;
            accumulator = 0.0f;
        }
        t += kFrame;
        accumulator += kFrame;
        while (accumulator >= fixed) {
            accumulator -= fixed;
            bare->mover.Move(*bare->pile, t, fixed);
            bare->pile->world.stepSimulation(fixed, 0);
        }
        ++runs.frames;
    }
    if (!error.empty()) return;
    runs.EndPile(bare->pile->Awake());
    runs.Finish();
}

BENCHMARK(FrameItems)
    ->Name("Frame/Items")
    ->Arg(20)
    ->Arg(60)
    ->Arg(120)
    ->Iterations(kFrames* kPiles)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameBareBullet)
    ->Name("Frame/BareBullet")
    ->Arg(20)
    ->Arg(60)
    ->Arg(120)
    ->Iterations(kFrames* kPiles)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
