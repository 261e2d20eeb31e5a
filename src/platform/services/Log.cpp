/*
 * Each message ends in Write, which drops it below the minimum level and otherwise hands it to the
 * installed sink or to the stderr writer, not both. The sink and the level sit in one shared state
 * without a lock.
 */
#include "platform/services/Log.h"

#include <cstdio>
#include <string>

namespace platform {

namespace {

struct LogState {
    Log::Sink sink;
    LogLevel minLevel = LogLevel::Info;
};

// A function-local static so that logging from other static initialisers is safe.
LogState& State() {
    static LogState state;
    return state;
}

void WriteToStderr(LogLevel level, std::string_view message) {
    std::string line;
    // Twelve covers the longest prefix, "[warning] " with 10 characters, plus the newline; escaped
    // line breaks may still grow the string.
    line.reserve(message.size() + 12);
    line += '[';
    line += Log::LevelName(level);
    line += "] ";
    for (char c : message) {
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else {
            line += c;
        }
    }
    line += '\n';
    // One fwrite per line keeps lines whole when several threads or processes share stderr.
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    // Levels compare by their order in the enum: with the minimum at Info (1), Debug (0) stops
    // here.
    if (level < state.minLevel) return;
    if (state.sink) {
        state.sink(level, message);
    } else {
        WriteToStderr(level, message);
    }
}

void Log::SetSink(Sink sink) {
    State().sink = std::move(sink);
}
void Log::ResetSink() {
    State().sink = nullptr;
}
void Log::SetMinLevel(LogLevel level) {
    State().minLevel = level;
}
LogLevel Log::MinLevel() {
    return State().minLevel;
}

std::string_view Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace platform
