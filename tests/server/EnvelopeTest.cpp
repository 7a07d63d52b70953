// The envelope and dispatch: which paths exist, what a broken body or line
// gets, the request reader's typed fields, the answer builder's cleaning,
// and the client's input rules.
#include <gtest/gtest.h>

#include "ServerTestSupport.h"
#include "server/core/AnswerLine.h"
#include "server/core/InputRules.h"
#include "server/core/Refusal.h"
#include "server/core/RequestReader.h"

namespace servertest {
namespace {

using server::AnswerLine;
using server::RequestReader;

class Envelope : public ServerTest {};

TEST_F(Envelope, UnknownPathIs404AndEveryOtherRefusalIs200) {
    EXPECT_EQ(postRaw("vx/nothing", "").status, 404);
    EXPECT_EQ(postRaw("", "").status, 404);

    // Not Base64, or Base64 of garbage: a readable refusal, never a crash.
    for (const std::string& body : {std::string(), std::string("!!!!"), std::string("YWJj"), std::string("\0\0", 2)}) {
        const server::Reply reply = postRaw("vx/chk_ver", body);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.result, static_cast<int>(server::ResultCode::Malformed));
    }
}

TEST_F(Envelope, SharedPathsRefuseAFieldCountOfNoRequest) {
    MessageLine line;
    line.add(kEmail).add(kPassword).add("Wei");
    // Neither 11 nor 12 fields on the message path, neither 16 nor 18 on the report's,
    // and not the league layout's 12 on the league paths.
    for (const char* path : {"vx/message", "vx/battlereport", "vx/lginfo", "vx/lgmember", "vx/lgedit"})
        EXPECT_EQ(post(path, line).at(0), "1") << path;
}

TEST_F(Envelope, ReaderTypesFieldsAndRefusesWhatIsNotANumber) {
    const RequestReader in("12^-7^^x^+4^2147483648^9223372036854775807^ 1");
    EXPECT_EQ(in.count(), 8u);
    EXPECT_EQ(in.int32(0), 12);
    EXPECT_EQ(in.int32(1), -7);
    EXPECT_EQ(in.text(2), "");
    EXPECT_EQ(in.int64(6), 9223372036854775807LL);
    for (size_t k : {2u, 3u, 4u, 5u, 7u, 8u}) EXPECT_THROW(in.int32(k), server::Refusal) << k;
    EXPECT_THROW(in.expectCount(7), server::Refusal);
    EXPECT_NO_THROW(in.expectCount(8));
    // A trailing empty text is a field of its own.
    EXPECT_EQ(RequestReader("a^").count(), 2u);
    EXPECT_EQ(RequestReader("").count(), 1u);
}

TEST_F(Envelope, AnswerTextsAreCleanedAndTheLineNeverEndsEmpty) {
    EXPECT_EQ(AnswerLine().add(0).text("a^b").str(), "0^a b");
    EXPECT_EQ(AnswerLine().add(0).text("x_y#z", "_#").str(), "0^x y z");
    EXPECT_EQ(AnswerLine().add(0).text("").str(), "0^^0");
    EXPECT_EQ(AnswerLine().add(0).text(std::string("n\0l", 3)).str(), "0^n l");
    // 3-byte characters pass; 2- and 4-byte ones and broken bytes do not.
    EXPECT_EQ(AnswerLine::clean("曹操"), "曹操");
    EXPECT_EQ(AnswerLine::clean("caf\xC3\xA9"), "caf?");
    EXPECT_EQ(AnswerLine::clean("\xF0\x9F\x98\x80!"), "?!");
    EXPECT_EQ(AnswerLine::clean("\xE6\x9B"), "?");
}

TEST(InputRules, AreTheClientsOwn) {
    using namespace server;
    EXPECT_TRUE(isCanInput("ab_c-1.x~y"));
    EXPECT_FALSE(isCanInput("a b"));
    EXPECT_FALSE(isCanInput("caf\xC3\xA9"));
    EXPECT_FALSE(isCanInput2("abc.d"));
    EXPECT_TRUE(isCanInput3("abc.d"));
    EXPECT_TRUE(isCanInput2("Liu Bei"));
    for (const char* bad : {"a_b", "a@b", "a#b", "a^b", "a-b", "a|b", "a`b", "a\"b"}) EXPECT_FALSE(isCanInput2(bad)) << bad;

    EXPECT_EQ(clientCharCount("曹操ab"), 4u);
    EXPECT_EQ(clientCharCount(""), 0u);
    for (const char* bad : {"caf\xC3\xA9", "\xF0\x9F\x98\x80", "\xE6\x9B", "tab\there", "\xE0\x80\x80"})
        EXPECT_FALSE(clientCharCount(bad).has_value()) << bad;

    EXPECT_TRUE(isValidName("孙权", 5));
    EXPECT_TRUE(isValidName("Wei01", 5));
    EXPECT_FALSE(isValidName("", 5));
    EXPECT_FALSE(isValidName("Wei012", 5));
    EXPECT_FALSE(isValidName("曹操曹操曹操", 5));
}

}  // namespace
}  // namespace servertest
