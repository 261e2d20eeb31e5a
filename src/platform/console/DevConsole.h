#pragma once
// DevConsole: the developer console's named commands. A command has a name (one word), a one-line
// description, an example line (the name alone unless given) and a handler that returns the text to
// print. Run(line) runs the command named by the line's first word, handing it the rest of the line.
//
//   platform::DevConsole console;
//   auto registration = console.Register("coins", "Adds 50 coins", [this](std::string_view) { return
//   AddCoins(); }); console.Run("coins");  // -> "50 coins were added!"
//
// Contracts
//   - Register returns a Registration, a move-only handle: the command exists while the handle does.
//     Destroying (or Reset()ting) it removes exactly that command, so an owner that keeps the handle
//     as a member leaves no handler behind when it goes. A handle may outlive its console (it then
//     does nothing) and a console may outlive its handles.
//   - Names are matched exactly (case-sensitive). When two live registrations share a name, the later
//     one answers; removing it brings the earlier one back.
//   - "help" is built in: it lists every command with its description. A name that no command has
//     gets one line naming it and listing the commands; an empty line gets "" (nothing to print).
//   - A handler may register or remove commands while it runs; the change applies to the next Run.
//   - Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DevConsole {
public:
    // Receives the rest of the line after the command's name (trimmed; "" when there is none).
    using Handler = std::function<std::string(std::string_view args)>;

    struct Command {
        uint64_t id = 0;
        std::string name;
        std::string description;
        std::string example;
        Handler handler;
    };

    // What help lists of a command; docs/console.md is generated from these.
    struct Entry {
        std::string name;
        std::string description;
        std::string example;
    };

    class Registration {
    public:
        Registration() = default;
        Registration(Registration&& other) noexcept;
        Registration& operator=(Registration&& other) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        ~Registration() { Reset(); }

        // Removes the command (nothing when it is already gone).
        void Reset();
        bool IsActive() const;

    private:
        friend class DevConsole;
        std::weak_ptr<std::vector<Command>> _commands;
        uint64_t _id = 0;
    };

    static constexpr const char* kHelpName = "help";

    DevConsole();

    // `example` is a line that shows the command at work ("volume music 40"); empty means the name alone.
    [[nodiscard]] Registration Register(std::string name, std::string description, Handler handler,
                                        std::string example = "");
    // The reply of the command the line names (see the contracts).
    std::string Run(std::string_view line);
    bool Has(std::string_view name) const;
    // Names of the live commands, "help" first, then in registration order without repeats.
    std::vector<std::string> Names() const;
    // The answering command of each name, in the order of Names().
    std::vector<Entry> Entries() const;

private:
    const Command* Find(std::string_view name) const;
    std::string Help() const;

    std::shared_ptr<std::vector<Command>> _commands;
    uint64_t _nextId = 1;
};

}  // namespace platform
