// The subcommand registry and the small helpers the commands share.
#include "tools/vxtool/Command.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

namespace vxtool {

// Keeps the list of subcommands and provides the message, file and option helpers they share. A
// CommandRegistrar built during static initialisation adds its command here, and later lookups go
// through find() and all(). The registry is a local static, created on first use, so registrars in
// different source files may run in whatever order the linker leaves them. Helpers report through
// their return value and an error string, which callers pass to fail() to get the exit code.
CommandRegistry& CommandRegistry::instance() {
    static CommandRegistry registry;
    return registry;
}

bool CommandRegistry::add(Command command) {
    // The first command with a name stays; a later one is refused and dropped.
    if (find(command.name) != nullptr) return false;
    commands_.push_back(std::move(command));
    return true;
}

const Command* CommandRegistry::find(std::string_view name) const {
    for (const Command& c : commands_) {
        // The pointer refers into commands_, so a later add() may leave it dangling when the
        // vector grows.
        if (c.name == name) return &c;
    }
    return nullptr;
}

std::vector<const Command*> CommandRegistry::all() const {
    std::vector<const Command*> list;
    // Sorts a list of pointers, leaving commands_ in registration order. The pointers last until
    // the next add(), as with find().
    for (const Command& c : commands_) list.push_back(&c);
    std::sort(list.begin(), list.end(), [](const Command* a, const Command* b) { return a->name < b->name; });
    return list;
}

CommandRegistrar::CommandRegistrar(Command command) {
    // Copied first, because the move below may leave command.name empty when the message needs it.
    std::string name = command.name;
    if (!CommandRegistry::instance().add(std::move(command))) {
        std::cerr << "vxtool: command '" << name << "' is registered twice\n";
    }
}

int fail(const std::string& message) {
    std::cerr << "vxtool: " << message << "\n";
    return kExitFailure;
}

int usageError(const std::string& commandName, const std::string& message) {
    std::cerr << "vxtool " << commandName << ": " << message << "\n";
    // An unregistered name gets just the message, without a usage line.
    if (const Command* c = CommandRegistry::instance().find(commandName)) {
        std::cerr << "usage: vxtool " << c->name << " " << c->usage << "\n";
    }
    return kExitUsage;
}

bool readBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    if (path == "-") {
        bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    if (path == "-") {
        std::cout.write(reinterpret_cast<const char*>(bytes.data()),
                        static_cast<std::streamsize>(bytes.size()));
        // Flushed before the test, so that a full disk or closed pipe shows up here rather than at
        // exit, when the result could no longer be returned.
        std::cout.flush();
        if (!std::cout) error = "cannot write to standard output";
        return static_cast<bool>(std::cout);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing writes out what is still buffered; its failure sets the stream's state for the test
    // below, which the destructor would not report.
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Collects the other words in rest and changes args and key only at the end, so both are untouched
// on failure. If the option is repeated, the last value counts.
bool takeKeyOption(std::vector<std::string>& args, int& key, std::string& error) {
    std::vector<std::string> rest;
    std::string value;
    bool seen = false;
    for (size_t k = 0; k < args.size(); ++k) {
        if (args[k] == "--key") {
            if (k + 1 >= args.size()) {
                error = "--key needs a key type";
                return false;
            }
            value = args[++k];
            seen = true;
        } else if (args[k].starts_with("--key=")) {
            value = args[k].substr(6);
            seen = true;
        } else {
            rest.push_back(args[k]);
        }
    }
    if (!seen) {
        error = "--key N is required";
        return false;
    }
    // Compares the whole text, so "01" and "12" are refused and the single digit can be converted
    // by subtraction below.
    if (value != "1" && value != "2" && value != "3") {
        error = "key type must be 1 (pictures), 2 (tables) or 3 (server), not '" + value + "'";
        return false;
    }
    key = value[0] - '0';
    args = std::move(rest);
    return true;
}

}  // namespace vxtool
