// The shared HTTP client over the in-memory transport: queued delivery, the
// request record, canned answers, simulated failures and target retention.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/MemoryHttpTransport.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::MemoryHttpTransport;
using engine::RefPtr;

// A completion target that counts its live instances.
class Probe : public engine::Ref {
public:
    // Shared by all the tests in the program, so a test that leaks a probe would spoil the counts
    // of the next one.
    static inline int alive = 0;
    // Stays at -1 until onDone runs. A 1 recorded there proves that the target still existed while
    // its own handler was running.
    static inline int aliveInHandler = -1;
    Probe() { ++alive; }
    ~Probe() override { --alive; }
    void onDone(HttpClient*, HttpResponse*) { aliveInHandler = alive; }
};

// Holds every transfer and never answers, as a server that hangs would.
class SilentTransport : public engine::HttpTransport {
public:
    // Only the completion is kept and the transfer is dropped, so the client goes on counting the
    // request as pending.
    void start(engine::HttpTransfer, Completion complete) override { held.push_back(std::move(complete)); }
    // The completions are destroyed without being called, so a failure that reaches a handler
    // after this comes from the client, not from here.
    void shutdown() override { held.clear(); }
    std::vector<Completion> held;
};

// What one handler saw. Tests share it with the handler through a shared_ptr, so a handler that
// runs late still writes to live memory. The defaults tell a handler that never ran (called is
// false) from one that got a null response (called is true, hadResponse is false).
struct Seen {
    bool called = false;
    bool hadResponse = false;
    long status = -1;
    bool succeeded = false;
    std::string body;
    std::string error;
};

class HttpClientTest : public ::testing::Test {
protected:
    // The raw pointer is taken before the move, because the client owns the transport from then
    // on. It is good only while the client keeps that transport, so tests that install another one
    // leave it alone.
    void SetUp() override {
        auto memory = std::make_unique<MemoryHttpTransport>();
        transport = memory.get();
        client()->setTransport(std::move(memory));
    }
    // The client is a single instance shared by the tests, so pending requests must not pass to
    // the next one. The pool is drained last, to let go of objects that were autoreleased during
    // the test.
    void TearDown() override {
        client()->shutdown();
        engine::AutoreleasePool::shared().drain();
    }
    static HttpClient* client() { return HttpClient::getInstance(); }

    // Sends a POST and records what its handler saw into `seen`.
    static void send(const std::string& url, const std::string& tag, std::shared_ptr<Seen> seen,
                     const std::string& body = "line") {
        // The local reference ends when this function returns, so until the answer comes the
        // request lives on the client's own hold.
        RefPtr<HttpRequest> request(HttpRequest::create());
        request->setUrl(url);
        request->setTag(tag);
        request->setRequestData(body.data(), body.size());
        // Capturing the shared_ptr by value keeps the record alive as long as the handler. The
        // target is null because nothing needs retaining.
        request->setResponseCallback(nullptr, [seen](HttpClient*, HttpResponse* r) {
            seen->called = true;
            seen->hadResponse = r != nullptr;
            if (!r) return;
            seen->status = r->statusCode();
            seen->succeeded = r->succeeded();
            seen->body.assign(r->body().begin(), r->body().end());
            seen->error = r->errorText();
        });
        client()->send(request.get());
    }

    MemoryHttpTransport* transport = nullptr;
};

// The first request is answered by its tag. The second has a tag without an answer, so its path
// decides, and the query "?x=1" plays no part in the match.
TEST_F(HttpClientTest, CannedAnswersArriveOnDispatchAndEveryRequestIsRecorded) {
    transport->answerTag("vx_ko_signin", "by-tag");
    transport->answerPath("/vx/armysync.php", "by-path");
    client()->setTimeoutForConnect(30);
    client()->setTimeoutForRead(45);

    // The envelope's body ends in zero bytes; they must travel too.
    const std::string body("YWJj\0\0\0\0\0", 9);
    RefPtr<HttpRequest> request(HttpRequest::create());
    request->setUrl("http://server.test/vx/signin.php");
    request->setHeaders({"Content-Type: application/json; charset=utf-8", "Expect:"});
    // The size is 9: four letters and five zero bytes. Measuring up to the first zero would send 4
    // bytes and fail the comparison with the record below.
    request->setRequestData(body.data(), body.size());
    request->setTag("vx_ko_signin");
    auto first = std::make_shared<Seen>();
    request->setResponseCallback(nullptr, [first](HttpClient*, HttpResponse* r) {
        first->called = true;
        first->body.assign(r->body().begin(), r->body().end());
        first->succeeded = r->succeeded();
        first->status = r->statusCode();
    });
    client()->send(request.get());
    auto second = std::make_shared<Seen>();
    send("http://server.test/vx/armysync.php?x=1", "vx_ko_armysync", second);

    EXPECT_FALSE(first->called) << "answers wait for the game thread's dispatch";
    // The in-memory transport has its answers ready, yet both requests count as pending until the
    // dispatch hands them over.
    EXPECT_EQ(client()->pendingCount(), 2u);
    EXPECT_EQ(client()->dispatchResponses(), 2u);
    EXPECT_EQ(client()->pendingCount(), 0u);

    EXPECT_TRUE(first->called);
    EXPECT_EQ(first->body, "by-tag");
    EXPECT_TRUE(first->succeeded);
    EXPECT_EQ(first->status, 200);
    EXPECT_EQ(second->body, "by-path");

    auto sent = transport->sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].type, HttpRequest::Type::Post);
    EXPECT_EQ(sent[0].url, "http://server.test/vx/signin.php");
    EXPECT_EQ(sent[0].headers,
              (std::vector<std::string>{"Content-Type: application/json; charset=utf-8", "Expect:"}));
    EXPECT_EQ(sent[0].bodyText(), body);
    EXPECT_EQ(sent[0].tag, "vx_ko_signin");
    EXPECT_EQ(sent[0].connectTimeoutSeconds, 30);
    EXPECT_EQ(sent[0].readTimeoutSeconds, 45);
    EXPECT_EQ(sent[1].tag, "vx_ko_armysync");
}

