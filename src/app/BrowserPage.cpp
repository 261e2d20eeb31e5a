/*
 * Joins the game to the web page around it: small JavaScript bodies read the address and write
 * into the page, and the C++ side feeds them and the engine. The query becomes program arguments
 * first, and that parse also sets the file-wide flag ExportTestState depends on, so the order of
 * the two matters. Attach lends the engine and the backend callbacks that refer to this page and
 * to the engine, and Detach takes them back. For a web test, the state is rebuilt from live game
 * data at each call and handed over as JSON text.
 */
#include "app/BrowserPage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <iostream>

#include "app/Bot.h"
#include "core/Datas.h"
#include "core/Events.h"
#include "core/GameStatesSystem.h"
#include "items/ItemStates.h"
#include "platform/console/DevConsoleOverlay.h"
#include "platform/engine/Engine.h"
#include "platform/json/NlohmannJson.h"
#include "platform/services/Log.h"
#include "scenes/WorldRendering.h"

namespace {

// clang-format off
// The query as "name\nvalue\n" pairs (a name without "=" has an empty value), malloc'd.
EM_JS(char*, pd_query, (), {
    const line = String.fromCharCode(10);  // no backslash escapes: the toolchain passes the body on as JSON
    let text = "";
    new URLSearchParams(window.location.search).forEach(function(value, name) { text += name + line + value + line; });
    const n = lengthBytesUTF8(text) + 1;
    const out = _malloc(n);
    stringToUTF8(text, out, n);
    return out;
});

// The report is set as textContent, so any markup in it shows as plain characters. A page without
// the element still gets the report in its console.
EM_JS(void, pd_show_report, (const char* text), {
    const report = UTF8ToString(text);
    const pre = document.getElementById("report");
    if (pre) pre.textContent = report;
    console.log(report);
});

// Clearing `hidden` matters as much as the text: a notice that starts hidden would otherwise stay
// unseen.
EM_JS(void, pd_show_notice, (const char* text), {
    const notice = document.getElementById("notice");
    if (notice) { notice.textContent = UTF8ToString(text); notice.hidden = false; }
});
// Defines window.pairdropTestState over the exported pd_test_state (a JSON text the game keeps).
EM_JS(void, pd_define_test_state, (), {
    window.pairdropTestState = function() { return JSON.parse(UTF8ToString(_pd_test_state())); };
});
// clang-format on

bool testHooksAsked = false;
// Neither pointer owns its object. While testInput is null, pd_test_state leaves each item's
// `press` null.
const platform::InputRouter* testInput = nullptr;
platform::WebBackend* testBackend = nullptr;

// Dereferences testBackend without a check, so it relies on ExportTestState having run.
nlohmann::json CssPoint(const platform::Vec2& screen) {
    double x = 0.0, y = 0.0;
    testBackend->ToCss(screen.x, screen.y, x, y);
    return nlohmann::json::array({x, y});
}

}  // namespace

// The web test's look at the game (see ExportTestState); the text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pd_test_state() {
    static std::string text;
    using namespace GAME;
    nlohmann::json state = {{"tutorial", GameStatesSystem::Has(EnumGameState::Tutorial)},
                            {"views", nlohmann::json::array()},
                            {"hole", nullptr},
                            {"items", nlohmann::json::array()}};
    for (EnumView v : Datas::Temp().activeViews) state["views"].push_back(ToString(v));
    platform::Vec2 p;
    // `p` is scratch space shared by the hole and the items: it is read only after a call that
    // returned true, and otherwise the key keeps the null it was created with.
    if (HoleOnScreen(p)) state["hole"] = CssPoint(p);
    for (const ItemTempData& d : Datas::Temp().items) {
        nlohmann::json item = {{"id", d.id},        {"group", d.groupId},
                               {"free", IsFree(d)}, {"states", nlohmann::json::array()},
                               {"at", nullptr},     {"press", nullptr}};
        // States go out as the enum's numbers, unlike the views, which go out as names;
        // renumbering EnumItemState changes what a test reads.
        for (EnumItemState s : d.states) item["states"].push_back(static_cast<int>(s));
        if (ItemOnScreen(d.id, p)) item["at"] = CssPoint(p);
        if (testInput && FindPressPoint(*testInput, d.id, p)) item["press"] = CssPoint(p);
        state["items"].push_back(std::move(item));
    }
    // The page's function copies this text with UTF8ToString before parsing it, so it does not
    // hold the pointer past the next call.
    text = state.dump();
    return text.c_str();
}

