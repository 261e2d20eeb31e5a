// The object model and the frame loop: lifecycle order, deferred scene activation, scene loads,
// destruction, activity, fixed steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/time/Time.h"

namespace {

using platform::Engine;
using platform::GameObject;

// One flat list in call order for all objects, so a test can compare how the callbacks of
// different components interleave and not just which ones ran.
std::vector<std::string> g_log;

class Recorder : public platform::Component {
public:
    explicit Recorder(std::string tag = "") : name(std::move(tag)) {}
    std::string name;
    int setUpValue = 0;
    // Stays -1 until Awake runs, which tells "not awake yet" apart from "woke with setUpValue
    // still at its default 0".
    int seenInAwake = -1;
    void Awake() override {
        seenInAwake = setUpValue;
        g_log.push_back(name + ".Awake");
    }
    void OnEnable() override { g_log.push_back(name + ".OnEnable"); }
    void OnDisable() override { g_log.push_back(name + ".OnDisable"); }
    void Start() override { g_log.push_back(name + ".Start"); }
    void Update() override { g_log.push_back(name + ".Update"); }
    void FixedUpdate() override { g_log.push_back(name + ".FixedUpdate"); }
    void OnDestroy() override { g_log.push_back(name + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { g_log.push_back(name + (p ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { g_log.push_back(name + ".Quit"); }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    Engine engine;
};

using Log = std::vector<std::string>;

// Nothing wakes while the builder runs, which is why "built" is logged first. Then each object
// gets Awake and OnEnable as a pair before the next object has its turn.
TEST_F(EngineTest, SceneComesAliveAfterTheBuilderInCreationOrder) {
    engine.RegisterScene("S", [](Engine& e) {
        auto& a = e.CreateObject("a").AddComponent<Recorder>("A");
        a.setUpValue = 7;  // set after AddComponent: must be visible in Awake
        e.CreateObject("b").AddComponent<Recorder>("B");
        g_log.push_back("built");
    });
    ASSERT_TRUE(engine.LoadScene("S"));
    EXPECT_EQ(g_log, (Log{"built", "A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
    EXPECT_EQ(engine.Find("a")->GetComponent<Recorder>()->seenInAwake, 7);

    g_log.clear();
    engine.Tick(0.01f);  // below the fixed step: no FixedUpdate yet
    // Start is a pass of its own: B has started before A gets its first Update, so an Update can
    // rely on its neighbours' Start.
    EXPECT_EQ(g_log, (Log{"A.Start", "B.Start", "A.Update", "B.Update"}));
}

TEST_F(EngineTest, RuntimeComponentWakesAtOnceAndStartsNextFrameBeforeItsFirstUpdate) {
    engine.RegisterScene("S", [](Engine&) {});
    engine.LoadScene("S");
    engine.Tick(0.01f);
    struct Spawner : platform::Component {
        void Update() override {
            // No builder is running here, so the new component wakes within this frame. The done
            // flag keeps the second Tick from creating another and mixing its callbacks into the
            // log.
            if (!done) GetObject().GetEngine().CreateObject("late").AddComponent<Recorder>("L");
            done = true;
        }
        bool done = false;
    };
    engine.CreateObject("spawner").AddComponent<Spawner>();
    g_log.clear();
    engine.Tick(0.01f);  // Spawner starts and updates, creating L during Update
    EXPECT_EQ(g_log, (Log{"L.Awake", "L.OnEnable"}));
    g_log.clear();
    engine.Tick(0.01f);
    EXPECT_EQ(g_log, (Log{"L.Start", "L.Update"}));
}

TEST_F(EngineTest, FrameOrderIsFixedStartUpdateRoutinesTweens) {
    struct Probe : Recorder {
        Probe() : Recorder("P") {}
        void Start() override {
            // The override replaces the recorder's Start, so the base is called by hand to keep
            // "P.Start" in the log.
            Recorder::Start();
            StartRoutine(Tick());
            GetObject().GetEngine().Tweens().DelayedCall(0.0f, [] { g_log.push_back("tween"); });
        }
        platform::Routine Tick() {
            // The routine runs up to this await when it is started and resumes in the following
            // frame, so "routine" is missing from the first log and comes after P.Update in the
            // second.
            co_await platform::NextFrame();
            g_log.push_back("routine");
        }
    };
    engine.CreateObject("p").AddComponent<Probe>();
    g_log.clear();
    engine.Tick(0.02f);
    // 0.02 is a whole fixed step, yet no P.FixedUpdate shows: fixed steps come before Start in a
    // frame, and P had not started by then. The zero-delay call still fires in this same frame,
    // after Update.
    EXPECT_EQ(g_log, (Log{"P.Start", "P.Update", "tween"}));
    g_log.clear();
    engine.Tick(0.02f);
    EXPECT_EQ(g_log, (Log{"P.FixedUpdate", "P.Update", "routine"}));
}

TEST_F(EngineTest, FixedStepsFollowGameTime) {
    struct Counter : platform::Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto& c = engine.CreateObject("c").AddComponent<Counter>();
    // A frame of zero length starts the component without adding any time to the fixed-step
    // remainder, so the sums below begin from 0.
    engine.Tick(0.0f);  // Start
    c.steps = 0;
    engine.Tick(0.05f);  // two steps of 0.02, 0.01 carried
    EXPECT_EQ(c.steps, 2);
    engine.Tick(0.01f);  // 0.02 accumulated
    EXPECT_EQ(c.steps, 3);
    // Fixed steps are fed by scaled time: 1.0 second times 0 adds nothing, and the count stays at
    // 3.
    platform::Time::SetTimeScale(0.0f);
    engine.Tick(1.0f);
    EXPECT_EQ(c.steps, 3) << "time scale 0 stops physics";
    // The scale is static and would carry over into other tests, so it is put back before the last
    // step.
    platform::Time::SetTimeScale(1.0f);
    engine.Tick(10.0f);  // a long hitch is capped instead of snowballing
    // Without a cap, 10 seconds would ask for about 500 steps of 0.02; a single frame may add 8 at
    // most.
    EXPECT_LE(c.steps, 3 + 8);
}

TEST_F(EngineTest, LoadingASceneDestroysAllButSurvivorsAtTheEndOfTheFrame) {
    engine.RegisterScene("One", [](Engine& e) {
        e.CreateObject("stay").AddComponent<Recorder>("Stay");
        e.CreateObject("go").AddComponent<Recorder>("Go");
    });
    engine.RegisterScene("Two", [](Engine& e) { e.CreateObject("new").AddComponent<Recorder>("New"); });
    engine.LoadScene("One");
    engine.Find("stay")->DontDestroyOnLoad();
    struct Loader : platform::Component {
        void Update() override {
            if (!asked) GetObject().GetEngine().LoadScene("Two");
            asked = true;
            // Logged once LoadScene has returned. Had the load torn the scene down inside that
            // call, Go.OnDisable would stand before this entry, and the search that starts from it
            // would fail.
            g_log.push_back("asked");
        }
        bool asked = false;
    };
    engine.Find("go")->AddComponent<Loader>();
    engine.Tick(0.01f);
    // The load waited for the end of the frame: Go still updated after the request.
    const auto asked = std::find(g_log.begin(), g_log.end(), "asked");
    ASSERT_NE(asked, g_log.end());
    EXPECT_NE(std::find(asked, g_log.end(), "Go.OnDisable"), g_log.end());
    // A survivor is carried over without being disabled and enabled again, so the scene change
    // leaves no trace in its callbacks.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "Stay.OnDisable"), 0);
    EXPECT_EQ(engine.ActiveSceneName(), "Two");
    EXPECT_NE(engine.Find("stay"), nullptr);
    EXPECT_EQ(engine.Find("go"), nullptr);
    EXPECT_NE(engine.Find("new"), nullptr);
    EXPECT_FALSE(engine.LoadScene("Nowhere"));
}

TEST_F(EngineTest, DestroyDisablesAtOnceAndFreesAtTheEndOfTheFrame) {
    GameObject& parent = engine.CreateObject("parent");
    parent.AddComponent<Recorder>("P");
    GameObject& child = engine.CreateObject("child", &parent.transform);
    child.AddComponent<Recorder>("C");
    struct Killer : platform::Component {
        GameObject* victim = nullptr;
        bool seenDestroyed = false;
        void Update() override {
            // victim is null until the test sets it and again after the first kill, so Destroy is
            // called once.
            if (!victim) return;
            GetObject().GetEngine().Destroy(*victim);
            seenDestroyed = victim->IsDestroyed();  // still allocated until the frame ends
            victim = nullptr;
        }
    };
    auto& killer = engine.CreateObject("killer").AddComponent<Killer>();
    killer.victim = &parent;
    g_log.clear();
    engine.Tick(0.01f);
    // The result is read from killer, whose object lives on; parent and child are dangling
    // references once the Tick has returned.
    EXPECT_TRUE(killer.seenDestroyed);
    // killer was created last, so P and C still update before it acts. Destroying the parent takes
    // the child along, and the child is torn down first, with OnDisable before OnDestroy on each.
    EXPECT_EQ(g_log, (Log{"P.Start", "C.Start", "P.Update", "C.Update", "C.OnDisable", "C.OnDestroy",
                          "P.OnDisable", "P.OnDestroy"}));
    EXPECT_EQ(engine.Find("parent"), nullptr);
    EXPECT_EQ(engine.Find("child"), nullptr);
}

TEST_F(EngineTest, DeactivatingAParentDisablesChildrenAndStopsTheirRoutines) {
    GameObject& parent = engine.CreateObject("parent");
    GameObject& child = engine.CreateObject("child", &parent.transform);
    struct Looper : Recorder {
        Looper() : Recorder("C") {}
        int ticks = 0;
        void Start() override { StartRoutine(Loop()); }
        platform::Routine Loop() {
            for (;;) {
                // Counted before the await, so ticks already grows when Start launches the routine
                // and then once for each resume.
                ++ticks;
                co_await platform::NextFrame();
            }
        }
    };
    auto& looper = child.AddComponent<Looper>();
    engine.Tick(0.01f);
    g_log.clear();
    parent.SetActive(false);
    EXPECT_EQ(g_log, (Log{"C.OnDisable"}));
    EXPECT_FALSE(child.IsActiveInHierarchy());
    const int before = looper.ticks;
    engine.Tick(0.01f);
    EXPECT_EQ(looper.ticks, before);
    // The routine is dropped, not paused: none is left under this owner, so enabling the object
    // again has nothing to resume.
    EXPECT_EQ(engine.Routines().CountOf(&looper), 0u);
    g_log.clear();
    parent.SetActive(true);
    // Awake belongs to the first activation; coming back brings OnEnable alone.
    EXPECT_EQ(g_log, (Log{"C.OnEnable"}));
}

TEST_F(EngineTest, AwakeWaitsForAnInactiveObjectToBecomeActive) {
    GameObject& o = engine.CreateObject("o");
    o.SetActive(false);
    // On an inactive object AddComponent calls nothing, which leaves time to set fields: the 3
    // assigned next is what Awake reads when the object is switched on.
    auto& r = o.AddComponent<Recorder>("R");
    r.setUpValue = 3;
    EXPECT_TRUE(g_log.empty());
    o.SetActive(true);
    EXPECT_EQ(g_log, (Log{"R.Awake", "R.OnEnable"}));
    EXPECT_EQ(r.seenInAwake, 3);
}

TEST_F(EngineTest, PauseAndQuitReachEveryLiveComponentThenEverythingUnloads) {
    engine.CreateObject("a").AddComponent<Recorder>("A");
    GameObject& off = engine.CreateObject("off");
    off.SetActive(false);
    off.AddComponent<Recorder>("Off");
    g_log.clear();
    engine.Pause(true);
    engine.Pause(false);
    engine.Quit();
    // Quit notifies first and unloads after. Off was added to an inactive object and never woke,
    // so it is also missing from the pause, resume and quit calls.
    EXPECT_EQ(g_log, (Log{"A.Pause", "A.Resume", "A.Quit", "A.OnDisable", "A.OnDestroy"}))
        << "a component that never woke gets no OnDestroy";
    EXPECT_TRUE(engine.HasQuit());
}

struct Listener : platform::System {
    int calls = 0;
    void Handle() { ++calls; }
    platform::Event<>* event = nullptr;
    // Dereferences event, so the pointer has to be set before the system is first enabled. The
    // test therefore adds the listener to an inactive object and activates it after the
    // assignment.
    void Subscribe(platform::Subscriptions& s) override { s.On<&Listener::Handle>(*event, this); }
};

TEST_F(EngineTest, ReenablingASystemLeavesOneRegistrationPerPair) {
    platform::Event<> ev;
    GameObject& o = engine.CreateObject("o");
    o.SetActive(false);
    auto& l = o.AddComponent<Listener>();
    l.event = &ev;
    o.SetActive(true);
    for (int i = 0; i < 3; ++i) {
        l.SetEnabled(false);
        EXPECT_TRUE(ev.IsEmpty());
        l.SetEnabled(true);
    }
    ev.Raise();
    // The system was enabled four times in all; a registration left behind by any disable would
    // make this more than 1.
    EXPECT_EQ(l.calls, 1);
    engine.Destroy(o);
    EXPECT_TRUE(ev.IsEmpty()) << "a destroyed system leaves nothing in the event";
}

// GetComponent: the first component that is a T, a type derived from T included, answered the same
// once the lookup has been seen before (the second pass).
struct Base : platform::Component {};
struct Derived : Base {};
struct Other : platform::Component {};

TEST_F(EngineTest, GetComponentFindsTheFirstOfATypeOrOfATypeDerivedFromIt) {
    GameObject& o = engine.CreateObject("o");
    auto& other = o.AddComponent<Other>();
    auto& derived = o.AddComponent<Derived>();
    // Added after the Derived, so the lookup for Base must return the Derived: order on the object
    // decides, not the closest type.
    o.AddComponent<Base>();
    // The same types are asked of a second object with other components, so a remembered lookup
    // must not carry its answer from one object to the other.
    GameObject& lone = engine.CreateObject("lone");
    auto& base = lone.AddComponent<Base>();
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(o.GetComponent<Base>(), &derived);
        EXPECT_EQ(o.GetComponent<Derived>(), &derived);
        EXPECT_EQ(o.GetComponent<Other>(), &other);
        EXPECT_EQ(o.GetComponent<platform::Component>(), &other);
        EXPECT_EQ(lone.GetComponent<Base>(), &base);
        EXPECT_EQ(lone.GetComponent<Derived>(), nullptr);  // a Base is not a Derived
        EXPECT_EQ(lone.GetComponent<Other>(), nullptr);
    }
}

// Update and FixedUpdate reach every type that has one: its own, a base's, or a private override;
// a type without one is left out of the loop without a trace.
struct Counts {
    int updates = 0;
    int fixedUpdates = 0;
};
struct Counting : platform::Component {
    Counts* counts = nullptr;
    void Update() override { ++counts->updates; }
    void FixedUpdate() override { ++counts->fixedUpdates; }
};
struct InheritsCounting : Counting {};
// Access is checked where a call is written, not where it lands: a call through Component reaches
// these private overrides, while outside code cannot name them on this class.
class PrivatelyCounting : public platform::Component {
public:
    Counts* counts = nullptr;

private:
    void Update() override { ++counts->updates; }
    void FixedUpdate() override { ++counts->fixedUpdates; }
};

TEST_F(EngineTest, UpdatesReachEveryTypeThatHasThem) {
    Counts own, inherited, hidden;
    GameObject& o = engine.CreateObject("o");
    o.AddComponent<Counting>().counts = &own;
    o.AddComponent<InheritsCounting>().counts = &inherited;
    o.AddComponent<Other>();
    o.AddComponent<PrivatelyCounting>().counts = &hidden;
    // Both ticks update, but this one has no length and so no fixed step. The next lasts exactly
    // one step, which gives 2 updates and 1 fixed update.
    engine.Tick(0.0f);  // Start
    engine.Tick(platform::Time::FixedDeltaTime());
    for (const Counts* c : {&own, &inherited, &hidden}) {
        EXPECT_EQ(c->updates, 2);
        EXPECT_EQ(c->fixedUpdates, 1);
    }
}

TEST(TransformTest, EulerAnglesRoundTripAndParentsCompose) {
    Engine engine;
    const platform::Vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {10, 200, 350}, {80, 10, 5}};
    for (const auto& e : cases) {
        GameObject& o = engine.CreateObject("o");
        o.transform.SetEulerAngles(e);
        const platform::Quat back = platform::QuatFromEuler(o.transform.GetEulerAngles());
        // Different angles can describe one rotation, so the rotations are compared instead. q and
        // -q are the same rotation too, hence the absolute value of the dot product, which is 1
        // for equal ones.
        EXPECT_NEAR(std::fabs(glm::dot(back, o.transform.GetRotation())), 1.0f, 1e-4f) << e.x << "," << e.y;
    }
    GameObject& parent = engine.CreateObject("p");
    parent.transform.localPosition = {1, 2, 3};
    parent.transform.SetEulerAngles({0, 90, 0});
    GameObject& child = engine.CreateObject("c", &parent.transform);
    child.transform.localPosition = {0, 0, 1};
    // The parent's 90 degrees about y turn the local (0, 0, 1) into (1, 0, 0); adding its position
    // (1, 2, 3) gives (2, 2, 3).
    const platform::Vec3 world = child.transform.GetPosition();
    EXPECT_NEAR(world.x, 2.0f, 1e-5f);
    EXPECT_NEAR(world.z, 3.0f, 1e-5f);
    // With true the world position is kept while the parent goes away, so the local position has
    // to change from (0, 0, 1) to (2, 2, 3).
    child.transform.SetParent(nullptr, true);
    EXPECT_NEAR(glm::distance(child.transform.GetPosition(), world), 0.0f, 1e-5f);
}

}  // namespace
