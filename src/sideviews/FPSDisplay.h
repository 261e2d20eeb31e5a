#pragma once
// FPSDisplay: the developer's frame-rate readout and the optional cap at 60 frames a second. Lives
// for the whole run (its canvas is made by the start-up scene and survives loads).
//
//   Every frame: deltaTime += (real frame time - deltaTime) x 0.1, skipping a frame time of 0 (a
//   first frame or a stopped clock would give "inf"); the first real frame time seeds it.
//   While `show`: the label reads " (60 fps)" (the rate rounded), at a font size of screen height x 2
//   / 100 pixels but never below minFontPixels, in the corner its rectangle is anchored to (the
//   builder puts it in the bottom safe band, clear of the HUD). The text is rewritten only when the
//   shown number changes.
//   Toggles: the console command "fps on|off" (no argument flips) and F3.
//   First frame: setTo60FPS asks for a target frame rate of 60.

#include <string>

#include "platform/console/DevConsole.h"
#include "platform/object/Component.h"

namespace platform {
class Canvas;
class Text;
}  // namespace platform

namespace GAME {

class FPSDisplay : public platform::Component {
public:
    bool show = false;
    bool setTo60FPS = false;
    float deltaTime = 0.0f;  // smoothed real frame time, seconds
    float minFontPixels = 16.0f;
    platform::Text* label = nullptr;
    platform::Canvas* canvas = nullptr;  // to turn screen pixels into the canvas's reference pixels

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // Feeds one real frame time (seconds) into the smoothing.
    void Sample(float frameSeconds);
    // The readout for the current smoothing, e.g. " (60 fps)"; "" before the first sample.
    std::string Readout() const;
    // The font size in screen pixels for a screen of `screenHeight` pixels.
    int FontPixels(int screenHeight) const;
    std::string Command(std::string_view args);

private:
    void Draw();

    platform::DevConsole::Registration _command;
    long long _shownRate = -1;
};

}  // namespace GAME
