// The developer console: commands found by name with the rest of the line, a clear reply to a name no
// command has, registrations that end with their handles (in either order of destruction), and the
// overlay's line editing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/console/DevConsole.h"
#include "platform/console/DevConsoleOverlay.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

namespace {

using platform::DevConsole;

// Run splits the line into a name and the rest: in "  echo   two words  " the outer spaces and the
// gap after the name go, the space inside the arguments stays, and what the handler returns is the
// reply.
TEST(DevConsole, RunsTheNamedCommandWithTheRestOfTheLine) {
    DevConsole console;
    // Starts as a value no run below produces, so the later check for "" proves that the handler
    // ran with empty arguments.
    std::string seen = "none";
    auto echo = console.Register("echo", "Repeats", [&](std::string_view args) {
        seen = std::string(args);
        return "said " + std::string(args);
    });
    EXPECT_EQ(console.Run("  echo   two words  "), "said two words");
    EXPECT_EQ(seen, "two words");
    EXPECT_EQ(console.Run("echo"), "said ");
    EXPECT_EQ(seen, "");
    // rfind from position 0 can match at the very start alone, so this is a starts-with test that
    // leaves the list of commands after it open.
    EXPECT_EQ(console.Run("Echo").rfind("Unknown command 'Echo'", 0), 0u) << "names match exactly";
    EXPECT_EQ(console.Run("   "), "") << "an empty line prints nothing";
}

TEST(DevConsole, AnUnknownNameGetsOneLineListingTheCommands) {
    DevConsole console;
    auto coins =
        console.Register("coins", "Adds 50 coins", [](std::string_view) { return std::string("ok"); });
    const std::string reply = console.Run("coinz 5");
    EXPECT_EQ(reply, "Unknown command 'coinz'. Commands: help, coins");
    EXPECT_EQ(reply.find('\n'), std::string::npos);
    const std::string help = console.Run("help");
    EXPECT_NE(help.find("coins - Adds 50 coins"), std::string::npos) << help;
    EXPECT_NE(help.find("help - "), std::string::npos) << help;
}

TEST(DevConsole, EntriesListTheAnsweringCommandOfEachNameWithItsExample) {
    DevConsole console;
    auto coins = console.Register("coins", "Adds 50 coins", [](std::string_view) { return std::string(); });
    auto volume = console.Register(
        "volume", "Sets a volume", [](std::string_view) { return std::string(); }, "volume music 40");
    // The second "coins" takes over the entry at index 1 instead of adding one: three
    // registrations and the built-in help make three entries.
    auto later = console.Register(
        "coins", "Adds 100 coins", [](std::string_view) { return std::string(); }, "coins 100");
    const std::vector<DevConsole::Entry> entries = console.Entries();
    ASSERT_EQ(entries.size(), 3u);
    const std::pair<std::string, std::string> expected[] = {
        {"help", "help"}, {"coins", "coins 100"}, {"volume", "volume music 40"}};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, expected[i].first);
        EXPECT_EQ(entries[i].example, expected[i].second) << entries[i].name;
    }
    EXPECT_EQ(entries[1].description, "Adds 100 coins") << "the later registration answers";
    // entries was copied out earlier, so the list is asked for again; the first "coins" answers
    // now, and it was registered without an example.
    later.Reset();
    EXPECT_EQ(console.Entries()[1].example, "coins") << "without an example the name alone shows it";
}

TEST(DevConsole, ACommandLivesExactlyAsLongAsItsRegistration) {
    DevConsole console;
    int calls = 0;
    {
        auto r =
            console.Register("count", "Counts", [&](std::string_view) { return std::to_string(++calls); });
        EXPECT_EQ(console.Run("count"), "1");
        // The move hands the registration over without ending it, so the command still runs and
        // the count goes on to 2.
        DevConsole::Registration moved = std::move(r);
        EXPECT_FALSE(r.IsActive());
        EXPECT_TRUE(moved.IsActive());
        r.Reset();  // a moved-from handle removes nothing
        EXPECT_EQ(console.Run("count"), "2");
    }
    EXPECT_FALSE(console.Has("count"));
    EXPECT_EQ(console.Run("count").rfind("Unknown command 'count'", 0), 0u);
    EXPECT_EQ(calls, 2) << "the handler of a gone owner is never called";
}

