#include "app/Play.h"

#include <atomic>
#include <csignal>
#include <iostream>
#include <memory>

#include "app/Bot.h"
#include "platform/backend/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/services/Log.h"
#include "scenes/Scenes.h"

namespace GAME {

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) {
    g_stop = true;
}

void PlayBot(const Options& opt, platform::Engine& engine, GameRuntime& runtime, platform::Backend& backend,
             FrameHooks& hooks, std::ostream& report, const std::function<void(int)>& done) {
    auto bot = std::make_shared<Bot>(*opt.autoplay, *runtime.input);
    if (!opt.shotsDir.empty()) bot->VisitLobbyOnce();  // lobby.png on a first launch too
    if (!opt.shotsDir.empty()) bot->ShowHintOnce();    // hint.png: the bot seldom runs short of time
    if (!opt.shotsDir.empty()) bot->WatchVideoOnce();  // ad.png at the first time-is-up offer
    if (!opt.shotsDir.empty()) bot->Showcase();        // pause, offers, time-is-up and level-failed shots
    hooks.BotPlays();
    platform::LoopOptions loop;
    loop.timing = platform::LoopOptions::Timing::Fixed;
    loop.frames = opt.frames;
    auto graceFrames =
        std::make_shared<int>(180);  // once the bot is done, a pending screenshot may still fall due
    const bool json = opt.json;
    backend.RunThen(
        engine, loop,
        [bot, graceFrames, &hooks](int64_t frame) {
            if (bot->IsDone() && !(hooks.ShotsPending() && (*graceFrames)-- > 0))
                return platform::FrameStart::Stop;
            const platform::FrameStart start = hooks.BotFrame(frame);
            if (!hooks.HoldsBot()) bot->Step();
            return start;
        },
        [&hooks](float seconds) { hooks.AfterTick(seconds); },
        [bot, json, &report, done](int64_t) {
            report << (json ? bot->JsonReport() : bot->TextReport()) << std::flush;
            // Out of lives with no video and no coins is an end of play, not a fault: said in one line.
            if (bot->StopReason() == "out of lives") std::cerr << "pairdrop: out of lives\n";
            done(!bot->StopReason().empty() && bot->StopReason() != "out of lives" ? 1 : 0);
        });
}

// The item sheets: the game stands in its first scene while the window lays out and writes them.
int PlayGallery(const Options& opt, platform::Engine& engine, platform::Backend& backend, FrameHooks& hooks) {
    hooks.BotPlays();  // the mouse stays out of it
    platform::LoopOptions loop;
    loop.timing = platform::LoopOptions::Timing::Fixed;
    loop.frames = opt.frames;
    backend.Run(
        engine, loop,
        [&hooks](int64_t frame) {
            return hooks.GalleryDone() ? platform::FrameStart::Stop : hooks.BotFrame(frame);
        },
        [&hooks](float seconds) { hooks.AfterTick(seconds); });
    return hooks.GalleryFailed() ? 1 : 0;
}

}  // namespace

void Play(const Options& opt, platform::Engine& engine, GameRuntime& runtime, platform::Backend& backend,
          FrameHooks& hooks, std::ostream& report, const std::function<void(int)>& done) {
    if (opt.autoplay) return PlayBot(opt, engine, runtime, backend, hooks, report, done);
    if (opt.gallery) return done(PlayGallery(opt, engine, backend, hooks));  // a desktop window only
    platform::LoopOptions loop;
    loop.frames = opt.frames;
    const bool windowed = hooks.Windowed();
    const bool counted = !windowed && opt.frames;
    loop.timing = counted ? platform::LoopOptions::Timing::Fixed : platform::LoopOptions::Timing::WallClock;
    if (!counted) {
        // Closing the window or Ctrl+C ends the loop; the caller's quit saves.
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        loop.stop = &g_stop;
        if (!windowed) platform::Log::Info("Pairdrop is running headless; press Ctrl+C to save and quit");
    }
    backend.RunThen(
        engine, loop, nullptr, [&hooks](float seconds) { hooks.AfterTick(seconds); },
        [done](int64_t) { done(0); });
}

}  // namespace GAME
