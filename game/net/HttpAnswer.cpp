// Answer decoding shared by the completion handlers.
#include "game/net/HttpAnswer.h"

#include <charconv>

#include "game/net/FieldSplit.h"
#include "game/net/VxCodec.h"

namespace {

// A result code is the whole field in decimal: a field such as "ok" or "" is
// not read as 0, which would pass a garbled answer as a success.
bool parseResultCode(const std::string& text, int& code) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    auto [stop, ec] = std::from_chars(begin, end, code);
    return ec == std::errc() && stop == end && begin != end;
}

// Enough of an answer to tell what came; a log line never carries a whole
// body, nor a byte that a terminal would act on.
constexpr size_t kLoggedBytes = 300;

std::string_view untilZero(std::string_view text) {
    size_t end = text.find('\0');
    return end == std::string_view::npos ? text : text.substr(0, end);
}

}  // namespace

std::string HttpAnswer::logExcerpt(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    const std::string_view shown = bytes.substr(0, kLoggedBytes);
    for (char c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    if (shown.size() < bytes.size()) out += "... (" + std::to_string(bytes.size()) + " bytes)";
    return out;
}

const std::string& HttpAnswer::field(size_t k) const {
    static const std::string none;
    return k < fields.size() ? fields[k] : none;
}

HttpAnswer HttpAnswer::decode(const HttpReply& reply, const LogSink& log) {
    HttpAnswer answer;
    auto say = [&](const std::string& line) {
        if (log) log(line);
    };
    if (!reply.hasResponse) return answer;

    std::string tag(reply.tag);
    if (!tag.empty()) say(tag + " completed");
    say("HTTP Status: " + std::to_string(reply.statusCode) + ", tag = " + tag);
    if (!reply.succeeded) {
        say("response failed");
        say("error buffer:" + logExcerpt(reply.errorText));
        return answer;
    }

    // The body is a text: it ends at its first zero byte, as does the decoded line.
    std::string_view body = untilZero(reply.body);
    say(logExcerpt(body));
    std::string line = VxCodec::DecodeForHttp(body);
    answer.fields = FieldSplit::split(untilZero(line), '^');

    int code = 0;
    if (!answer.fields.empty() && parseResultCode(answer.fields[0], code)) {
        answer.ok = true;
        answer.resultCode = code;
    }
    return answer;
}