// Registering a taken name hides the earlier command rather than replacing it, so ending the
// second handle uncovers "first"; the name is gone once both have ended.
TEST(DevConsole, TheLaterOfTwoEqualNamesAnswersAndTheEarlierComesBack) {
    DevConsole console;
    auto first = console.Register("x", "First", [](std::string_view) { return std::string("first"); });
    {
        auto second = console.Register("x", "Second", [](std::string_view) { return std::string("second"); });
        EXPECT_EQ(console.Run("x"), "second");
    }
    EXPECT_EQ(console.Run("x"), "first");
    first.Reset();
    EXPECT_FALSE(console.Has("x"));
}

TEST(DevConsole, AHandleMayOutliveItsConsoleAndAHandlerMayRemoveItself) {
    DevConsole::Registration survivor;
    {
        auto console = std::make_unique<DevConsole>();
        // Declared before Register is called, because the handler captures it by reference and the
        // handle is assigned after Register returns.
        DevConsole::Registration self;
        self = console->Register("once", "Removes itself", [&](std::string_view) {
            // This removes the command while its own handler is still running, and Run must
            // nevertheless pass on the "bye" returned afterwards.
            self.Reset();
            return std::string("bye");
        });
        EXPECT_EQ(console->Run("once"), "bye");
        EXPECT_FALSE(console->Has("once"));
        survivor = console->Register("late", "", [](std::string_view) { return std::string(); });
    }
    EXPECT_FALSE(survivor.IsActive());
    survivor.Reset();  // its console is gone: nothing to remove, nothing touched
}

TEST(DevConsoleOverlay, BackquoteOpensTypingRunsTheLineAndEscapeCloses) {
    // Input state is static and outlives a test, so it is cleared here and again at the end.
    platform::Input::Reset();
    platform::Engine engine;
    DevConsole console;
    auto coins = console.Register("coins", "Adds 50 coins",
                                  [](std::string_view) { return std::string("50 coins were added!"); });
    platform::DevConsoleOverlay& overlay = platform::DevConsoleOverlay::Create(engine, console);
    const auto frame = [&] {
        platform::Input::BeginFrame();
        overlay.Update();
    };
    for (char32_t c : U"coins") platform::Input::TypeChar(c);
    frame();
    EXPECT_EQ(overlay.Line(), "") << "closed, it takes no typing";
    // The key and its character arrive in the same frame; the overlay opens on the key and must
    // drop the character.
    platform::Input::PressKey(platform::Key::Backquote);
    platform::Input::TypeChar(U'`');
    frame();
    ASSERT_TRUE(overlay.IsOpen());
    EXPECT_EQ(overlay.Line(), "") << "the backquote that opens it is not typed";
    // The loop runs over the literal's array, so its terminating zero is typed too. It must not
    // enter the line: one Backspace has to turn "coinsx" into "coins", and a stored zero would be
    // erased in place of the x.
    for (char32_t c : U"coinsx") platform::Input::TypeChar(c);
    frame();
    platform::Input::PressKey(platform::Key::Backspace);
    frame();
    EXPECT_EQ(overlay.Line(), "coins");
    platform::Input::PressKey(platform::Key::Enter);
    frame();
    ASSERT_EQ(overlay.Lines().size(), 2u);
    EXPECT_EQ(overlay.Lines()[0], "> coins");
    EXPECT_EQ(overlay.Lines()[1], "50 coins were added!");
    EXPECT_EQ(overlay.Line(), "");
    platform::Input::PressKey(platform::Key::Escape);
    frame();
    EXPECT_FALSE(overlay.IsOpen());
    platform::Input::Reset();
}

}  // namespace
