// docs/console.md is made from the console's own registry. The page is rebuilt here from the commands
// that the real game registers. Each example runs, in the order of help, in a game that has just
// started on a fresh save. The test fails when the page in the repository differs from the rebuilt
// one. scripts/console-page writes the page again (PAIRDROP_WRITE_CONSOLE_PAGE=1).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "harness/GameHarness.h"

namespace {

const char* const kPage = PAIRDROP_SOURCE_DIR "/docs/console.md";

const char* const kIntro = R"(# Developer console

The console runs named commands inside a running game, for trying things without playing up to them.
You can reach it in two ways:

- In the window, the backquote key (`` ` ``) opens a line to type in. Enter runs the line and
  Escape closes it.
- From the shell, `--console CMD` runs a command once the game has started and prints the reply. It
  can be repeated, and the commands run in order. For example:
  `build/release/pairdrop --headless --frames 5 --console help --console coins --data-dir $(mktemp -d)`.

A command's first word is its name and the rest of the line is handed to it. A name that no command
has gets one line that lists the commands. A system registers its commands while it lives
(`platform::DevConsole::Register` returns a handle; the command goes when the handle goes).

This page is generated from the registry: `scripts/console-page` writes it, and a test fails when it
is out of date. Each reply below was given by a game that had just started on a fresh save, with the
commands run in this order.
)";

std::string Page(GAME::test::GameHarness& h) {
    std::ostringstream page;
    page << kIntro;
    for (const platform::DevConsole::Entry& e : h.console.Entries()) {
        page << "\n## `" << e.name << "`\n\n"
             << e.description << "\n\n```\n> " << e.example << "\n"
             << h.console.Run(e.example) << "\n```\n";
        h.Frames(2);  // what the command raised has settled before the next one runs
    }
    return page.str();
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ConsolePage, MatchesTheCommandsTheGameRegisters) {
    GAME::test::GameHarness h;
    h.Boot();
    const std::string page = Page(h);
    if (std::getenv("PAIRDROP_WRITE_CONSOLE_PAGE")) {
        std::ofstream(kPage, std::ios::binary) << page;
        std::cout << "wrote " << kPage << "\n";
        return;
    }
    const std::string written = ReadFile(kPage);
    if (written == page) return;
    // The first line that differs says what changed; both pages in full would bury it.
    std::istringstream a(written), b(page);
    std::string lineA, lineB;
    int line = 1;
    for (; std::getline(a, lineA) && std::getline(b, lineB) && lineA == lineB; ++line) {
    }
    ADD_FAILURE() << "docs/console.md is out of date (line " << line << ": the page has \"" << lineA
                  << "\", the commands give \"" << lineB << "\"): regenerate it with scripts/console-page";
}

}  // namespace
