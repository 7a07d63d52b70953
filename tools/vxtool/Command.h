// vxtool's subcommands: each lives in its own source file and registers
// itself with a static CommandRegistrar, so new commands need no central list.
// Exit codes: 0 done, 1 failed (with a message), 2 wrong usage.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vxtool {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

struct Command {
    std::string name;     // first word on the command line
    std::string usage;    // what follows the name, e.g. "encode|decode [--body]"
    std::string summary;  // one line for the command list
    // Gets the words after the name; returns an exit code.
    std::function<int(const std::vector<std::string>& args)> run;
};

class CommandRegistry {
public:
    static CommandRegistry& instance();
    // False when the name is taken already.
    bool add(Command command);
    const Command* find(std::string_view name) const;
    // Sorted by name.
    std::vector<const Command*> all() const;

private:
    std::vector<Command> commands_;
};

struct CommandRegistrar {
    explicit CommandRegistrar(Command command);
};

// "vxtool: <message>" on standard error; returns kExitFailure.
int fail(const std::string& message);
// The message and the command's usage line on standard error; returns kExitUsage.
int usageError(const std::string& commandName, const std::string& message);

// Whole files; "-" is standard input or output. On failure, error says why.
bool readBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);
bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// Reads "--key N" (or "--key=N") out of args; the other words stay in order.
// False with a message when the option is missing or N is not 1, 2 or 3.
bool takeKeyOption(std::vector<std::string>& args, int& key, std::string& error);

}  // namespace vxtool
