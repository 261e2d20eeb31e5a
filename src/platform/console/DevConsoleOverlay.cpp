/*
 * Draws a text panel and turns key presses into console commands. Create builds a canvas whose
 * child panel holds the history rows and one input row, and puts the component on the canvas
 * object. Update reads the keys and hands them to the editing methods, which change _line and
 * _lines; Redraw then copies both into the texts. Create has to come first, since it sets the
 * console and widget pointers the other methods work through.
 */
#include "platform/console/DevConsoleOverlay.h"

#include "platform/console/DevConsole.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"

namespace platform {

namespace {

constexpr float kFontSize = 40.0f;
constexpr float kLineHeight = 52.0f;
constexpr float kPadding = 30.0f;
constexpr float kTopBand = 110.0f;  // below a phone's status bar
const Color kBackground{0.04f, 0.05f, 0.10f, 0.88f};
const Color kLineColor{0.86f, 0.90f, 1.0f, 1.0f};
const Color kInputColor{1.0f, 0.86f, 0.30f, 1.0f};

}  // namespace

DevConsoleOverlay& DevConsoleOverlay::Create(Engine& engine, DevConsole& console) {
    Canvas& canvas = UiBuilder::CreateCanvas(engine, "DevConsole", kSortingOrder, 0.0f);
    RectTransform& root = *canvas.GetObject().GetComponent<RectTransform>();
    // One row more than kMaxLines, for the input line: 30 * 2 + 52 * 11 = 632.
    const float height = kPadding * 2.0f + kLineHeight * static_cast<float>(kMaxLines + 1);
    UiRect band = UiRect::Stretch(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f));
    band.pivot = Vec2(0.5f, 1.0f);
    band.position = Vec2(0.0f, -kTopBand);
    band.size = Vec2(0.0f, height);
    Image& panel = UiBuilder::CreateImage(root, "DevConsolePanel", band, kBackground);
    RectTransform& rect = *panel.GetObject().GetComponent<RectTransform>();

    auto& overlay = canvas.GetObject().AddComponent<DevConsoleOverlay>();
    overlay._console = &console;
    overlay._panel = &panel.GetObject();
    for (std::size_t i = 0; i <= kMaxLines; ++i) {
        UiRect line = UiRect::Stretch(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f));
        line.pivot = Vec2(0.5f, 1.0f);
        line.position = Vec2(0.0f, -(kPadding + kLineHeight * static_cast<float>(i)));
        line.size = Vec2(-2.0f * kPadding, kLineHeight);
        // The loop's last pass, i = 10, makes the input row, 30 + 52 * 10 = 550 below the panel's
        // top.
        const bool input = i == kMaxLines;
        Text& text = UiBuilder::CreateText(
            rect, input ? "DevConsoleInput" : "DevConsoleLine" + std::to_string(i), line, "", kFontSize,
            input ? kInputColor : kLineColor, TextAlign::Left, FontFace::Body);
        if (input)
            overlay._inputText = &text;
        else
            overlay._lineTexts.push_back(&text);
    }
    // Only the panel is switched off. The canvas object carries this component and stays active,
    // so Update still sees the backquote that opens the panel.
    panel.GetObject().SetActive(false);
    canvas.GetObject().DontDestroyOnLoad();
    overlay.Redraw();
    return overlay;
}

void DevConsoleOverlay::Open() {
    _open = true;
    Input::SetTextCaptured(true);
    if (_panel) _panel->SetActive(true);
    Redraw();
}

// Leaves _line alone, so unfinished input is there again after the next Open.
void DevConsoleOverlay::Close() {
    _open = false;
    Input::SetTextCaptured(false);
    if (_panel) _panel->SetActive(false);
}

void DevConsoleOverlay::Type(char32_t c) {
    // The range also makes the cast to char below lossless.
    if (c < 32 || c > 126 || c == U'`') return;
    _line.push_back(static_cast<char>(c));
    Redraw();
}

void DevConsoleOverlay::Backspace() {
    if (_line.empty()) return;
    _line.pop_back();
    Redraw();
}

std::string DevConsoleOverlay::Submit() {
    if (_line.empty() || !_console) return "";
    const std::string line = std::move(_line);
    // A moved-from string has unspecified content, so it is cleared explicitly. This happens
    // before Run, so the handler already finds an empty input line.
    _line.clear();
    AddLines("> " + line);
    std::string reply = _console->Run(line);
    if (!reply.empty()) AddLines(reply);
    Redraw();
    return reply;
}

// Splits at each newline, so "a\nb" adds two lines and "a\n" adds "a" and an empty one. The oldest
// lines are dropped once there are more than kMaxLines.
void DevConsoleOverlay::AddLines(const std::string& text) {
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        _lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    while (_lines.size() > kMaxLines) _lines.pop_front();
}

void DevConsoleOverlay::Redraw() {
    // The newest lines sit just above the input line.
    const std::size_t shown = _lines.size();
    for (std::size_t i = 0; i < _lineTexts.size(); ++i) {
        const std::size_t slot = _lineTexts.size() - i;  // slots from the bottom: 1 is the newest
        // With 10 rows and 3 lines, row 9 has slot 1 and shows _lines[2], row 7 has slot 3 and
        // shows _lines[0], and rows 0 to 6 are blanked.
        _lineTexts[i]->text = slot <= shown ? _lines[shown - slot] : std::string();
    }
    if (_inputText) _inputText->text = "> " + _line + "_";
}

void DevConsoleOverlay::Update() {
    // Tested before _open because this key must also work while the panel is closed.
    if (Input::GetKeyDown(Key::Backquote)) {
        Toggle();
        return;
    }
    if (!_open) return;
    if (Input::GetKeyDown(Key::Escape)) {
        Close();
        return;
    }
    // Characters go in before Enter is tested, so text typed in the same frame is part of the
    // submitted line.
    for (char32_t c : Input::TypedChars()) Type(c);
    if (Input::GetKeyDown(Key::Backspace)) Backspace();
    if (Input::GetKeyDown(Key::Enter)) Submit();
}

}  // namespace platform
