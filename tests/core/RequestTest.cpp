// The request sender through the in-memory transport: golden lines of the two
// field layouts, the exact request on the wire, the time-outs, the target kept
// alive until its handler ran, and the shared answer decoding.
#include <memory>

#include "support/CoreTestSupport.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/MemoryHttpTransport.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/net/FieldSplit.h"
#include "game/net/VxBase64.h"

namespace {

using coretest::CoreTest;
using engine::MemoryHttpTransport;

// Stands in for a scene waiting for its answer.
class Receiver : public engine::Ref {
public:
    bool init() { return true; }
    // Counts its calls and keeps the decoded answer, so a test can tell a handler that never ran
    // from one that ran and was given a failure.
    void onHttpRequestCompletedTest(engine::HttpClient*, engine::HttpResponse* response) {
        ++calls;
        answer = VxRequest::decodeAnswer(response);
    }
    int calls = 0;
    HttpAnswer answer;
};

class Request : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The path numbers passed to sendTest are indices into this table. Entry 596 is the server
        // and goes in front: 596 followed by 449 gives the full address that the wire test
        // expects.
        writeEnv({{0, "font"},
                  {449, "/army/create"},
                  {531, "/army/usecode"},
                  {596, "http://srv.example.invalid"}});
        auto transport = std::make_unique<MemoryHttpTransport>();
        // The plain pointer has to be taken before the transport is moved into the client, which
        // owns it from then on. It must not be used once TearDown has set the transport to null.
        memory = transport.get();
        engine::HttpClient::getInstance()->setTransport(std::move(transport));
        VxFunc::initStatic();
        koVxEvn.setStringForKey("ARMY_EMAIL", "a@b.c");
        koVxEvn.setStringForKey("ARMY_PASS", "12345678");
        koVxEvn.setStringForKey("ARMY_NAME", "Wei");
        VxFunc::setGString(GString::InstallId, "119-7-20231114221320-00042");
        // Larger than a 32-bit integer can hold (2147483647), so a total narrowed on its way into
        // the line would show up at once.
        VxFunc::G_lnTotalExp = 12345678901LL;
        VxFunc::G_S_lnMaxExp = 900;
        receiver.reset(engine::createAutoreleased<Receiver>());
    }
    // Waiting answers are handed out first, while the game state still exists, because a request
    // holds a reference to its target until the handler has run. The pool is drained after that,
    // and the base class goes last.
    void TearDown() override {
        engine::HttpClient::getInstance()->dispatchResponses();
        engine::HttpClient::getInstance()->setTransport(nullptr);
        engine::HttpClient::getInstance()->dispatchResponses();
        engine::AutoreleasePool::shared().drain();
        CoreTest::TearDown();
    }
    void sendTest(int path, const MessageLine& line, const char* tag) {
        VxRequest::send(path, line, tag, receiver.get(), &Receiver::onHttpRequestCompletedTest);
    }

    MemoryHttpTransport* memory = nullptr;
    engine::RefPtr<Receiver> receiver;
};

// Both layouts start with e-mail, password and name and end with the two experience figures and 3.
// They differ in where the caller's own values go: after 119 in the common line, but directly
// after the name in the league line. Without own values the common line has nine fields.
TEST_F(Request, CommonAndLeagueLayouts) {
    EXPECT_EQ(VxRequest::commonLine(26, 0).str(),
              "a@b.c^12345678^Wei^7^119-7-20231114221320-00042^119^26^0^12345678901^900^3");
    EXPECT_EQ(VxRequest::leagueLine("Shu League", 5L).str(),
              "a@b.c^12345678^Wei^Shu League^5^7^119-7-20231114221320-00042^119^12345678901^900^3");
    EXPECT_EQ(VxRequest::commonLine().fieldCount(), 9u);
}

TEST_F(Request, WholeRequestOnTheWire) {
    const MessageLine line = VxRequest::commonLine(std::string("Wei"));
    const std::string expected = "a@b.c^12345678^Wei^7^119-7-20231114221320-00042^119^Wei^12345678901^900^3";
    ASSERT_EQ(line.str(), expected);
    sendTest(449, line, "vx_ko_createarmy");

    const auto sent = memory->sent();
    ASSERT_EQ(sent.size(), 1u);
    const auto& r = sent[0];
    EXPECT_EQ(r.type, engine::HttpRequest::Type::Post);
    EXPECT_EQ(r.url, "http://srv.example.invalid/army/create");
    EXPECT_EQ(r.headers,
              (std::vector<std::string>{"Content-Type: application/json; charset=utf-8", "Expect:"}));
    EXPECT_EQ(r.tag, "vx_ko_createarmy");
    // The whole zero-filled Base64 buffer: S bytes, the text, then zeros.
    ASSERT_EQ(r.body.size(), VxBase64::encodedBufferSize(expected.size()));
    const std::vector<uint8_t> body(r.body.begin(), r.body.end());
    EXPECT_EQ(body, VxFunc::EncodeForHttp(expected));
    // Base64 turns three bytes into four characters. A length divisible by three fills its last
    // group exactly and leaves five spare zero bytes in the buffer, other lengths leave one.
    const size_t zeros = expected.size() % 3 == 0 ? 5 : 1;
    const std::string text = r.bodyText();
    // Finding the first zero exactly that far from the end also proves that there is none inside
    // the text.
    EXPECT_EQ(text.find('\0'), text.size() - zeros);
    // The decoder is given the body with its zeros still attached and has to stop at them.
    EXPECT_EQ(VxFunc::DecodeForHttp(text), expected);
    EXPECT_EQ(r.connectTimeoutSeconds, engine::HttpClient::getInstance()->timeoutForConnect());
}

