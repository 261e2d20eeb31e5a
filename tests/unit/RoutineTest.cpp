// Timed routines: first step at once, game-time and real-time waits, frames, stopping.

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

#if defined(__SANITIZE_ADDRESS__)
#define ROUTINE_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature, while GCC defines __SANITIZE_ADDRESS__. The
// check sits in an #if of its own because a preprocessor without __has_feature could not parse the
// call, even behind a defined() test on the same line.
#define ROUTINE_TEST_ASAN 1
#endif
#endif

namespace {

using platform::Engine;
using platform::NextFrame;
using platform::Routine;
using platform::Scheduler;
using platform::Wait;
using platform::WaitRealtime;

struct Steps {
    int count = 0;
};

// The count is 1 once the first step has run and 2 once the wait is over. The pointer is copied
// into the coroutine frame, so the Steps must outlive the routine. Both kinds of wait share this
// one function, hence one frame size, which the frame reuse test depends on.
Routine Waiting(Steps* s, float seconds, bool realtime) {
    ++s->count;
    if (realtime)
        co_await WaitRealtime{seconds};
    else
        co_await Wait{seconds};
    ++s->count;
}

class RoutineTest : public ::testing::Test {
protected:
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine.Tick(dt);
    }
    Engine engine;
    Scheduler& sched = engine.Routines();
    // Its address alone serves as the owner key; the value is not used.
    int owner = 0;
};

TEST_F(RoutineTest, FirstStepRunsAtOnceAndAWaitEndsAfterItsGameTime) {
    Steps s;
    sched.Start(&owner, Waiting(&s, 0.35f, false));
    EXPECT_EQ(s.count, 1);
    Frames(3);  // 0.3 s
    EXPECT_EQ(s.count, 1);
    Frames(1);  // 0.4 s
    EXPECT_EQ(s.count, 2);
    EXPECT_EQ(sched.Count(), 0u) << "a finished routine is gone";
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameTimeWaitsOnly) {
    Steps game, real;
    sched.Start(&owner, Waiting(&game, 0.2f, false));
    sched.Start(&owner, Waiting(&real, 0.2f, true));
    platform::Time::SetTimeScale(0.0f);
    // One second of real time passes here, well past the 0.2 s real-time wait, while the game-time
    // wait gains 0 s.
    Frames(10);
    EXPECT_EQ(game.count, 1);
    EXPECT_EQ(real.count, 2);
    // The scale is set through a static call and not on this engine, so it is put back before the
    // test ends.
    platform::Time::SetTimeScale(1.0f);
    Frames(2);
    EXPECT_EQ(game.count, 2);
}

TEST_F(RoutineTest, ZeroWaitAndNextFrameLastUntilTheNextFrame) {
    Steps s;
    sched.Start(&owner, Waiting(&s, 0.0f, false));
    EXPECT_EQ(s.count, 1);
    Frames(1);
    EXPECT_EQ(s.count, 2);

    int frames = 0;
    // The counter comes in as a parameter, not a capture: parameters are copied into the coroutine
    // frame, captures stay in the lambda object.
    auto counter = [](int* n) -> Routine {
        for (int i = 0; i < 3; ++i) {
            ++*n;
            co_await NextFrame{};
        }
    };
    sched.Start(&owner, counter(&frames));
    EXPECT_EQ(frames, 1);
    Frames(1);
    EXPECT_EQ(frames, 2);
    // The count goes 1 at the start, 2 and 3 on the next two frames; then the loop ends, and the
    // spare frames change nothing.
    Frames(5);
    EXPECT_EQ(frames, 3);
}

TEST_F(RoutineTest, StopAllStopsOnlyThatOwnersRoutines) {
    int other = 0;
    Steps mine, theirs;
    sched.Start(&owner, Waiting(&mine, 0.1f, false));
    sched.Start(&other, Waiting(&theirs, 0.1f, false));
    sched.StopAll(&owner);
    EXPECT_EQ(sched.CountOf(&owner), 0u);
    Frames(2);
    EXPECT_EQ(mine.count, 1);
    EXPECT_EQ(theirs.count, 2);
}

struct SelfStopper {
    Scheduler* sched;
    int after = 0;
    Routine Run() {
        co_await NextFrame{};
        // The call returns into the running body, which goes on to the next co_await. A coroutine
        // may be destroyed only while suspended, so its end has to wait until then; after staying
        // 0 shows it was not resumed.
        sched->StopAll(this);  // stops the routine that is running right now
        co_await NextFrame{};
        ++after;
    }
};

TEST_F(RoutineTest, ARoutineCanStopItselfAndStartOthers) {
    SelfStopper s{&sched};
    sched.Start(&s, s.Run());
    Frames(3);
    EXPECT_EQ(s.after, 0);
    EXPECT_EQ(sched.Count(), 0u);

    Steps inner;
    auto outer = [](Scheduler* sc, Steps* in, int* own) -> Routine {
        co_await NextFrame{};
        for (int i = 0; i < 40; ++i) sc->Start(own, Waiting(in, 0.05f, false));  // grows the list mid-walk
    };
    sched.Start(&owner, outer(&sched, &inner, &owner));
    Frames(1);
    // Each Start ran one first step, giving 40. It is not 80 yet, so the frame that started the
    // waits did not also end them.
    EXPECT_EQ(inner.count, 40);
    Frames(1);
    EXPECT_EQ(inner.count, 80);
}

TEST_F(RoutineTest, StoppingByIdAndDestroyingTheOwnerEndRoutines) {
    Steps a, b;
    const platform::RoutineId id = sched.Start(&owner, Waiting(&a, 0.1f, false));
    sched.Start(&owner, Waiting(&b, 0.1f, false));
    sched.Stop(id);
    Frames(2);
    EXPECT_EQ(a.count, 1);
    EXPECT_EQ(b.count, 2);

    struct Owner : platform::Component {
        Steps s;
        void Awake() override { StartRoutine(Waiting(&s, 0.1f, false)); }
    };
    auto& o = engine.CreateObject("o");
    auto& comp = o.AddComponent<Owner>();
    // Awake has already run when AddComponent returns, and StartRoutine filed the routine under
    // the component's address.
    EXPECT_EQ(sched.CountOf(&comp), 1u);
    engine.Destroy(o);
    EXPECT_EQ(sched.Count(), 0u);
}

// A routine's frame goes back to a free list when it ends, and the next routine of its size takes it;
// in an AddressSanitizer build the frame waiting there is poisoned.
TEST_F(RoutineTest, AnEndedRoutinesFrameIsReusedAndPoisonedWhileItWaits) {
    Steps s;
    // Release hands over the bare handle, so the test destroys it itself. The body has not run:
    // s.count is still 0 when the scheduled routine below brings it to 2.
    Routine::Handle first = Waiting(&s, 0.1f, false).Release();
    void* frame = first.address();
    first.destroy();
#if defined(ROUTINE_TEST_ASAN)
    // The read happens in the death test's child process, so this process carries on.
    EXPECT_DEATH((void)*static_cast<volatile char*>(frame), "use-after-poison");
#endif
    Routine::Handle second = Waiting(&s, 0.2f, true).Release();
    EXPECT_EQ(second.address(), frame);
    second.destroy();

    // Started and run to its end through the scheduler: the frame comes back for the next one too.
    sched.Start(&owner, Waiting(&s, 0.05f, false));
    Frames(2);
    EXPECT_EQ(s.count, 2);
    Routine::Handle third = Waiting(&s, 0.1f, false).Release();
    EXPECT_EQ(third.address(), frame);
    third.destroy();
}

}  // namespace