TEST_F(HttpClientTest, TheDirectorHandsAnswersOverAtTheStartOfAFrame) {
    transport->answerTag("t", "x");
    auto seen = std::make_shared<Seen>();
    send("http://server.test/p", "t", seen);
    // No dispatchResponses() call here: the frame step alone has to deliver the answer.
    engine::Director::getInstance()->step();
    EXPECT_TRUE(seen->called);
    EXPECT_EQ(client()->pendingCount(), 0u);
}

TEST_F(HttpClientTest, SimulatedFailuresReachTheHandlerAsSuch) {
    using Failure = MemoryHttpTransport::Failure;
    struct Case {
        const char* name;
        Failure failure;
        bool hadResponse;
        // The -1 in the first row is the default of Seen, which stays because the handler returns
        // early on a null response. The other rows carry the status of a real response.
        long status;
        bool succeeded;
        bool errorText;
    };
    const Case cases[] = {
        {"no response", Failure::NoResponse, false, -1, false, false},
        {"not succeeded", Failure::NotSucceeded, true, 0, false, true},
        {"server error", Failure::ServerError, true, 500, false, true},
        {"empty body", Failure::EmptyBody, true, 200, true, false},
    };
    for (const Case& c : cases) {
        // The case name doubles as the tag, so each simulated failure touches only its own
        // request. An empty body still counts as success with status 200, so a handler has to look
        // at the body itself.
        transport->failTag(c.name, c.failure);
        auto seen = std::make_shared<Seen>();
        send("http://server.test/any", c.name, seen);
        client()->dispatchResponses();
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(seen->called);
        EXPECT_EQ(seen->hadResponse, c.hadResponse);
        EXPECT_EQ(seen->status, c.status);
        EXPECT_EQ(seen->succeeded, c.succeeded);
        EXPECT_TRUE(seen->body.empty());
        EXPECT_EQ(!seen->error.empty(), c.errorText);
    }

    auto unanswered = std::make_shared<Seen>();
    // Neither the tag nor the path has an answer: the request must fail with an error text rather
    // than stay pending.
    send("http://server.test/nothing-canned", "nothing", unanswered);
    client()->dispatchResponses();
    EXPECT_FALSE(unanswered->succeeded);
    EXPECT_FALSE(unanswered->error.empty());
}

// Two answers serve three requests: the first gets 503 "busy", the second "0^ok", and the third
// "0^ok" again. The 503 is not a success, but its body is still delivered.
TEST_F(HttpClientTest, AnswersForOneTagAreUsedInOrderAndTheLastOneRepeats) {
    transport->answerTag("t", MemoryHttpTransport::Answer{MemoryHttpTransport::Failure::None, 503, "busy"});
    transport->answerTag("t", "0^ok");
    std::vector<std::shared_ptr<Seen>> seen;
    for (int i = 0; i < 3; ++i) {
        seen.push_back(std::make_shared<Seen>());
        send("http://server.test/p", "t", seen.back());
    }
    client()->dispatchResponses();
    EXPECT_EQ(seen[0]->status, 503);
    EXPECT_FALSE(seen[0]->succeeded);
    EXPECT_EQ(seen[0]->body, "busy");
    EXPECT_EQ(seen[1]->body, "0^ok");
    EXPECT_EQ(seen[2]->body, "0^ok");
}

TEST_F(HttpClientTest, TheTargetLivesUntilItsHandlerRanAndNotLonger) {
    transport->answerTag("t", "answer");
    {
        RefPtr<Probe> probe(new Probe());
        // Gives up the reference that came with new, leaving the RefPtr as the only owner. Without
        // this the count would never reach zero and the probe would outlive the test.
        probe->release();
        RefPtr<HttpRequest> request(HttpRequest::create());
        request->setTag("t");
        request->setResponseCallback(probe.get(), &Probe::onDone);
        client()->send(request.get());
    }  // the scene is gone: only the request keeps its target
    // Drained first, so that a reference waiting in the pool cannot be what keeps the probe alive.
    engine::AutoreleasePool::shared().drain();
    ASSERT_EQ(Probe::alive, 1);

    Probe::aliveInHandler = -1;
    client()->dispatchResponses();
    EXPECT_EQ(Probe::aliveInHandler, 1);
    EXPECT_EQ(Probe::alive, 0) << "the target is let go as soon as its handler ran";
}

