#pragma once
// Log: the engine's one diagnostic channel. Each message becomes one line on stderr with a level
// prefix ("[debug] ...", "[info] ...", "[warning] ...", "[error] ..."), or goes to a sink that tests
// install. Debug lines (developer detail: each sound played, each haptic pulse) are dropped unless the
// minimum level is lowered to Debug.
//
// Contracts
//   - Messages below the minimum level are dropped before they are formatted or reach the sink.
//   - The fmt-style overloads take a compile-time checked format string: Log::Info("level {}", n).
//     A call with no arguments is written verbatim, so braces in a plain message need no escaping.
//   - On stderr a message is one line: embedded CR/LF are written as the two characters "\r"/"\n", so
//     a multi-line message can never be mistaken for several.
//   - The sink receives the message unchanged and is called on the logging thread; SetSink and
//     SetMinLevel are meant for start-up and tests (main thread), not for use while others log.

#include <functional>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    template <class T, class... A>
    static void Debug(fmt::format_string<T, A...> format, T&& arg, A&&... args) {
        WriteFormatted(LogLevel::Debug, format, std::forward<T>(arg), std::forward<A>(args)...);
    }
    template <class T, class... A>
    static void Info(fmt::format_string<T, A...> format, T&& arg, A&&... args) {
        WriteFormatted(LogLevel::Info, format, std::forward<T>(arg), std::forward<A>(args)...);
    }
    template <class T, class... A>
    static void Warning(fmt::format_string<T, A...> format, T&& arg, A&&... args) {
        WriteFormatted(LogLevel::Warning, format, std::forward<T>(arg), std::forward<A>(args)...);
    }
    template <class T, class... A>
    static void Error(fmt::format_string<T, A...> format, T&& arg, A&&... args) {
        WriteFormatted(LogLevel::Error, format, std::forward<T>(arg), std::forward<A>(args)...);
    }

    static void Write(LogLevel level, std::string_view message);

    static void SetSink(Sink sink);  // replaces stderr until ResetSink; an empty sink means stderr
    static void ResetSink();
    static void SetMinLevel(LogLevel level);  // default Info: everything but debug lines is written
    static LogLevel MinLevel();
    static bool IsEnabled(LogLevel level) { return level >= MinLevel(); }

    static std::string_view LevelName(LogLevel level);  // "debug", "info", "warning", "error"

private:
    template <class... A>
    static void WriteFormatted(LogLevel level, fmt::format_string<A...> format, A&&... args) {
        if (!IsEnabled(level)) return;
        Write(level, fmt::vformat(format, fmt::make_format_args(args...)));
    }
};

}  // namespace platform
