// vxtool scramble / unscramble: a whole file through the cipher with one of
// the three keys (1 pictures, 2 tables, 3 server and stored strings).
#include "game/net/VxCodec.h"
#include "tools/vxtool/Command.h"

namespace vxtool {
namespace {

// Runs a whole file through the cipher in memory, in either direction, for the two commands
// registered below. The key option is taken out first, and the words left must be exactly the
// input and the output. args is a copy, so the caller's words stay as they were.
int transform(const std::string& name, bool scramble, std::vector<std::string> args) {
    int key = 0;
    std::string error;
    if (!takeKeyOption(args, key, error)) return usageError(name, error);
    if (args.size() != 2) return usageError(name, "needs IN and OUT");
    std::vector<uint8_t> bytes;
    if (!readBytes(args[0], bytes, error)) return fail(error);
    if (scramble) {
        // Source and destination are the same buffer, so the result replaces the input and has the
        // same length.
        VxCodec::Encode(bytes.data(), bytes.data(), bytes.size(), key);
    } else {
        VxCodec::Decode(bytes.data(), bytes.data(), bytes.size(), key);
    }
    return writeBytes(args[1], bytes, error) ? kExitOk : fail(error);
}

// Both commands share transform; the lambda only fixes the direction and the name shown in usage
// errors.
const CommandRegistrar scrambleRegistrar(
    {"scramble", "--key N IN OUT", "scramble file IN into OUT with key type N (\"-\" for stdin/stdout)",
     [](const std::vector<std::string>& a) { return transform("scramble", true, a); }});
const CommandRegistrar unscrambleRegistrar(
    {"unscramble", "--key N IN OUT", "unscramble file IN into OUT with key type N (\"-\" for stdin/stdout)",
     [](const std::vector<std::string>& a) { return transform("unscramble", false, a); }});

}  // namespace
}  // namespace vxtool
