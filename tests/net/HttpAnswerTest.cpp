// Answer decoding: the log lines and a defined result for every bad body.
#include <gtest/gtest.h>

#include "game/net/HttpAnswer.h"
#include "game/net/VxBase64.h"
#include "game/net/VxCodec.h"

namespace {

// Feeds HttpAnswer::decode replies built in memory and checks both the log lines and the parsed
// result. bodyOf makes a wire body with VxCodec, delivered wraps it in a successful reply, and
// decode collects what the log callback receives. A good body is decoded to a line, split at ^,
// and its first field read as the integer result code. The tests keep an encoded body in a named
// string until decode returns, so a reply that merely views its text stays valid.
std::string bodyOf(const std::string& line) {
    std::vector<uint8_t> b = VxCodec::EncodeForHttp(line);
    return std::string(b.begin(), b.end());
}

// A delivered 200 answer with that body.
HttpReply delivered(std::string_view body, std::string_view tag = "") {
    HttpReply r;
    r.hasResponse = true;
    r.statusCode = 200;
    r.succeeded = true;
    r.body = body;
    r.tag = tag;
    return r;
}

// Lines are kept in the order the callback got them, so a test can compare the sequence as well as
// the words.
struct Decoded {
    HttpAnswer answer;
    std::vector<std::string> log;
};

Decoded decode(HttpReply reply) {
    Decoded d;
    d.answer = HttpAnswer::decode(reply, [&](const std::string& l) { d.log.push_back(l); });
    return d;
}

TEST(HttpAnswer, GoodAnswerLogsAndSplits) {
    const std::string body = bodyOf("0^welcome^^42");
    Decoded d = decode(delivered(body, "vx_ko_signin"));
    // The body is logged last and still encoded, up to the first zero byte of its tail.
    EXPECT_EQ(d.log,
              (std::vector<std::string>{"vx_ko_signin completed", "HTTP Status: 200, tag = vx_ko_signin",
                                        body.substr(0, body.find('\0'))}));
    EXPECT_TRUE(d.answer.ok);
    EXPECT_EQ(d.answer.resultCode, 0);
    EXPECT_EQ(d.answer.fields, (std::vector<std::string>{"0", "welcome", "", "42"}));
    // accepted(n) wants n fields or more besides a good result code: these four satisfy 4 but not
    // 5.
    EXPECT_TRUE(d.answer.accepted(4));
    EXPECT_FALSE(d.answer.accepted(5));
    EXPECT_EQ(d.answer.field(9), "");
}

TEST(HttpAnswer, ALongOrHostileBodyIsLoggedShortAndEscaped) {
    // 15 bytes here, 100000 letters and 2 high bytes make 100017, the full size that the shortened
    // log line must still report.
    std::string body = "\x1b]0;owned\x07\x1b[2J\\";
    body += std::string(100000, 'A');
    body += "\xff\x9b";
    const Decoded d = decode(delivered(body));
    // With an empty tag there is no "completed" line, so the body line has index 1.
    ASSERT_EQ(d.log.size(), 2u);
    const std::string& line = d.log[1];
    EXPECT_LT(line.size(), 400u);
    EXPECT_EQ(line.find('\x1b'), std::string::npos);
    // The backslash itself becomes \x5c; otherwise a body containing the characters \x07 would log
    // the same as a real control byte.
    EXPECT_EQ(line.rfind("\\x1b]0;owned\\x07\\x1b[2J\\x5cAAA", 0), 0u) << line;
    EXPECT_NE(line.find("(100017 bytes)"), std::string::npos) << line;
    // A byte from 0x80 up fails one of the two bounds whether char is signed or not.
    for (char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << static_cast<int>(c);
    EXPECT_EQ(HttpAnswer::logExcerpt("short\n"), "short\\x0a");
    EXPECT_EQ(HttpAnswer::logExcerpt(std::string(300, 'b')), std::string(300, 'b')) << "not cut at the limit";

    HttpReply failed = delivered("");
    // The status stays 200, so this flag alone must lead to the error text.
    failed.succeeded = false;
    failed.errorText = "refused\x1b[31m";
    EXPECT_EQ(decode(failed).log.back(), "error buffer:refused\\x1b[31m");
}

TEST(HttpAnswer, RefusalCarriesItsCodeAndReason) {
    const std::string body = bodyOf("-3^name taken");
    HttpAnswer a = decode(delivered(body)).answer;
    // ok says that the answer was readable, not that the request was granted; accepted also looks
    // at the code and turns -3 down.
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.resultCode, -3);
    EXPECT_EQ(a.field(1), "name taken");
    EXPECT_FALSE(a.accepted(2));
}

TEST(HttpAnswer, FailedTransferLogsTheErrorText) {
    const std::string body = bodyOf("0^x");
    HttpReply reply = delivered(body);
    reply.statusCode = 0;
    reply.succeeded = false;
    reply.errorText = "Connection refused";
    Decoded d = decode(reply);
    EXPECT_EQ(d.log, (std::vector<std::string>{"HTTP Status: 0, tag = ", "response failed",
                                               "error buffer:Connection refused"}));
    EXPECT_FALSE(d.answer.ok);
    EXPECT_TRUE(d.answer.fields.empty());
}

TEST(HttpAnswer, NoResponseLogsNothing) {
    HttpReply reply;
    reply.tag = "t";
    Decoded d = decode(reply);
    EXPECT_TRUE(d.log.empty());
    EXPECT_FALSE(d.answer.ok);
    EXPECT_EQ(d.answer.resultCode, -1);
}

struct BadBody {
    const char* name;
    std::string body;
    // An upper bound, not an exact count: a line may already be split when its result code proves
    // unreadable.
    size_t fields;
};

TEST(HttpAnswer, EveryBadBodyIsAFailureNeverACrash) {
    // The HTML page is allowed one field because its letters are Base64 characters and can decode
    // to some bytes. The last four bodies decode properly, but their first field is not a whole
    // int: 0x starts with a digit and has junk after it, and 99999999999 is above 2147483647.
    const BadBody cases[] = {
        {"empty body", "", 0},
        {"only zero bytes", std::string(5, '\0'), 0},
        {"single character before =", "QUJDR=", 0},
        {"not Base64 at all", "<html>Bad Gateway</html>", 1},
        {"binary noise", std::string("\xff\xfe\x80\x01\x02", 5), 0},
        {"text result code", bodyOf("ok^1^2"), 3},
        {"empty result code", bodyOf("^1^2"), 3},
        {"result code with junk after", bodyOf("0x^1"), 2},
        {"result code out of range", bodyOf("99999999999^1"), 2},
    };
    for (const auto& c : cases) {
        HttpAnswer a = decode(delivered(c.body)).answer;
        EXPECT_FALSE(a.ok) << c.name;
        EXPECT_EQ(a.resultCode, -1) << c.name;
        // Asking for 0 fields shows that accepted refuses because of the failed decode, not
        // because of a short list.
        EXPECT_FALSE(a.accepted(0)) << c.name;
        EXPECT_LE(a.fields.size(), c.fields) << c.name;
    }
}

TEST(HttpAnswer, OneFieldAnswerIsTooShortForAnyHandlerReadingMore) {
    const std::string body = bodyOf("0");
    HttpAnswer a = decode(delivered(body)).answer;
    EXPECT_TRUE(a.ok);
    EXPECT_TRUE(a.accepted(1));
    EXPECT_FALSE(a.accepted(2));
}

TEST(HttpAnswer, DecodedLineEndsAtItsFirstZeroByte) {
    // A scrambled zero inside the line: fields after it are not seen, as with a C text.
    std::string line = std::string("0^ab") + '\0' + "^cd";
    // bodyOf cannot build this case, since EncodeForHttp stops at the zero byte. Scrambling with
    // an explicit length keeps the zero and ^cd in the body.
    std::vector<uint8_t> scrambled(line.size());
    VxCodec::Encode(reinterpret_cast<const uint8_t*>(line.data()), scrambled.data(), line.size(), 3);
    std::vector<uint8_t> b64;
    VxBase64::VxBase64Encode(scrambled, b64);
    std::string body(b64.begin(), b64.end());
    HttpAnswer a = decode(delivered(body)).answer;
    EXPECT_EQ(a.fields, (std::vector<std::string>{"0", "ab"}));
}

}  // namespace
