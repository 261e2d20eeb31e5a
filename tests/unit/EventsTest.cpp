// The event hub: the snapshot rule during a raise (every way a handler can change the list being
// walked), last-match removal, re-entrant raising, the one query (Ads.CheckIfReady) and Subscriptions.
// The hub is static, so every test removes what it added and the fixture checks that the events it
// touched are empty again.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/Events.h"
#include "platform/object/Component.h"

namespace GAME {
namespace {

using Log = std::vector<std::string>;

// A handler object: every method appends its tag to a shared log, so order is observable.
struct Probe {
    // Borrowed from the fixture and dereferenced without a check, so it must be set before a
    // handler runs.
    Log* log = nullptr;
    std::string name;

    // The three plain handlers share one signature and differ only in tag, so a test can register
    // different methods of one instance and tell them apart in the log.
    void First() { log->push_back(name + ".First"); }
    void Second() { log->push_back(name + ".Second"); }
    void Third() { log->push_back(name + ".Third"); }
    // The amount is written into the tag: a raise with -3 on the probe named b logs
    // "b.Amount(-3)".
    void OnAmount(int delta) { log->push_back(name + ".Amount(" + std::to_string(delta) + ")"); }
};

// GoogleTest builds a new fixture for each test, so the log and the probes start fresh while the
// hub's lists carry over. The hub holds the addresses of these probes, so a registration left
// behind would outlive its target.
class EventsTest : public ::testing::Test {
protected:
    // Runs after the test body has returned, when its local Subscriptions objects are already
    // destroyed. Tests that use one therefore need no removal by hand, while a direct Subscribe
    // needs its own Unsubscribe before the body ends.
    void TearDown() override {
        // A leak here would leave a dangling handler in the static hub for later tests.
        EXPECT_TRUE(Events::Levels.StartLevel.IsEmpty());
        EXPECT_TRUE(Events::Levels.RestartLevel.IsEmpty());
        EXPECT_TRUE(Events::Views.Show.IsEmpty());
        EXPECT_TRUE(Events::Views.Refresh.IsEmpty());
        EXPECT_TRUE(Events::Coins.ChangeAmount.IsEmpty());
        EXPECT_TRUE(Events::Coins.AmountChanged.IsEmpty());
        EXPECT_TRUE(Events::Ads.CheckIfReady.IsEmpty());
        EXPECT_TRUE(Events::GameStates.Change.IsEmpty());
        EXPECT_TRUE(Events::TryLoadLocalData.IsEmpty());
    }

