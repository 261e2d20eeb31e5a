#pragma once
// DevConsoleOverlay: the developer console in the window. The backquote key opens and closes a panel
// at the top of the screen, on a canvas above every other; it shows the last lines of the session and
// the line being typed. Typed characters (Input::TypedChars) edit the line, Backspace removes the last
// one, Enter runs it through the console (the line and its reply join the shown lines), Escape or
// backquote closes.
//
//   DevConsoleOverlay::Create(engine, console);  // once, after the first scene is loaded
//
// Contracts
//   - Create builds the canvas and its panel (closed) and marks them to survive scene loads; the
//     console must outlive the engine's objects (or the overlay's object be destroyed first).
//   - While open the panel takes the touches over its rectangle; closed it draws and takes nothing.
//   - Only printable ASCII is typed (the font's commands are ASCII); the backquote that opens the
//     panel is never typed into the line.
//   - Shown lines are kept to kMaxLines (a reply of several lines counts line by line).
//   - Update allocates nothing on frames without typing.

#include <deque>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace platform {

class DevConsole;
class Engine;
class GameObject;
class Text;

class DevConsoleOverlay : public Component {
public:
    static constexpr int kSortingOrder = 1000;
    static constexpr std::size_t kMaxLines = 10;

    static DevConsoleOverlay& Create(Engine& engine, DevConsole& console);

    void Open();
    void Close();
    void Toggle() { IsOpen() ? Close() : Open(); }
    bool IsOpen() const { return _open; }
    // Edits as the keys would.
    void Type(char32_t c);
    void Backspace();
    // Runs the typed line (nothing for an empty one) and returns its reply.
    std::string Submit();
    const std::string& Line() const { return _line; }
    const std::deque<std::string>& Lines() const { return _lines; }

    void Update() override;

private:
    void AddLines(const std::string& text);
    void Redraw();

    DevConsole* _console = nullptr;
    GameObject* _panel = nullptr;
    std::vector<Text*> _lineTexts;
    Text* _inputText = nullptr;
    std::deque<std::string> _lines;
    std::string _line;
    bool _open = false;
};

}  // namespace platform
