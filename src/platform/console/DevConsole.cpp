/*
 * Keeps a list of named text commands and runs a typed line against it. Register adds a command
 * and returns a Registration that holds the list weakly plus the command's id, so a handle that
 * outlives the console simply finds the list gone. Names may repeat: Find searches from the
 * newest, so a later command hides an earlier one until it is removed. The help name is built in
 * and bypasses that search.
 */
#include "platform/console/DevConsole.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

std::string_view Trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

DevConsole::Registration::Registration(Registration&& other) noexcept
    : _commands(std::move(other._commands)), _id(std::exchange(other._id, 0)) {}

DevConsole::Registration& DevConsole::Registration::operator=(Registration&& other) noexcept {
    if (this != &other) {
        // Drops the command this handle held, which would otherwise stay in the list with no
        // handle to remove it.
        Reset();
        _commands = std::move(other._commands);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

void DevConsole::Registration::Reset() {
    // The lock fails once the console's list is gone or this handle is empty; then only the fields
    // are cleared, so a second Reset changes nothing.
    if (auto commands = _commands.lock()) {
        const uint64_t id = _id;
        commands->erase(
            std::remove_if(commands->begin(), commands->end(), [id](const Command& c) { return c.id == id; }),
            commands->end());
    }
    _commands.reset();
    _id = 0;
}

bool DevConsole::Registration::IsActive() const {
    auto commands = _commands.lock();
    if (!commands) return false;
    const uint64_t id = _id;
    return std::any_of(commands->begin(), commands->end(), [id](const Command& c) { return c.id == id; });
}

DevConsole::DevConsole() : _commands(std::make_shared<std::vector<Command>>()) {}

DevConsole::Registration DevConsole::Register(std::string name, std::string description, Handler handler,
                                              std::string example) {
    Registration r;
    r._id = _nextId++;
    r._commands = _commands;
    // Copied before the push below moves name away.
    if (example.empty()) example = name;
    _commands->push_back(
        Command{r._id, std::move(name), std::move(description), std::move(example), std::move(handler)});
    return r;
}

// The pointer goes into the vector, so registering or removing a command can invalidate it.
const DevConsole::Command* DevConsole::Find(std::string_view name) const {
    for (auto it = _commands->rbegin(); it != _commands->rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

bool DevConsole::Has(std::string_view name) const {
    return name == kHelpName || Find(name) != nullptr;
}

std::vector<std::string> DevConsole::Names() const {
    std::vector<std::string> names{kHelpName};
    for (const Command& c : *_commands)
        if (std::find(names.begin(), names.end(), c.name) == names.end()) names.push_back(c.name);
    return names;
}

std::vector<DevConsole::Entry> DevConsole::Entries() const {
    std::vector<Entry> entries;
    for (const std::string& name : Names()) {
        const Command* c = name == kHelpName ? nullptr : Find(name);
        entries.push_back(c ? Entry{name, c->description, c->example}
                            : Entry{name, "Lists the commands", name});
    }
    return entries;
}

std::string DevConsole::Help() const {
    std::string out = "Commands:";
    for (const Entry& e : Entries()) out += "\n  " + e.name + " - " + e.description;
    return out;
}

std::string DevConsole::Run(std::string_view line) {
    line = Trim(line);
    if (line.empty()) return "";
    // For "  give gold 5 " the name is "give" and the arguments are "gold 5"; with no blank, space
    // is npos and substr takes the whole line as the name.
    const std::size_t space = line.find_first_of(" \t");
    const std::string_view name = line.substr(0, space);
    const std::string_view args =
        space == std::string_view::npos ? std::string_view{} : Trim(line.substr(space));
    if (const Command* c = name == kHelpName ? nullptr : Find(name)) {
        // A copy: the handler may register or remove commands, which moves the list under it.
        const Handler handler = c->handler;
        // args still points into the caller's line, so a handler that keeps it must copy it.
        return handler ? handler(args) : std::string();
    }
    if (name == kHelpName) return Help();
    std::string names;
    for (const std::string& n : Names()) names += (names.empty() ? "" : ", ") + n;
    return "Unknown command '" + std::string(name) + "'. Commands: " + names;
}

}  // namespace platform
