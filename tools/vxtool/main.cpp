// vxtool: the project's command-line tool. The first word picks a subcommand
// from the registry; "--help" lists them.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "tools/vxtool/Command.h"

namespace {

// Goes to standard output when help was asked for, but to standard error when no command was
// given.
void printHelp(std::ostream& out) {
    out << "usage: vxtool COMMAND [ARGS...]\n\ncommands:\n";
    for (const vxtool::Command* c : vxtool::CommandRegistry::instance().all()) {
        out << "  " << c->name << " " << c->usage << "\n      " << c->summary << "\n";
    }
    out << "\nvxtool COMMAND --help shows one command's usage.\n";
}

// Tested on the first word, before the registry lookup, so a command registered as "help" could
// not be reached.
bool isHelp(const std::string& word) {
    return word == "--help" || word == "-h" || word == "help";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty()) {
        printHelp(std::cerr);
        return vxtool::kExitUsage;
    }
    if (isHelp(words[0])) {
        printHelp(std::cout);
        return vxtool::kExitOk;
    }
    const vxtool::Command* command = vxtool::CommandRegistry::instance().find(words[0]);
    if (command == nullptr) {
        std::cerr << "vxtool: unknown command '" << words[0] << "' (vxtool --help lists them)\n";
        return vxtool::kExitUsage;
    }
    // The command's own name is dropped: "table a.vxk" runs with the single argument "a.vxk".
    std::vector<std::string> args(words.begin() + 1, words.end());
    // Bare "help" passes through, as it may be a real argument such as a file name. With "sim war
    // --help" there are two arguments, so the command receives both.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << "usage: vxtool " << command->name << " " << command->usage << "\n"
                  << command->summary << "\n";
        return vxtool::kExitOk;
    }
    try {
        return command->run(args);
    } catch (const std::exception& e) {
        // The command name prefixes the message, and fail's result becomes the exit code.
        return vxtool::fail(command->name + ": " + e.what());
    }
}