    Log log;
    // All three probes write to the one log, so the order of calls across instances can be
    // compared as a single list.
    Probe a{&log, "a"};
    Probe b{&log, "b"};
    Probe c{&log, "c"};
};

// --- raising --------------------------------------------------------------------------------------

TEST_F(EventsTest, RaiseWithoutSubscribersIsANoOpOnEveryShape) {
    // The four raises cover the argument shapes in use: none, an integer, an enum, and two spans,
    // where {} gives an empty span.
    Events::TryLoadLocalData.Raise();
    Events::Coins.ChangeAmount.Raise(5);
    Events::Views.Show.Raise(EnumView::Lobby);
    Events::GameStates.Change.Raise({}, {});
    EXPECT_TRUE(Events::TryLoadLocalData.IsEmpty());
    EXPECT_TRUE(Events::Coins.ChangeAmount.IsEmpty());
}

TEST_F(EventsTest, HandlersRunInSubscriptionOrderWithTheSameArguments) {
    platform::Subscriptions s;
    // b goes in before a, so the expected order can come only from the order of subscription and
    // not from the order in which the probes are declared.
    s.On<&Probe::OnAmount>(Events::Coins.ChangeAmount, &b);
    s.On<&Probe::OnAmount>(Events::Coins.ChangeAmount, &a);
    Events::Coins.ChangeAmount.Raise(-3);
    EXPECT_EQ(log, (Log{"b.Amount(-3)", "a.Amount(-3)"}));
}

// --- changes during a raise -----------------------------------------------------------------------

// Removes b.Second from StartLevel the first time it runs.
struct RemoverOfLater {
    Probe* victim;
    Log* log;
    void Run() {
        log->push_back("remover");
        // This is called on every run. In the second raise the pair is already gone, and removing
        // an absent pair changes nothing.
        Events::Levels.StartLevel.Unsubscribe<&Probe::Second>(victim);
    }
};

// The first raise walks [remover, b.Second]. The removal happens at the first entry, yet the walk
// still reaches b.Second; the second raise starts from [remover] alone. A handler's target must
// therefore stay alive until the raise that is running has ended, even after it is unsubscribed.
TEST_F(EventsTest, HandlerRemovedDuringARaiseStillRunsInThatRaiseButNotTheNext) {
    RemoverOfLater remover{&b, &log};
    Events::Levels.StartLevel.Subscribe<&RemoverOfLater::Run>(&remover);
    Events::Levels.StartLevel.Subscribe<&Probe::Second>(&b);

    Events::Levels.StartLevel.Raise();
    EXPECT_EQ(log, (Log{"remover", "b.Second"}));

    log.clear();
    Events::Levels.StartLevel.Raise();
    EXPECT_EQ(log, (Log{"remover"}));

    // Only the remover is still registered here, since its first run took b.Second out.
    Events::Levels.StartLevel.Unsubscribe<&RemoverOfLater::Run>(&remover);
}

// Removes itself while it runs: the walk in progress must survive the list it walks being replaced.
struct SelfRemover {
    Log* log;
    void Run() {
        log->push_back("self");
        // The registration is matched by this instance and this method, so the handler needs no
        // token from the time it was subscribed.
        Events::Levels.StartLevel.Unsubscribe<&SelfRemover::Run>(this);
    }
};

TEST_F(EventsTest, OnlyHandlerRemovingItselfDuringARaiseLeavesTheEventEmpty) {
    SelfRemover self{&log};
    Events::Levels.StartLevel.Subscribe<&SelfRemover::Run>(&self);
    // A second handler placed after the self-remover shows that the walk goes on past the entry
    // that has just been taken out.
    Events::Levels.StartLevel.Subscribe<&Probe::First>(&a);

    Events::Levels.StartLevel.Raise();
    EXPECT_EQ(log, (Log{"self", "a.First"}));

    Events::Levels.StartLevel.Unsubscribe<&Probe::First>(&a);
    EXPECT_TRUE(Events::Levels.StartLevel.IsEmpty());
    Events::Levels.StartLevel.Raise();  // nothing left to run
    // The log was not cleared, so it still holds "self" and "a.First"; a third entry would mean
    // that the empty event had called something.
    EXPECT_EQ(log.size(), 2u);
}

// Subscribes c.Third the first time it runs.
struct Adder {
    Probe* added;
    Log* log;
    // Limits the change to one run. Without it the second raise would register c.Third again, and
    // the single removal at the end of the test would leave one copy in the hub.
    bool done = false;
    void Run() {
        log->push_back("adder");
        if (done) return;
        done = true;
        Events::Levels.StartLevel.Subscribe<&Probe::Third>(added);
    }
};

// The first raise walks [adder], so c.Third, appended meanwhile, is not reached. The second raise
// walks [adder, c.Third] and calls both.
TEST_F(EventsTest, HandlerAddedDuringARaiseRunsFromTheNextRaise) {
    Adder adder{&c, &log};
    Events::Levels.StartLevel.Subscribe<&Adder::Run>(&adder);

    Events::Levels.StartLevel.Raise();
    EXPECT_EQ(log, (Log{"adder"}));

    log.clear();
    Events::Levels.StartLevel.Raise();
    EXPECT_EQ(log, (Log{"adder", "c.Third"}));

    Events::Levels.StartLevel.Unsubscribe<&Adder::Run>(&adder);
    Events::Levels.StartLevel.Unsubscribe<&Probe::Third>(&c);
}

// Changes the StartLevel list the first time it runs, while the raise walks the list it replaces.
struct Changer {
    Log* log;
    Probe* a;
    Probe* b;
    Probe* c;
    // A plain function pointer, so the table's lambdas capture nothing and reach the probes
    // through the Changer they are given. It can also be swapped while it runs, which the last
    // case does.
    void (*change)(Changer&) = nullptr;
    bool done = false;
    void Run() {
        log->push_back("changer");
        if (done) return;
        // Set before the call because some changes raise the event again. The nested run then logs
        // "changer" and returns; with the two lines swapped it would start the same change again
        // and recurse without end.
        done = true;
        change(*this);
    }
};

// Every way a handler can replace the list mid-walk, one or several times, and a nested raise after:
// the walk in progress goes on over its own list (freed, it would be read after free), the next raise
// sees the change, and a nested raise walks the list current when it starts.
TEST_F(EventsTest, ListChangesDuringARaiseLeaveTheWalkInProgressAsItWas) {
    auto& ev = Events::Levels.StartLevel;
    // One row holds a change and the complete log expected from the raise in which it happens and
    // from the raise after it.
    struct Case {
        const char* name;
        void (*change)(Changer&);
        Log thisRaise;
        Log nextRaise;
    };
    // Each row starts from the list [a.First, changer, b.Second]. The changer sits in the middle
    // so that a change can hit an entry already called, the one running, or one still to come.
    const Case cases[] = {
        {"removes itself", [](Changer& x) { Events::Levels.StartLevel.Unsubscribe<&Changer::Run>(&x); },
         Log{"a.First", "changer", "b.Second"}, Log{"a.First", "b.Second"}},
        {"removes a later handler",
         [](Changer& x) { Events::Levels.StartLevel.Unsubscribe<&Probe::Second>(x.b); },
         Log{"a.First", "changer", "b.Second"}, Log{"a.First", "changer"}},
        {"removes an earlier handler",
         [](Changer& x) { Events::Levels.StartLevel.Unsubscribe<&Probe::First>(x.a); },
         Log{"a.First", "changer", "b.Second"}, Log{"changer", "b.Second"}},
        {"adds a handler", [](Changer& x) { Events::Levels.StartLevel.Subscribe<&Probe::Third>(x.c); },
         Log{"a.First", "changer", "b.Second"}, Log{"a.First", "changer", "b.Second", "c.Third"}},
        {"removes every handler",
         [](Changer& x) {
             // The running handler is removed between the other two, so its own registration is
             // gone while it is still working. b.Second is called all the same, and the next raise
             // logs nothing.
             Events::Levels.StartLevel.Unsubscribe<&Probe::Second>(x.b);
             Events::Levels.StartLevel.Unsubscribe<&Changer::Run>(&x);
             Events::Levels.StartLevel.Unsubscribe<&Probe::First>(x.a);
         },
         Log{"a.First", "changer", "b.Second"}, Log{}},
        {"adds and removes several times",
         [](Changer& x) {
             // The list goes from [a, changer, b] to [a, changer, b, c], [changer, b, c],
             // [changer, b] and back to [changer, b, c]. The walk in progress must outlast four
             // replacements, not just one.
             Events::Levels.StartLevel.Subscribe<&Probe::Third>(x.c);
             Events::Levels.StartLevel.Unsubscribe<&Probe::First>(x.a);
             Events::Levels.StartLevel.Unsubscribe<&Probe::Third>(x.c);
             Events::Levels.StartLevel.Subscribe<&Probe::Third>(x.c);
         },
         Log{"a.First", "changer", "b.Second"}, Log{"changer", "b.Second", "c.Third"}},
        {"removes a later handler, then raises again",
         [](Changer& x) {
             // The nested raise walks [a.First, changer], where the changer stops at its done
             // flag. The outer walk then resumes on its own list and still calls b.Second, which
             // gives the single b.Second at the end.
             Events::Levels.StartLevel.Unsubscribe<&Probe::Second>(x.b);
             Events::Levels.StartLevel.Raise();
         },
         Log{"a.First", "changer", "a.First", "changer", "b.Second"}, Log{"a.First", "changer"}},
        {"removes itself, then raises again",
         [](Changer& x) {
             // The nested raise walks [a.First, b.Second] without the changer, then the outer walk
             // goes on to its own b.Second. That is why b.Second appears twice in a row.
             Events::Levels.StartLevel.Unsubscribe<&Changer::Run>(&x);
             Events::Levels.StartLevel.Raise();
         },
         Log{"a.First", "changer", "a.First", "b.Second", "b.Second"}, Log{"a.First", "b.Second"}},
        {"raises again, which removes in the nested raise too",
         [](Changer& x) {
             // Arms the changer again and gives it a different change, so the nested run makes a
             // change of its own instead of returning early. Replacing the pointer does not
             // disturb the lambda now running.
             x.done = false;
             x.change = [](Changer& inner) {
                 Events::Levels.StartLevel.Unsubscribe<&Probe::First>(inner.a);
                 Events::Levels.StartLevel.Subscribe<&Probe::Third>(inner.c);
             };
             // The nested walk also keeps the list it started with: it logs a.First, changer,
             // b.Second although its changer has just removed a.First and added c.Third. The outer
             // b.Second follows, and the next raise is the first to see [changer, b.Second,
             // c.Third].
             Events::Levels.StartLevel.Raise();
         },
         Log{"a.First", "changer", "a.First", "changer", "b.Second", "b.Second"},
         Log{"changer", "b.Second", "c.Third"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Built anew for each row, with done left at false, because a row may spend the flag or
        // replace the change function.
        Changer changer{&log, &a, &b, &c, test.change};
        ev.Subscribe<&Probe::First>(&a);
        ev.Subscribe<&Changer::Run>(&changer);
        ev.Subscribe<&Probe::Second>(&b);

        log.clear();
        ev.Raise();
        EXPECT_EQ(log, test.thisRaise);
        log.clear();
        ev.Raise();
        EXPECT_EQ(log, test.nextRaise);

        // All four pairs are removed whatever the row did. Those that the row already removed, or
        // never added, are absent, and removing them has no effect.
        ev.Unsubscribe<&Probe::First>(&a);
        ev.Unsubscribe<&Changer::Run>(&changer);
        ev.Unsubscribe<&Probe::Second>(&b);
        ev.Unsubscribe<&Probe::Third>(&c);
        // Checked inside the loop so that a leftover registration is reported under its own row
        // instead of upsetting the logs of the rows after it.
        EXPECT_TRUE(ev.IsEmpty());
    }
}

// A system that disables itself in its own handler: Clear removes its pairs from the list being walked.
class QuitsOnStart : public platform::System {
public:
    // Has to be set before the first raise, since both handlers write through it unchecked.
    Log* log = nullptr;
    void Quit() {
        log->push_back("quit");
        // Drops all three pairs while the StartLevel walk is between the first and the second of
        // them.
        OnDisable();
    }
    void After() { log->push_back("after"); }

protected:
    void Subscribe(platform::Subscriptions& s) override {
        s.On<&QuitsOnStart::Quit>(Events::Levels.StartLevel, this);
        s.On<&QuitsOnStart::After>(Events::Levels.StartLevel, this);
        // This pair belongs to an event that is not being raised, so the test can see that
        // disabling takes out every pair of the system and not just those of the current event.
        s.On<&QuitsOnStart::After>(Events::Levels.RestartLevel, this);
    }
};

// The list at the first raise is [Quit, After, a.First]. Quit removes the first two, yet After
// still runs in that walk, so a system can get a call after its own OnDisable. The count of 1
// afterwards is a.First, which was subscribed directly and is not the system's to remove.
TEST_F(EventsTest, SubscriptionsClearedDuringARaiseRunTheRestOfThatRaiseOnly) {
    QuitsOnStart system;
    system.log = &log;
    system.OnEnable();
    Events::Levels.StartLevel.Subscribe<&Probe::First>(&a);

    Events::Levels.StartLevel.Raise();
    EXPECT_EQ(log, (Log{"quit", "after", "a.First"}));
    EXPECT_EQ(Events::Levels.StartLevel.Count(), 1u);
    EXPECT_TRUE(Events::Levels.RestartLevel.IsEmpty());

    log.clear();
    Events::Levels.StartLevel.Raise();
    EXPECT_EQ(log, (Log{"a.First"}));
    Events::Levels.StartLevel.Unsubscribe<&Probe::First>(&a);
}

// Destroys the event it handles (as a click handler destroys its button); `nested`: first adds `later`
// (the walked list is replaced) and raises again, and the nested raise destroys it.
struct EventDestroyer {
    Log* log;
    // Points at the test's own unique_ptr, so the handler can destroy the event and the test can
    // then see the null.
    std::unique_ptr<platform::Event<>>* owner;
    Probe* later;
    bool nested = false;
    void Run() {
        log->push_back("destroyer");
        if (nested) {
            // Cleared before the raise so that the nested run takes the other branch and destroys
            // the event instead of nesting once more.
            nested = false;
            (*owner)->Subscribe<&Probe::Second>(later);
            (*owner)->Raise();
            // By now the nested run has reset the owner, so going on would use a null pointer. The
            // outer raise still has handlers to call after this return, though its event no longer
            // exists.
            return;
        }
        owner->reset();
    }
};

// In the nested case the outer walk holds [destroyer, a.First] and the inner one [destroyer,
// a.First, b.Second]. The inner one logs destroyer, a.First, b.Second after the event is gone,
// then the outer one adds its last a.First.
TEST_F(EventsTest, AnEventDestroyedByItsHandlerFinishesTheRaisesInProgress) {
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "from a nested raise" : "from the raise");
        log.clear();
        // A local event instead of one from the hub, because destroying it is the point. Its
        // registrations go with it, so nothing needs to be unsubscribed.
        auto event = std::make_unique<platform::Event<>>();
        EventDestroyer destroyer{&log, &event, &b, nested};
        event->Subscribe<&EventDestroyer::Run>(&destroyer);
        event->Subscribe<&Probe::First>(&a);
        event->Raise();
        EXPECT_EQ(event, nullptr);
        EXPECT_EQ(log, nested ? (Log{"destroyer", "destroyer", "a.First", "b.Second", "a.First"})
                              : (Log{"destroyer", "a.First"}));
    }
}

// --- registrations --------------------------------------------------------------------------------

TEST_F(EventsTest, DoubleSubscriptionRunsTwiceAndOneRemovalLeavesOne) {
    auto& ev = Events::Levels.StartLevel;
    ev.Subscribe<&Probe::First>(&a);
    // The same pair is stored a second time and not merged, so each Subscribe needs an Unsubscribe
    // of its own.
    ev.Subscribe<&Probe::First>(&a);
    ev.Raise();
    EXPECT_EQ(log, (Log{"a.First", "a.First"}));

    log.clear();
    ev.Unsubscribe<&Probe::First>(&a);
    ev.Raise();
    EXPECT_EQ(log, (Log{"a.First"}));

    ev.Unsubscribe<&Probe::First>(&a);
    EXPECT_TRUE(ev.IsEmpty());
}

TEST_F(EventsTest, UnsubscribeRemovesTheLastEqualRegistration) {
    auto& ev = Events::Levels.StartLevel;
    ev.Subscribe<&Probe::First>(&a);
    ev.Subscribe<&Probe::Second>(&b);
    ev.Subscribe<&Probe::First>(&a);

    // The list [a.First, b.Second, a.First] loses its third entry and becomes [a.First, b.Second].
    // The handler in between is what makes the choice visible.
    ev.Unsubscribe<&Probe::First>(&a);
    ev.Raise();
    // Removing the first one instead would give b.Second, a.First.
    EXPECT_EQ(log, (Log{"a.First", "b.Second"}));

    ev.Unsubscribe<&Probe::First>(&a);
    ev.Unsubscribe<&Probe::Second>(&b);
}

TEST_F(EventsTest, RegistrationsAreEqualOnlyByBothInstanceAndMethod) {
    // The function receives both probes, so a row can name the instance that is registered or one
    // that is not.
    struct Case {
        const char* name;
        void (*unsubscribe)(Probe& a, Probe& b);
        Log expected;
    };
    const Case cases[] = {
        {"same method, other instance",
         [](Probe&, Probe& other) { Events::Levels.StartLevel.Unsubscribe<&Probe::First>(&other); },
         Log{"a.First", "a.Second"}},
        {"same instance, other method",
         [](Probe& self, Probe&) { Events::Levels.StartLevel.Unsubscribe<&Probe::Third>(&self); },
         Log{"a.First", "a.Second"}},
        {"exact pair",
         [](Probe& self, Probe&) { Events::Levels.StartLevel.Unsubscribe<&Probe::First>(&self); },
         Log{"a.Second"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        log.clear();
        auto& ev = Events::Levels.StartLevel;
        ev.Subscribe<&Probe::First>(&a);
        ev.Subscribe<&Probe::Second>(&a);
        // In the first two rows nothing matches and both registrations stay; in the third only
        // a.First goes.
        test.unsubscribe(a, b);
        ev.Raise();
        EXPECT_EQ(log, test.expected);
        // For the exact pair this one is already gone and the call changes nothing; the other rows
        // need it to empty the event for the next round.
        ev.Unsubscribe<&Probe::First>(&a);
        ev.Unsubscribe<&Probe::Second>(&a);
        EXPECT_TRUE(ev.IsEmpty());
    }
}

// --- nesting --------------------------------------------------------------------------------------

// A Views.Show handler that raises Views.Refresh for the same view, as the view registry does.
struct ShowThenRefresh {
    Log* log;
    void Show(EnumView view) {
        log->push_back(std::string("show ") + ToString(view));
        // The raise is a direct call that returns only after every Refresh handler has run, so
        // "refresh Lobby" is logged before this method ends and before the outer walk moves on.
        Events::Views.Refresh.Raise(view);
    }
    void Refresh(EnumView view) { log->push_back(std::string("refresh ") + ToString(view)); }
    void Other(EnumView view) { log->push_back(std::string("other ") + ToString(view)); }
};

TEST_F(EventsTest, NestedRaiseCompletesBeforeTheOuterRaiseGoesOn) {
    ShowThenRefresh h{&log};
    platform::Subscriptions s;
    s.On<&ShowThenRefresh::Show>(Events::Views.Show, &h);
    // Subscribed after Show so that it marks the point where the outer walk resumes.
    s.On<&ShowThenRefresh::Other>(Events::Views.Show, &h);
    s.On<&ShowThenRefresh::Refresh>(Events::Views.Refresh, &h);

    Events::Views.Show.Raise(EnumView::Lobby);
    EXPECT_EQ(log, (Log{"show Lobby", "refresh Lobby", "other Lobby"}));
}

// Raises the event it handles once more: the inner raise walks the whole list before the outer resumes.
struct Reentrant {
    Log* log;
    // Counts the raises open inside First and is written into each tag, so equal handlers at
    // different levels can be told apart.
    int depth = 0;
    void First() {
        log->push_back("first@" + std::to_string(depth));
        // Stops after one nested level; without it First would raise the event for ever.
        if (depth > 0) return;
        ++depth;
        Events::Levels.RestartLevel.Raise();
        // Restored before the outer walk goes on, which is why the last entry reads "second@0" and
        // not "second@1".
        --depth;
    }
    void Second() { log->push_back("second@" + std::to_string(depth)); }
};

TEST_F(EventsTest, ReentrantRaiseOfTheSameEventRunsEveryHandlerInside) {
    Reentrant r{&log};
    platform::Subscriptions s;
    s.On<&Reentrant::First>(Events::Levels.RestartLevel, &r);
    s.On<&Reentrant::Second>(Events::Levels.RestartLevel, &r);

    Events::Levels.RestartLevel.Raise();
    EXPECT_EQ(log, (Log{"first@0", "first@1", "second@1", "second@0"}));
}

// --- the query --------------------------------------------------------------------------------------

// Serves only its own ad type, as every CheckIfReady handler must.
struct AdsServer {
    EnumAdType served;
    bool ready;
    int calls = 0;
    void CheckIfReady(EnumAdType type, AdReadyEventData& data) {
        ++calls;
        // For another type the record is left untouched. Writing false here instead would wipe out
        // the answer of a handler called earlier.
        if (type == served) data.IsReady = ready;
    }
};

TEST_F(EventsTest, CheckIfReadyReadsNotReadyUnlessTheServingHandlerSaysSo) {
    struct Case {
        const char* name;
        bool subscribe;
        EnumAdType asked;
        bool expected;
    };
    // The first two rows expect false though nothing writes to the record, so they rest on
    // AdReadyEventData starting out as not ready.
    const Case cases[] = {
        {"no handler at all", false, EnumAdType::Rewarded, false},
        {"no handler for that type", true, EnumAdType::None, false},
        {"serving handler, ready", true, EnumAdType::Rewarded, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        AdsServer server{EnumAdType::Rewarded, true};
        // Declared after the server and inside the loop: it is destroyed first, so the pair leaves
        // the hub while the server still exists, and the next row starts without it.
        platform::Subscriptions s;
        if (test.subscribe) s.On<&AdsServer::CheckIfReady>(Events::Ads.CheckIfReady, &server);
        AdReadyEventData data;
        Events::Ads.CheckIfReady.Raise(test.asked, data);
        EXPECT_EQ(data.IsReady, test.expected);
    }
}

TEST_F(EventsTest, CheckIfReadyPassesTheSameRecordToEveryHandler) {
    AdsServer other{EnumAdType::None, false};
    AdsServer rewarded{EnumAdType::Rewarded, true};
    platform::Subscriptions s;
    // The handler that answers goes first, so one that ignored the type and wrote its own false
    // would overwrite the true and fail the test.
    s.On<&AdsServer::CheckIfReady>(Events::Ads.CheckIfReady, &rewarded);
    s.On<&AdsServer::CheckIfReady>(Events::Ads.CheckIfReady, &other);  // must not reset it

    AdReadyEventData data;
    Events::Ads.CheckIfReady.Raise(EnumAdType::Rewarded, data);
    EXPECT_TRUE(data.IsReady);
    // Shows that the second handler did run and left the answer alone, not that it was skipped.
    EXPECT_EQ(other.calls, 1);
}

// --- spans ------------------------------------------------------------------------------------------

struct StatesRecorder {
    std::vector<EnumGameState> added;
    std::vector<EnumGameState> removed;
    // Spans do not own their elements, so the lists are copied while the caller's arrays are known
    // to exist; the test reads them after the raise.
    void Change(std::span<const EnumGameState> toAdd, std::span<const EnumGameState> toRemove) {
        added.assign(toAdd.begin(), toAdd.end());
        removed.assign(toRemove.begin(), toRemove.end());
    }
};

TEST_F(EventsTest, GameStatesChangeDeliversBothListsAndAnAbsentListAsEmpty) {
    StatesRecorder recorder;
    platform::Subscriptions s;
    s.On<&StatesRecorder::Change>(Events::GameStates.Change, &recorder);

    const std::array toAdd{EnumGameState::Running, EnumGameState::Tutorial};
    Events::GameStates.Change.Raise(toAdd, {});
    EXPECT_EQ(recorder.added, (std::vector{EnumGameState::Running, EnumGameState::Tutorial}));
    EXPECT_TRUE(recorder.removed.empty());
}

// --- Subscriptions and the enable/disable pattern ---------------------------------------------------

TEST_F(EventsTest, SubscriptionsClearRemovesExactlyItsOwnPairs) {
    platform::Subscriptions mine;
    platform::Subscriptions theirs;
    mine.On<&Probe::OnAmount>(Events::Coins.ChangeAmount, &a);
    mine.On<&Probe::OnAmount>(Events::Coins.AmountChanged, &a);
    theirs.On<&Probe::OnAmount>(Events::Coins.ChangeAmount, &b);
    theirs.On<&Probe::OnAmount>(Events::Coins.AmountChanged, &a);  // same pair as one of mine

    mine.Clear();
    EXPECT_EQ(mine.Count(), 0u);
    EXPECT_EQ(Events::Coins.ChangeAmount.Count(), 1u);
    EXPECT_EQ(Events::Coins.AmountChanged.Count(), 1u);

    Events::Coins.ChangeAmount.Raise(1);
    Events::Coins.AmountChanged.Raise(2);
    EXPECT_EQ(log, (Log{"b.Amount(1)", "a.Amount(2)"}));
}

// A system as the game writes one: the pairs are listed once and the base class adds and removes them.
class CoinsListener : public platform::System {
public:
    int changes = 0;
    // Counts calls from both events and ignores the amount, so a pair registered twice would show
    // up as an extra count for one raise.
    void OnChange(int) { ++changes; }

protected:
    void Subscribe(platform::Subscriptions& s) override {
        s.On<&CoinsListener::OnChange>(Events::Coins.ChangeAmount, this);
        s.On<&CoinsListener::OnChange>(Events::Coins.AmountChanged, this);
    }
};

TEST_F(EventsTest, DisablingAndReEnablingASystemLeavesOneRegistrationPerPair) {
    CoinsListener listener;
    // Several rounds make a leftover add up: one registration missed by each OnDisable would leave
    // three here.
    for (int cycle = 0; cycle < 3; ++cycle) {
        listener.OnEnable();
        listener.OnDisable();
    }
    EXPECT_TRUE(Events::Coins.ChangeAmount.IsEmpty());

    listener.OnEnable();
    EXPECT_EQ(Events::Coins.ChangeAmount.Count(), 1u);
    EXPECT_EQ(Events::Coins.AmountChanged.Count(), 1u);
    Events::Coins.ChangeAmount.Raise(4);
    EXPECT_EQ(listener.changes, 1);
    // Takes the pairs out again before the listener goes out of scope and TearDown checks the
    // events.
    listener.OnDisable();
}

}  // namespace
}  // namespace GAME
