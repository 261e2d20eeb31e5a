/*
 * Keeps a running average of the unscaled frame time and writes it to a label as a rate. Update
 * samples and then draws, while Start and the console command draw at once. `_shownRate` holds the
 * number now in the label, so Draw formats new text just when the rounded rate differs.
 */
#include "sideviews/FPSDisplay.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/GameServices.h"
#include "platform/input/Camera.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace GAME {

void FPSDisplay::OnEnable() {
    if (GameServices::console)
        _command = GameServices::console->Register(
            "fps", "Shows or hides the frame-rate readout: fps on|off",
            [this](std::string_view args) { return Command(args); }, "fps on");
}

void FPSDisplay::OnDisable() {
    _command.Reset();
}

void FPSDisplay::Start() {
    if (setTo60FPS) platform::Time::SetTargetFrameRate(60);
    Draw();
}

std::string FPSDisplay::Command(std::string_view args) {
    if (args == "on")
        show = true;
    else if (args == "off")
        show = false;
    else if (args.empty())
        show = !show;
    else
        return "usage: fps on|off";
    Draw();
    return show ? "frame rate shown" : "frame rate hidden";
}

void FPSDisplay::Sample(float frameSeconds) {
    // The negated comparison also rejects NaN, which would otherwise stay in the average from then
    // on.
    if (!(frameSeconds > 0.0f) || !std::isfinite(frameSeconds)) return;
    // With 0.020 held, a frame of 0.010 gives 0.019, so the readout moves from 50 to 53 fps.
    if (deltaTime <= 0.0f)
        deltaTime = frameSeconds;
    else
        deltaTime += (frameSeconds - deltaTime) * 0.1f;
}

std::string FPSDisplay::Readout() const {
    if (!(deltaTime > 0.0f)) return "";
    return fmt::format(" ({:.0f} fps)", 1.0f / deltaTime);
}

int FPSDisplay::FontPixels(int screenHeight) const {
    // Integer division: a height of 1080 gives 21 pixels, while 720 gives 14 and the default
    // minimum of 16 wins.
    return std::max(screenHeight * 2 / 100, static_cast<int>(std::ceil(minFontPixels)));
}

void FPSDisplay::Update() {
    // F3 is a debug key: nothing while the console takes typing.
    if (!platform::Input::IsTextCaptured() && platform::Input::GetKeyDown(platform::Key::F3)) show = !show;
    Sample(platform::Time::UnscaledDeltaTime());
    Draw();
}

void FPSDisplay::Draw() {
    if (!label) return;
    label->GetObject().SetActive(show);
    if (!show) {
        // No rate is negative, so -1 forces the text to be rewritten when the label is shown
        // again.
        _shownRate = -1;
        return;
    }
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // The canvas scales its content, so the pixel size is divided by that scale: 21 pixels at
    // scale 1.5 become 14.
    label->fontSize =
        static_cast<float>(FontPixels(platform::Screen::height)) / (scale > 0.0f ? scale : 1.0f);
    const long long rate = deltaTime > 0.0f ? std::llround(1.0f / deltaTime) : 0;
    if (rate == _shownRate) return;
    _shownRate = rate;
    label->text = Readout();
}

}  // namespace GAME
