#pragma once
// FrameHooks: what a backend that shows its frames adds to a run of the program, beside the loop the
// backend owns. Headless uses these defaults: every frame counts as drawn, nothing is written, the bot
// is never held.

#include <cstdint>

#include "platform/backend/Backend.h"

namespace platform {
class DevConsole;
class Engine;
}  // namespace platform

namespace GAME {

class FrameHooks {
public:
    virtual ~FrameHooks() = default;
    // True when the frames are shown in a window a person plays in (real frame times, closing it quits).
    virtual bool Windowed() const { return false; }
    // Once the scenes are booted / after Engine::Quit, before the scenes' runtime goes.
    virtual void Attach(platform::Engine&, platform::DevConsole&) {}
    virtual void Detach(platform::Engine&) {}
    // The bot is about to play: the window's mouse stops being the finger.
    virtual void BotPlays() {}
    // Whether the bot's frame `frame` is drawn (the bot plays at a fixed step; drawing every frame
    // would make software GL the bottleneck).
    virtual platform::FrameStart BotFrame(int64_t) const { return platform::FrameStart::Draw; }
    // True while a screenshot waits for the moment the bot would leave at once.
    virtual bool HoldsBot() const { return false; }
    // True while a screenshot is still to be written (the bot being done, a few frames let it fall due).
    virtual bool ShotsPending() const { return false; }
    // With --gallery: true once every item sheet is written (or one failed: GalleryFailed).
    virtual bool GalleryDone() const { return true; }
    virtual bool GalleryFailed() const { return false; }
    // After each Tick, before the drawn frame is shown.
    virtual void AfterTick(float) {}
};

}  // namespace GAME