TEST_F(HttpClientTest, AKeptResponseDoesNotKeepTheTarget) {
    transport->answerTag("t", "answer");
    // Declared outside the block because the handler captures it by reference and runs only at the
    // dispatch, after the block has ended.
    RefPtr<HttpResponse> kept;
    {
        RefPtr<Probe> probe(new Probe());
        probe->release();
        RefPtr<HttpRequest> request(HttpRequest::create());
        request->setTag("t");
        request->setResponseCallback(probe.get(), [&kept](HttpClient*, HttpResponse* r) { kept = r; });
        client()->send(request.get());
    }
    engine::AutoreleasePool::shared().drain();
    client()->dispatchResponses();

    EXPECT_EQ(Probe::alive, 0);
    ASSERT_TRUE(kept);
    EXPECT_EQ(std::string(kept->body().begin(), kept->body().end()), "answer");
    EXPECT_EQ(kept->request()->tag(), "t");
    // The kept response still holds its request, so the probe can go only because the request's
    // target is cleared once the handler has run.
    EXPECT_EQ(kept->request()->target(), nullptr);
}

TEST_F(HttpClientTest, ARequestSentFromAHandlerIsAnsweredOnTheNextDispatch) {
    transport->answerTag("first", "1");
    transport->answerTag("second", "2");
    auto second = std::make_shared<Seen>();
    RefPtr<HttpRequest> request(HttpRequest::create());
    request->setTag("first");
    // The fixture's send is static, so the handler needs no pointer to the test object.
    request->setResponseCallback(
        nullptr, [second](HttpClient*, HttpResponse*) { send("http://server.test/2", "second", second); });
    client()->send(request.get());

    // The request sent during this dispatch is left for the next one, although its answer is
    // canned. A handler that keeps sending therefore cannot hold one dispatch in an endless loop.
    EXPECT_EQ(client()->dispatchResponses(), 1u);
    EXPECT_FALSE(second->called);
    EXPECT_EQ(client()->pendingCount(), 1u);
    EXPECT_EQ(client()->dispatchResponses(), 1u);
    EXPECT_EQ(second->body, "2");
}

TEST_F(HttpClientTest, ReplacingTheTransportFailsWhatWasInFlight) {
    client()->setTransport(std::make_unique<SilentTransport>());
    auto seen = std::make_shared<Seen>();
    send("http://server.test/hang", "hang", seen);
    EXPECT_EQ(client()->dispatchResponses(), 0u);
    EXPECT_EQ(client()->pendingCount(), 1u);

    // The held completion is never called, yet the request ends: the client fails it with a
    // "cancelled" error, and the handler hears of it through a dispatch.
    client()->setTransport(std::make_unique<MemoryHttpTransport>());
    client()->dispatchResponses();
    ASSERT_TRUE(seen->called);
    EXPECT_FALSE(seen->succeeded);
    EXPECT_NE(seen->error.find("cancelled"), std::string::npos);
    EXPECT_EQ(client()->pendingCount(), 0u);
}

// Unlike a change of transport, a shutdown tells the handlers nothing: the request and its target
// are simply let go.
TEST_F(HttpClientTest, ShutdownDropsPendingRequestsWithoutRunningTheirHandlers) {
    client()->setTransport(std::make_unique<SilentTransport>());
    bool ran = false;
    {
        RefPtr<Probe> probe(new Probe());
        probe->release();
        RefPtr<HttpRequest> request(HttpRequest::create());
        request->setResponseCallback(probe.get(), [&ran](HttpClient*, HttpResponse*) { ran = true; });
        client()->send(request.get());
    }
    engine::AutoreleasePool::shared().drain();
    ASSERT_EQ(Probe::alive, 1);

    client()->shutdown();
    EXPECT_EQ(Probe::alive, 0);
    EXPECT_EQ(client()->pendingCount(), 0u);
    EXPECT_EQ(client()->dispatchResponses(), 0u);
    EXPECT_FALSE(ran);

    // Without a transport a request fails instead of hanging.
    auto seen = std::make_shared<Seen>();
    send("http://server.test/x", "x", seen);
    client()->dispatchResponses();
    ASSERT_TRUE(seen->called);
    EXPECT_FALSE(seen->succeeded);
}

// Port, query and fragment are left out, an address without a path gives "/", and text without a
// scheme is taken as a path already.
TEST(MemoryHttpTransportPath, IsThePartAfterTheAuthority) {
    EXPECT_EQ(MemoryHttpTransport::pathOf("http://h:8080/a/b.php?x=1#f"), "/a/b.php");
    EXPECT_EQ(MemoryHttpTransport::pathOf("https://h"), "/");
    EXPECT_EQ(MemoryHttpTransport::pathOf("/rel/p"), "/rel/p");
}

}  // namespace