namespace GAME {

// Walks the text two newlines at a time: `?seed=7&verbose` arrives as "seed\n7\nverbose\n\n",
// gives `--seed 7` and then `--verbose` with an empty value, and ends with `at` at 16, the size of
// the text.
std::vector<std::string> BrowserPage::QueryArguments() {
    std::vector<std::string> args = {"pairdrop", "--content", "/content", "--data-dir", "/data"};
    char* raw = pd_query();
    const std::string query(raw);
    // The buffer came from the module's _malloc and belongs to the caller; it is released only
    // after the string has copied it.
    std::free(raw);
    size_t at = 0;
    while (at < query.size()) {
        const size_t nameEnd = query.find('\n', at);
        const size_t valueEnd = query.find('\n', nameEnd + 1);
        const std::string name = query.substr(at, nameEnd - at);
        const std::string value = query.substr(nameEnd + 1, valueEnd - nameEnd - 1);
        at = valueEnd + 1;
        if (name == "autoplay") {
            args.insert(args.end(), {"--autoplay", value, "--json"});
        } else if (name == "seed" || name == "platform" || name == "frames" || name == "console") {
            args.insert(args.end(), {"--" + name, value});
        } else if (name == "testhooks") {
            testHooksAsked = true;
        } else if (name == "verbose") {
            // The value is not looked at: `verbose=0` adds the option too.
            args.emplace_back("--verbose");
        } else {
            platform::Log::Warning("the page's query has '{}', which the game does not read: left out", name);
        }
    }
    return args;
}

// The backend opens first because the renderer's Init needs its GL context. On either failure the
// half-opened page is destroyed with the unique_ptr.
std::unique_ptr<BrowserPage> BrowserPage::Open(std::string& error) {
    std::unique_ptr<BrowserPage> page(new BrowserPage());
    if (!page->_backend.Open(error)) return nullptr;
    if (!page->_renderer.Init(error)) {
        error = "cannot draw in the page: " + error;
        return nullptr;
    }
    return page;
}

void BrowserPage::ShowReport(const std::string& report) {
    pd_show_report(report.c_str());
}

void BrowserPage::ShowError(const std::string& line) {
    std::cerr << line << "\n";
    pd_show_notice(line.c_str());
}

void BrowserPage::Attach(platform::Engine& engine, platform::DevConsole& console) {
    AttachWorldRendering(engine, _renderer);
    // The hook captures this page and the engine by reference, so both must live until Detach
    // clears it.
    engine.SetRenderHook([this, &engine] {
        if (_backend.DrawsThisFrame()) _renderer.Draw(engine);
    });
    _backend.OnVisibility(
        [&engine] {
            engine.Pause(true);
            // A page hidden before the local data is loaded only pauses the game; a save at that
            // point would be taken from data not yet read.
            if (Datas::Temp().localDataLoaded) Events::TrySaveLocalData.Raise();
        },
        [&engine] { engine.Pause(false); });
    platform::DevConsoleOverlay::Create(engine, console);  // opened with the backquote key
}

// Call it after QueryArguments. The router is borrowed and must live until Detach. Both pointers
// are set before the page's function is defined, so the function never exists without them.
void BrowserPage::ExportTestState(const platform::InputRouter& input) {
    if (!testHooksAsked) return;
    testInput = &input;
    testBackend = &_backend;
    pd_define_test_state();
}

// Runs while the engine still exists, so that neither a frame nor a change of visibility reaches
// it through an old callback.
void BrowserPage::Detach(platform::Engine& engine) {
    testInput = nullptr;
    engine.SetRenderHook(nullptr);
    _backend.OnVisibility(nullptr, nullptr);
}

}  // namespace GAME
