// vxtool pack build|verify|unpack|preview: the data pack's command.
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/vxtool/Command.h"
#include "tools/vxtool/PackBuilder.h"
#include "tools/vxtool/PackPreview.h"
#include "tools/vxtool/PackUnpacker.h"
#include "tools/vxtool/PackVerifier.h"

namespace vxtool {
namespace {

// Turns the words after "pack" into one call to the builder, verifier, unpacker or previewer and
// hands back its result. The first word picks the action and the rest are its arguments; each
// branch checks their count before calling, so a wrong call ends in a usage error with no work
// started. Only build takes options, which may stand before, between or after its two paths.
int run(const std::vector<std::string>& words) {
    if (words.empty()) return usageError("pack", "needs build, verify, unpack or preview");
    std::vector<std::string> args(words.begin() + 1, words.end());
    const std::string& verb = words[0];
    if (verb == "build") {
        PackBuildOptions options;
        std::vector<std::string> positional;
        for (size_t i = 0; i < args.size(); ++i) {
            // A trailing --server has no value to take, so it matches neither spelling and ends as
            // an unknown option below. In the joined form, 9 is the length of "--server=".
            if (args[i] == "--server" && i + 1 < args.size()) options.serverUrl = args[++i];
            else if (args[i].rfind("--server=", 0) == 0) options.serverUrl = args[i].substr(9);
            else if (args[i] == "--force") options.force = true;
            else if (args[i] == "--quiet") options.quiet = true;
            else if (!args[i].empty() && args[i][0] == '-') return usageError("pack", "unknown option " + args[i]);
            else positional.push_back(args[i]);
        }
        if (positional.size() != 2) return usageError("pack", "build needs ASSETS and OUT");
        options.assetsDir = positional[0];
        options.outDir = positional[1];
        return PackBuilder::build(options);
    }
    if (verb == "verify") {
        if (args.size() != 1) return usageError("pack", "verify needs OUT");
        return PackVerifier::verify(args[0], false);
    }
    if (verb == "unpack") {
        if (args.size() != 2) return usageError("pack", "unpack needs OUT and DIR");
        return PackUnpacker::unpack(args[0], args[1], false);
    }
    if (verb == "preview") {
        if (args.size() != 2 && args.size() != 3) return usageError("pack", "preview needs OUT and FILE.png");
        // Without a third argument map 3 is drawn; a word that is no number becomes 0 through
        // atoi, which asks for map 0.
        return PackPreview::preview(args[0], args[1], args.size() == 3 ? std::atoi(args[2].c_str()) : 3);
    }
    return usageError("pack", "unknown action " + verb);
}

const CommandRegistrar registrar(
    {"pack",
     "build ASSETS OUT [--server URL] [--force] | verify OUT | unpack OUT DIR | preview OUT FILE.png [MAP]",
     "build the data pack from its sources, check its digests, turn it back into plain files, or preview it",
     run});

}  // namespace
}  // namespace vxtool
