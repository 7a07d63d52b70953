// vxtool codec: a message line to its request body and back, for looking at
// server traffic by hand.
#include <iostream>

#include "game/net/VxBase64.h"
#include "game/net/VxCodec.h"
#include "tools/vxtool/Command.h"

namespace vxtool {
namespace {

// Converts one message between its plain line and its encoded request body, from standard input to
// standard output. run() picks the direction from the first word; encode() and decode() each read
// the whole input, call VxCodec and write the result. Building the static registrar at the end is
// what makes the command known to the registry.
constexpr const char* kName = "codec";

// One final line feed (with its carriage return) is the terminal's, not the line's.
std::string withoutFinalLineFeed(std::string text) {
    // The line feed must go first, as the carriage return stands before it: "a\r\n" becomes "a",
    // while "a\n\n" keeps one line feed.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

int encode(bool wholeBody) {
    std::vector<uint8_t> input;
    std::string error;
    if (!readBytes("-", input, error)) return fail(error);
    std::string line = withoutFinalLineFeed(std::string(input.begin(), input.end()));
    if (line.find('\0') != std::string::npos)
        return fail("the line holds a zero byte, which would end it on the wire");
    std::vector<uint8_t> body = VxCodec::EncodeForHttp(line);
    if (!wholeBody) {
        // For reading on a terminal, the body is cut at its first zero byte and ended with a line
        // feed. This relies on the encoded body holding a zero byte.
        body.resize(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()).find('\0'));
        body.push_back('\n');
    }
    return writeBytes("-", body, error) ? kExitOk : fail(error);
}

int decode() {
    std::vector<uint8_t> input;
    std::string error;
    if (!readBytes("-", input, error)) return fail(error);
    std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    // Accepts a body written with --body too: its zero bytes are cut off, and without any the
    // whole text stays.
    text = text.substr(0, text.find('\0'));
    std::string line = VxCodec::DecodeForHttp(text);
    // An empty result is an error only if the input held more than blanks and "=", since an empty
    // message also decodes to an empty line.
    if (line.empty() && text.find_first_not_of(" \t\r\n=") != std::string_view::npos) {
        return fail("the input does not decode (a lone character before \"=\"?)");
    }
    line.push_back('\n');
    return writeBytes("-", std::vector<uint8_t>(line.begin(), line.end()), error) ? kExitOk : fail(error);
}

int run(const std::vector<std::string>& args) {
    if (args.empty()) return usageError(kName, "say encode or decode");
    if (args[0] == "encode") {
        if (args.size() == 1) return encode(false);
        if (args.size() == 2 && args[1] == "--body") return encode(true);
    } else if (args[0] == "decode") {
        if (args.size() == 1) return decode();
    } else {
        return usageError(kName, "unknown mode '" + args[0] + "'");
    }
    return usageError(kName, "unexpected arguments");
}

const CommandRegistrar registrar(
    {kName, "encode [--body] | decode",
     "message line (stdin) to request body (stdout) or back; --body writes the exact "
     "body with its zero bytes",
     run});

}  // namespace
}  // namespace vxtool
