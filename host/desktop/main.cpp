// ostrevale: plays the game in a window, or headless under a driver script.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "host/desktop/DesktopApp.h"

namespace {

// Accepts only two whole numbers around the first 'x', each from 64 to 16384. width and height may
// already have been changed when it returns false, so the caller must not use them then.
bool parseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        size_t used = 0;
        width = std::stoi(text.substr(0, x), &used);
        // stoi stops quietly at the first character it cannot use, so the count shows leftovers:
        // in "960px640" it reads 3 of the 4 characters before the 'x', and the text is refused.
        if (used != x) return false;
        const std::string rest = text.substr(x + 1);
        height = std::stoi(rest, &used);
        if (used != rest.size()) return false;
    } catch (...) {
        // stoi throws when there is no number, as in "x640", and when the number does not fit an
        // int.
        return false;
    }
    return width >= 64 && height >= 64 && width <= 16384 && height <= 16384;
}

// An http or https address with a host and nothing a request line could not
// carry; the paths the game adds follow a slash.
bool parseServer(const std::string& text, std::string& base) {
    const size_t scheme = text.find("://");
    if (scheme == std::string::npos) return false;
    const std::string name = text.substr(0, scheme);
    // The comparison is case-sensitive, so "HTTP" is refused.
    if (name != "http" && name != "https") return false;
    const std::string rest = text.substr(scheme + 3);
    if (rest.empty() || rest[0] == '/' || rest[0] == ':') return false;
    // Checks the whole text, not just the host. Reading it as unsigned char makes bytes above 0x7f
    // compare as large values, so non-ASCII text is refused too.
    for (const unsigned char c : text) {
        if (c <= ' ' || c >= 0x7f || c == ',' || c == '"' || c == '\\') return false;
    }
    // base is written only on success and ends in a slash, whether or not one was typed.
    base = text.back() == '/' ? text : text + "/";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Ostrevale: a Three-Kingdoms strategy and role-playing game"};
    host::LaunchOptions options;
    std::string size;
    long long epoch = -1;
    unsigned seed = 0;

    cli.add_option("--data", options.dataDir, "data folder (default: beside the program)");
    cli.add_option("--prefs", options.prefsDir, "preference folder (default: the user's)");
    cli.add_flag("--headless", options.headless, "run without a window");
    cli.add_option("--script", options.script, "drive the game with a script file");
    std::string server;
    cli.add_option("--server", server, "server base address, for example http://127.0.0.1:8080/ (default: the data pack's)");
    cli.add_option("--ca-file", options.caFile,
                   "trust the certificate authorities in this PEM file for the server")
        ->check(CLI::ExistingFile);
    auto* seedOption = cli.add_option("--seed", seed, "seed of the random source");
    auto* timeOption = cli.add_option("--time", epoch, "fix the clock at this epoch second")->check(CLI::NonNegativeNumber);
    cli.add_option("--size", size, "window size WxH (default 960x640)");
    cli.add_flag("--fullscreen", options.fullscreen, "start in fullscreen");
    cli.add_option("--screenshot-on-exit", options.screenshotOnExit, "write a PNG of the screen at exit");
    // Returns from main by itself for --help and for arguments that do not parse, so the code
    // below sees only parsed options.
    CLI11_PARSE(cli, argc, argv);

    if (!size.empty() && !parseSize(size, options.width, options.height)) {
        std::cerr << "ostrevale: --size expects WxH, for example 960x640\n";
        return 2;
    }
    if (!server.empty() && !parseServer(server, options.serverBase)) {
        std::cerr << "ostrevale: --server expects an http:// or https:// address, for example http://127.0.0.1:8080/\n";
        return 2;
    }
    // Tests whether the option was given, not its value, so --seed 0 and --time 0 count as real
    // choices.
    if (*seedOption) options.seed = seed;
    if (*timeOption) options.epoch = epoch;

    host::DesktopApp app(options);
    return app.run();
}
