// vxtool exp: the experience curve, the total experience a role of a troop
// kind needs for a level (kami roles run to level 199), for designers.
#include <charconv>
#include <iostream>

#include "game/roles/RoleStats.h"
#include "tools/vxtool/Command.h"

namespace vxtool {
namespace {

// Prints one number from RoleStats::GetLevelExp() for the kind and level given on the command
// line. run() collects the options in any order, parseInt() checks the numbers, and nothing is
// computed until both required options have been seen.
constexpr const char* kName = "exp";

bool parseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The number must use up the whole text: "12x", "+5" and an empty word fail, as does a value
    // too large for int. A minus sign is accepted.
    return ec == std::errc() && ptr == end && !text.empty();
}

int run(const std::vector<std::string>& args) {
    bool haveKind = false;
    bool haveLevel = false;
    bool kami = false;
    int kind = 0;
    int level = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--kami") {
            kami = true;
        } else if (word == "--kind" || word == "--level") {
            if (i + 1 >= args.size()) return usageError(kName, word + " needs a number");
            int& target = word == "--kind" ? kind : level;
            // ++i moves on to the value, so args[i] in the message is the bad text, while word
            // still refers to the option before it.
            if (!parseInt(args[++i], target))
                return usageError(kName, word + " needs a number, not '" + args[i] + "'");
            (word == "--kind" ? haveKind : haveLevel) = true;
        } else {
            return usageError(kName, "unknown argument '" + word + "'");
        }
    }
    // Separate flags are needed because 0 can be given as a value and so cannot mean "missing".
    if (!haveKind || !haveLevel) return usageError(kName, "needs --kind K and --level L");
    std::cout << RoleStats::GetLevelExp(kind, level, kami) << "\n";
    // Flushed before the stream is tested, so a failed write changes the exit code.
    std::cout.flush();
    return std::cout ? kExitOk : fail("cannot write to standard output");
}

const CommandRegistrar registrar({kName, "--kind K --level L [--kami]",
                                  "total experience of level L for troop kind K (kami: levels up to 199)",
                                  run});

}  // namespace
}  // namespace vxtool