TEST_F(Request, TrailingZerosFollowTheScrambledLength) {
    for (const char* own : {"a", "ab", "abc"}) {
        // The transport remembers earlier requests, so without this the second pass would find
        // two.
        memory->clearSent();
        const MessageLine line = MessageLine().add(own);
        sendTest(449, line, "t");
        const auto sent = memory->sent();
        ASSERT_EQ(sent.size(), 1u);
        const std::string text = sent[0].bodyText();
        const size_t zeros = std::string(own).size() % 3 == 0 ? 5 : 1;
        EXPECT_EQ(text.size() - text.find('\0'), zeros) << own;
    }
}

// All three requests use the same path, so it is the tag that selects the 30-second limits. The
// client's settings are shared, and a longer limit left in place would leak into the next request,
// which the third one checks.
TEST_F(Request, OnlyTheTwoTakeOverRequestsWaitLonger) {
    auto* client = engine::HttpClient::getInstance();
    const int connect = client->timeoutForConnect();
    const int read = client->timeoutForRead();
    sendTest(531, VxRequest::commonLine(), "vx_ko_useincode");
    sendTest(531, VxRequest::commonLine(), "vx_ko_incode");
    sendTest(531, VxRequest::commonLine(), "vx_ko_armysync");
    const auto sent = memory->sent();
    ASSERT_EQ(sent.size(), 3u);
    for (int i : {0, 1}) {
        EXPECT_EQ(sent[i].connectTimeoutSeconds, 30) << sent[i].tag;
        EXPECT_EQ(sent[i].readTimeoutSeconds, 30) << sent[i].tag;
    }
    EXPECT_EQ(sent[2].connectTimeoutSeconds, connect) << "the defaults are restored afterwards";
    EXPECT_EQ(sent[2].readTimeoutSeconds, read);
    EXPECT_EQ(client->timeoutForRead(), read);
}

TEST_F(Request, TargetLivesUntilItsHandlerRan) {
    memory->answerTag("vx_ko_signin", VxFunc::encodeStoredString("0^ok^5"));
    Receiver* raw = receiver.get();
    sendTest(449, VxRequest::commonLine(), "vx_ko_signin");
    // The test's own reference goes here and the pool's in the drain below. What is left is the
    // one held by the pending request, so the raw pointer still points to a living object.
    receiver.reset();  // the scene was replaced meanwhile
    engine::AutoreleasePool::shared().drain();
    EXPECT_GE(raw->referenceCount(), 1u);

    // This reference has to be taken before dispatching: the request drops its own after the
    // handler, and the checks below would otherwise read a deleted object. It is also the 1 in the
    // final count.
    engine::RefPtr<Receiver> keep(raw);
    engine::LogCapture log;
    EXPECT_EQ(engine::HttpClient::getInstance()->dispatchResponses(), 1u);
    EXPECT_EQ(keep->calls, 1);
    EXPECT_TRUE(keep->answer.accepted(3));
    EXPECT_EQ(keep->answer.field(2), "5");
    EXPECT_TRUE(log.contains("vx_ko_signin completed"));
    EXPECT_TRUE(log.contains("HTTP Status: 200, tag = vx_ko_signin"));
    EXPECT_EQ(keep->referenceCount(), 1u) << "released after the handler";
}

// A scene waiting for its answer must hear back even when things go wrong, so each kind of failure
// has to call the handler exactly once with an answer that is not accepted, even when just one
// field is asked for.
TEST_F(Request, EveryBrokenAnswerEndsInFailureHandling) {
    using Failure = MemoryHttpTransport::Failure;
    memory->failTag("none", Failure::NoResponse);
    memory->failTag("failed", Failure::NotSucceeded);
    memory->failTag("server", Failure::ServerError);
    memory->failTag("empty", Failure::EmptyBody);
    memory->answerTag("garbage", "**not base64**");
    // A single Base64 character carries six bits, too few for one byte, so there is nothing to
    // decode.
    memory->answerTag("lone", "Q===");
    for (const char* tag : {"none", "failed", "server", "empty", "garbage", "lone"}) {
        // A new capture for each tag keeps messages of an earlier failure from satisfying the log
        // checks of a later one.
        engine::LogCapture log;
        auto target = engine::RefPtr<Receiver>(engine::createAutoreleased<Receiver>());
        VxRequest::send(449, VxRequest::commonLine(), tag, target.get(),
                        &Receiver::onHttpRequestCompletedTest);
        engine::HttpClient::getInstance()->dispatchResponses();
        EXPECT_EQ(target->calls, 1) << tag;
        EXPECT_FALSE(target->answer.accepted(1)) << tag;
        if (std::string(tag) == "failed") {
            EXPECT_TRUE(log.contains("response failed"));
            EXPECT_TRUE(log.contains("error buffer:"));
        }
    }
    // The decoder also takes a null response and returns an answer that is not ok and has no
    // fields.
    const HttpAnswer nothing = VxRequest::decodeAnswer(nullptr);
    EXPECT_FALSE(nothing.ok);
    EXPECT_TRUE(nothing.fields.empty());
}

TEST_F(Request, CaretsInTextFieldsAreCleanedAndLogged) {
    engine::LogCapture log;
    // The caret separates the fields. Sent as it is, this name would split in two and shift
    // everything after it, giving ten fields instead of nine.
    koVxEvn.setStringForKey("ARMY_NAME", "We^i");
    sendTest(449, VxRequest::commonLine(), "vx_ko_createarmy");
    const auto sent = memory->sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(FieldSplit::split(VxFunc::DecodeForHttp(sent[0].bodyText()), '^').size(), 9u);
    EXPECT_FALSE(log.lines().empty());
}

}  // namespace
