// ostrevale-server: serve the game (the default), or run an operator command
// (`admin ...`) on the same store. Settings come from a config file, then the
// environment (OSTREVALE_SERVER_<FLAG>), then the command line, each
// overriding the one before.
#include <CLI/CLI.hpp>

#include <charconv>
#include <chrono>
#include <fstream>
#include <cstdlib>
#include <iostream>

#include "server/AdminCommands.h"
#include "server/ServerApp.h"
#include "server/handlers/Handlers.h"
#include "server/store/Store.h"

namespace {

// Gathers the settings, then either runs one admin command on the store and exits, or serves the
// game until a signal arrives. The environment is turned into extra command-line arguments, so
// CLI11 alone parses and checks the values and writes them into a Settings object. main then fills
// the HTTP options from it and opens the store, which both modes need. Serving goes on to load the
// data folder, seed the store, build the services and the app, and block in run(). Exit codes are
// 0 for success, 1 for a failed command or an exception, 2 for a bad listen address, and CLI11's
// own for parse errors.
struct Settings {
    std::string listen = "127.0.0.1:8080";
    std::string store = "sqlite:ostrevale-server.db";
    std::string data = OSTREVALE_SERVER_DATA;
    int workers = 4;
    int ioThreads = 2;
    size_t bodyLimit = 64 * 1024;
    int readTimeoutMs = 15000;
    int writeTimeoutMs = 15000;
    int connectionsPerAddress = 64;
    int64_t codeLifetime = 24 * 3600;
    std::string tlsCert;
    std::string tlsKey;
    std::string clockFile;
};

// The flags that may also come from the environment.
const std::vector<std::string>& environmentFlags() {
    // Each entry must match the name of an option in main without its dashes, since
    // withEnvironment builds "--" + flag from it. A new option is not read from the environment
    // until it is listed here.
    static const std::vector<std::string> flags = {"listen",        "store",        "data",
                                                   "workers",       "io-threads",   "body-limit",
                                                   "read-timeout",  "write-timeout", "connections-per-address",
                                                   "code-lifetime", "tls-cert",     "tls-key"};
    return flags;
}

// Upper-cases the flag and turns dashes into underscores: "read-timeout" gives
// OSTREVALE_SERVER_READ_TIMEOUT. The cast to unsigned char is needed because toupper is undefined
// for negative values.
std::string environmentName(const std::string& flag) {
    std::string name = "OSTREVALE_SERVER_";
    for (char c : flag) name.push_back(c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return name;
}

// The command line with "--flag=value" from the environment put in front of
// every flag the command line does not give itself: CLI11 ranks a config file
// below anything on the command line, so this makes config < environment < flags.
std::vector<std::string> withEnvironment(int argc, char** argv) {
    std::vector<std::string> given(argv + 1, argv + argc);
    std::vector<std::string> args;
    for (const std::string& flag : environmentFlags()) {
        const char* value = std::getenv(environmentName(flag).c_str());
        // An empty variable counts as unset, so it does not override the config file.
        if (value == nullptr || *value == '\0') continue;
        const std::string option = "--" + flag;
        bool onCommandLine = false;
        // Looks for both spellings, "--store X" and "--store=X". The "=" in the prefix test keeps
        // a longer flag that begins with the same letters from matching.
        for (const std::string& arg : given)
            if (arg == option || arg.rfind(option + "=", 0) == 0) onCommandLine = true;
        if (!onCommandLine) args.push_back(option + "=" + value);
    }
    // The environment's arguments go first, so the top-level app reads them before an admin
    // subcommand takes over the rest of the line.
    args.insert(args.end(), given.begin(), given.end());
    // CLI11 takes the arguments last to first.
    return std::vector<std::string>(args.rbegin(), args.rend());
}

bool splitListen(const std::string& text, server::HttpOptions& options) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    options.host = text.substr(0, colon);
    try {
        // stoi throws when there are no digits or the number does not fit an int; both land in the
        // catch below.
        const int port = std::stoi(text.substr(colon + 1));
        if (port < 0 || port > 65535) return false;
        options.port = static_cast<uint16_t>(port);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

int64_t epochNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A test's clock: the epoch seconds written in the file, read at every call,
// so a test moves the running server to another day by rewriting it.
int64_t fileClock(const std::string& path) {
    // Opened anew on each call, which is what makes a rewritten file take effect.
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    int64_t value = 0;
    // Reports a number too large for int64_t through ec instead of throwing.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A file that cannot be opened fails without reaching its end. One whose line lacks a newline
    // does reach the end, which is fine, so eof is let through here; an empty file is caught by
    // the next check.
    if (!in.good() && !in.eof()) throw std::runtime_error("cannot read the clock file " + path);
    // The number must fill the whole first line: "86400" is accepted, while "86400 s", a trailing
    // space or a negative value is not.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0)
        throw std::runtime_error("the clock file " + path + " holds no epoch seconds");
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    CLI::App cli{"ostrevale-server: the Ostrevale game server"};
    cli.set_config("--config", "", "read settings from this file (TOML or INI)");
    cli.add_option("--listen", s.listen, "HOST:PORT to listen on; port 0 picks a free one")->capture_default_str();
    cli.add_option("--store", s.store, "sqlite:PATH or postgresql://...")->capture_default_str();
    cli.add_option("--data", s.data, "folder with tables/, server/ and catalogue/")->capture_default_str();
    cli.add_option("--workers", s.workers, "store worker threads (and connections)")->check(CLI::Range(1, 256));
    cli.add_option("--io-threads", s.ioThreads, "network threads")->check(CLI::Range(1, 64));
    // The upper end, 1 << 24, is 16777216 bytes, or 16 MiB.
    cli.add_option("--body-limit", s.bodyLimit, "largest request body in bytes")->check(CLI::Range(1024, 1 << 24));
    cli.add_option("--read-timeout", s.readTimeoutMs, "milliseconds for a whole request to arrive")
        ->check(CLI::Range(100, 600000));
    cli.add_option("--write-timeout", s.writeTimeoutMs, "milliseconds for an answer to leave")
        ->check(CLI::Range(100, 600000));
    cli.add_option("--connections-per-address", s.connectionsPerAddress, "open connections one address may hold")
        ->check(CLI::Range(1, 100000));
    // From one minute to 30 * 24 * 3600 = 2592000 seconds, which is 30 days; the default in
    // Settings is one day.
    cli.add_option("--code-lifetime", s.codeLifetime, "seconds a take-over code stays valid")
        ->check(CLI::Range(60, 30 * 24 * 3600));

    // Checks only that the file exists. That certificate and key come together, and can be loaded,
    // is checked by the HttpServer constructor.
    cli.add_option("--tls-cert", s.tlsCert, "PEM certificate chain: serve HTTPS")->check(CLI::ExistingFile);
    cli.add_option("--tls-key", s.tlsKey, "PEM private key of that certificate")->check(CLI::ExistingFile);

    // Only on the command line: a config file or the environment cannot stop the clock.
    cli.add_option("--clock-file", s.clockFile,
                   "FOR TESTS ONLY: read the time (epoch seconds) from this file at every request")
        ->configurable(false);

    CLI::App* admin = cli.add_subcommand("admin", "operator commands on the store");
    // Exactly one admin command per run. The variables below rely on it: armyName is bound to
    // options of several subcommands, and just one of them can fill it.
    admin->require_subcommand(1);
    std::string text, title, body, armyName;
    int category = 15;
    // Optional, so that a value not given differs from a given 0, which is a valid kind.
    std::optional<int> newest, kind;
    std::optional<std::string> updateMessage;
    auto* notice = admin->add_subcommand("notice", "set the notice of the title screen");
    notice->add_option("text", text, "the notice (7 bytes or more to be shown)")->required();
    auto* message = admin->add_subcommand("message", "post a message to the information screen");
    message->add_option("--category", category, "15, 16, 23, 24 or 27")->capture_default_str();
    message->add_option("--army", armyName, "only for this army");
    int language = 3;
    message->add_option("--language", language, "the game's language number")->capture_default_str();
    message->add_option("title", title, "title (no full stop)")->required();
    message->add_option("body", body, "content")->required();
    auto* version = admin->add_subcommand("version", "set the newest version and the update kind");
    version->add_option("--newest", newest, "newest client version");
    version->add_option("--kind", kind, "0 or 2 optional, 1 mandatory");
    version->add_option("--message", updateMessage, "update message");
    auto* show = admin->add_subcommand("show", "look at an army");
    show->add_option("name", armyName)->required();
    auto* block = admin->add_subcommand("block", "block an army");
    block->add_option("name", armyName)->required();
    auto* unblock = admin->add_subcommand("unblock", "unblock an army");
    unblock->add_option("name", armyName)->required();
    auto* code = admin->add_subcommand("code", "make a take-over code from the army's latest backup");
    code->add_option("name", armyName)->required();
    std::string grantPoints;
    auto* grant = admin->add_subcommand("grant", "grant an army points; its next sync brings them");
    grant->add_option("--army", armyName, "the army's name")->required();
    grant->add_option("--points", grantPoints, "P1=N,P2=N,... (negative takes back; totals stay within the caps)")
        ->required();

    try {
        std::vector<std::string> args = withEnvironment(argc, argv);
        cli.parse(args);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }

    server::HttpOptions http;
    // Done before the admin branch, so a malformed --listen stops an admin command too.
    if (!splitListen(s.listen, http)) {
        std::cerr << "--listen wants HOST:PORT, got " << s.listen << "\n";
        return 2;
    }
    http.workers = s.workers;
    http.ioThreads = s.ioThreads;
    http.bodyLimit = s.bodyLimit;
    http.readTimeout = std::chrono::milliseconds(s.readTimeoutMs);
    http.writeTimeout = std::chrono::milliseconds(s.writeTimeoutMs);
    http.connectionsPerAddress = s.connectionsPerAddress;
    http.tlsCert = s.tlsCert;
    http.tlsKey = s.tlsKey;

    try {
        // An admin command works alone and asks for 1, while the server passes its worker count,
        // the same number that sizes the handler pool.
        std::unique_ptr<server::Store> store = server::openStore(s.store, admin->parsed() ? 1 : s.workers);
        if (admin->parsed()) {
            // The time is taken once for the whole command, from the clock file if one was given.
            server::AdminCommands commands(*store, s.clockFile.empty() ? epochNow() : fileClock(s.clockFile),
                                           s.codeLifetime);
            // Just one of the tests below can be true, so ok ends as the result of that command.
            bool ok = false;
            if (notice->parsed()) ok = commands.notice(text, std::cout);
            if (message->parsed()) ok = commands.message(category, title, body, armyName, language, std::cout);
            if (version->parsed()) ok = commands.version(newest, kind, updateMessage, std::cout);
            if (show->parsed()) ok = commands.show(armyName, std::cout);
            if (block->parsed()) ok = commands.block(armyName, true, std::cout);
            if (unblock->parsed()) ok = commands.block(armyName, false, std::cout);
            if (code->parsed()) ok = commands.code(armyName, std::cout);
            if (grant->parsed()) ok = commands.grant(armyName, grantPoints, std::cout);
            return ok ? 0 : 1;
        }

        // From here on only when serving: the seeding runs at each start of the server, before the
        // app is built and can accept a connection.
        const server::ServerData data = server::ServerData::load(s.data);
        server::seedNpcArmies(*store, data);
        server::seedProvinces(*store, data);
        server::Metrics metrics;
        server::ServiceSettings settings;
        settings.codeLifetimeSeconds = s.codeLifetime;
        // Stays empty without --clock-file.
        std::function<int64_t()> clock;
        if (!s.clockFile.empty()) {
            fileClock(s.clockFile);  // a bad file stops the start, not the first request
            clock = [path = s.clockFile] { return fileClock(path); };
            std::cerr << "the clock is read from " << s.clockFile << " (for tests only)\n";
        }
        server::Services services(data, *store, metrics, settings, clock);
        server::ServerApp app(services, http, std::cerr);
        // Takes the address from the bound socket, so with port 0 the line shows the real port.
        // endl flushes, so a program reading the output through a pipe sees it before run()
        // blocks.
        std::cout << "listening on " << (http.tlsCert.empty() ? "http" : "https") << "://" << app.http().host() << ":" << app.http().port() << "/" << std::endl;
        // Blocks until SIGTERM or SIGINT, or a stop(), has let the busy connections finish.
        app.http().run(true);
        std::cerr << "stopped\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "ostrevale-server: " << e.what() << "\n";
        return 1;
    }
}
