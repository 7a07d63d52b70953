// The libcurl transport against a loopback server run by the test: answers,
// failures delivered as failures, time-outs, large bodies, and delivery on the
// dispatching thread in completion order.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "curl/CurlTransport.h"
#include "engine/HttpClient.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::RefPtr;
using Clock = std::chrono::steady_clock;

// What a callback saw, kept for checks after dispatching. The status starts at -1 because a
// request that fails without an answer reports 0, so the two cases stay apart.
struct Seen {
    bool called = false;
    long status = -1;
    bool succeeded = false;
    std::string body;
    std::string error;
    std::thread::id thread;
};

std::string pattern(size_t size) {
    std::string text(size, '\0');
    // The i / 251 term shifts the sequence so that it does not simply repeat every 256 bytes:
    // index 0 gives 0, while index 256 gives 1792 + 1 = 1793, which is 1 after the mask. A lost or
    // swapped block therefore shows up in a comparison.
    for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    return text;
}

class CurlTransportTest : public ::testing::Test {
protected:
    // Order matters: the routes are registered before the server listens, the port is bound before
    // the thread starts so that url() can use it, and the client gets its transport once the
    // server is running.
    void SetUp() override {
        engine::CurlTransport::globalInit();
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // The reply is the content type, a line telling whether an Expect header arrived, then
            // the raw body, so one string comparison covers all three.
            std::string seen = req.get_header_value("Content-Type") + "\n" +
                               (req.has_header("Expect") ? "expect" : "no-expect") + "\n" + req.body;
            res.set_content(seen, "text/plain");
        });
        server.Post("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex);
            // Waiting gives up the mutex, so TearDown can take it and set the flag. Without a
            // release the handler still answers after ten seconds.
            released.wait_for(lock, std::chrono::seconds(10), [this] { return release; });
            res.set_content("late", "text/plain");
        });
        server.Post("/delay", [](const httplib::Request& req, httplib::Response& res) {
            // The delay and the name come from the query string, so each request picks its own
            // finishing time.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(req.get_param_value("ms"))));
            res.set_content(req.get_param_value("name"), "text/plain");
        });
        server.Post("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        server.Post("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
        server.Post("/large", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(large, "application/octet-stream");
        });
        server.Post("/too-large", [this](const httplib::Request&, httplib::Response& res) {
            // One byte over the limit, sent with its length announced.
            res.set_content(large + "!", "application/octet-stream");
        });
        server.Post("/endless", [](const httplib::Request&, httplib::Response& res) {
            // No announced length: the limit must hold while the bytes stream in.
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                const std::string chunk(64 * 1024, 'x');
                // The provider is called again after each chunk. A failed write, as when the
                // client has hung up, returns false and ends the stream.
                return sink.write(chunk.data(), chunk.size());
            });
        });
        server.Post("/cut", [](const httplib::Request&, httplib::Response& res) {
            // Promises 1000 bytes, sends 10, then closes the connection.
            res.set_content_provider(1000, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
                // The first call has offset 0 and sends ten bytes; the second has offset 10 and
                // returns false, which makes the server give up the answer 990 bytes short.
                if (offset > 0) return false;
                sink.write("0123456789", 10);
                return true;
            });
        });
        // The system picks a free port, so parallel runs do not collide.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        // listen_after_bind blocks until the server is stopped, hence its own thread.
        serverThread = std::thread([this] { server.listen_after_bind(); });
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        // Polls with a deadline, so a server that fails to start ends in the assertion below and
        // not in a hang.
        while (!server.is_running() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(server.is_running());

        auto curl = std::make_unique<engine::CurlTransport>();
        ASSERT_TRUE(curl->ready());
        client()->setTransport(std::move(curl));
        client()->setTimeoutForConnect(5);
        client()->setTimeoutForRead(10);
    }

    void TearDown() override {
        // The client goes first: callbacks hold a pointer to this fixture, and shutdown drops what
        // is still pending. Then the waiting handlers are released, because stopping and joining
        // the server would otherwise have to wait for them.
        client()->shutdown();
        {
            std::lock_guard lock(mutex);
            // Set under the mutex, so a handler cannot miss the notification between testing the
            // flag and going to sleep.
            release = true;
        }
        released.notify_all();
        server.stop();
        // A std::thread destroyed while still joinable ends the process. The check covers a SetUp
        // that stopped before the thread was started.
        if (serverThread.joinable()) serverThread.join();
        // Empties the shared pool, so objects autoreleased in one test do not live on into the
        // next.
        engine::AutoreleasePool::shared().drain();
    }

    static HttpClient* client() { return HttpClient::getInstance(); }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    // Sends a POST to url and notes what its handler saw, in `order` too.
    std::shared_ptr<Seen> post(const std::string& address, const std::string& body = "line",
                               std::vector<std::string> headers = {}) {
        // Shared by the caller and the callback, so it stays valid when the caller ignores the
        // result and when the callback does not run before the test ends.
        auto seen = std::make_shared<Seen>();
        RefPtr<HttpRequest> request(HttpRequest::create());
        request->setUrl(address);
        request->setHeaders(std::move(headers));
        // Passed as pointer and length, so zero bytes inside the body count as data.
        request->setRequestData(body.data(), body.size());
        request->setTag(address);
        // Everything is copied out of the response here, so later checks do not depend on how long
        // it lives. The callback runs inside dispatchResponses on the test's thread, which is why
        // order needs no lock.
        request->setResponseCallback(nullptr, [this, seen, address](HttpClient*, HttpResponse* r) {
            seen->called = true;
            seen->thread = std::this_thread::get_id();
            seen->status = r->statusCode();
            seen->succeeded = r->succeeded();
            seen->body.assign(r->body().begin(), r->body().end());
            seen->error = r->errorText();
            order.push_back(address);
        });
        client()->send(request.get());
        return seen;
    }

    // The game loop in small: dispatch until nothing is pending (bounded).
    void runUntilIdle(std::chrono::seconds limit = std::chrono::seconds(15)) {
        const auto deadline = Clock::now() + limit;
        // Callbacks run inside this loop, and the short sleep keeps it from spinning while the
        // transport works.
        while (client()->pendingCount() > 0 && Clock::now() < deadline) {
            client()->dispatchResponses();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // An ASSERT in a helper leaves only the helper: the calling test goes on to its own checks
        // after the failure is noted.
        ASSERT_EQ(client()->pendingCount(), 0u) << "answers did not arrive in time";
    }

    httplib::Server server;
    std::thread serverThread;
    int port = 0;
    std::mutex mutex;
    std::condition_variable released;
    // Guarded by mutex; handlers of /slow read it on server threads while TearDown writes it.
    bool release = false;
    // The largest answer the client takes.
    std::string large = pattern(engine::HttpTransport::kMaxAnswerBytes);
    std::vector<std::string> order;
};

TEST_F(CurlTransportTest, PostsHeadersAndBodyBytesAndDeliversTheAnswer) {
    // The explicit length keeps the five zero bytes: four letters plus five zeros make 9. Without
    // it the string would end after the fourth letter.
    const std::string body("YWJj\0\0\0\0\0", 9);
    // In libcurl a header with a colon and no value removes the one it would add itself, so
    // "Expect:" should reach the server as no Expect header at all.
    auto seen = post(url("/echo"), body, {"Content-Type: application/json; charset=utf-8", "Expect:"});
    runUntilIdle();
    ASSERT_TRUE(seen->called);
    EXPECT_TRUE(seen->succeeded);
    EXPECT_EQ(seen->status, 200);
    EXPECT_EQ(seen->body, "application/json; charset=utf-8\nno-expect\n" + body);
    EXPECT_TRUE(seen->error.empty());
}

TEST_F(CurlTransportTest, FailuresAreDeliveredAsFailures) {
    // All three are in flight together, and each has its own Seen, so the checks do not depend on
    // which finishes first.
    auto serverError = post(url("/fail"));
    auto cut = post(url("/cut"));
    auto empty = post(url("/empty"));
    runUntilIdle();

    EXPECT_EQ(serverError->status, 500);
    EXPECT_FALSE(serverError->succeeded);
    EXPECT_EQ(serverError->body, "oops");
    // An HTTP error counts as a failure but keeps its status and body, and the error text names
    // the code.
    EXPECT_NE(serverError->error.find("500"), std::string::npos);

    EXPECT_FALSE(cut->succeeded) << "a connection closed mid-answer is no success";
    EXPECT_FALSE(cut->error.empty());

    // A complete 2xx answer without a body is what the server said: the
    // caller's parser sees no fields.
    EXPECT_EQ(empty->status, 200);
    EXPECT_TRUE(empty->succeeded);
    EXPECT_TRUE(empty->body.empty());
}

TEST_F(CurlTransportTest, ARefusedConnectionFailsWithoutAStatus) {
    // A port that was free a moment ago and has no listener now.
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(probe, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still zero from the initialiser, which asks the system for a free one;
    // getsockname then reads back which it chose.
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int closedPort = ntohs(address.sin_port);
    // The socket was bound but never put into listening state, so closing it leaves nothing to
    // accept a connection on that port.
    close(probe);

    auto seen = post("http://127.0.0.1:" + std::to_string(closedPort) + "/echo");
    runUntilIdle();
    EXPECT_FALSE(seen->succeeded);
    // 0 and not the initial -1: the callback did run, but no status line ever arrived.
    EXPECT_EQ(seen->status, 0);
    EXPECT_FALSE(seen->error.empty());
}

TEST_F(CurlTransportTest, AnAnswerThatNeverComesEndsAsATimeOut) {
    // Replaces the 10 seconds of SetUp. The handler holds its answer for up to ten seconds, so
    // finishing in under five shows that the client gave up by itself.
    client()->setTimeoutForRead(1);
    const auto started = Clock::now();
    auto seen = post(url("/slow"));
    runUntilIdle();
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(5));
    EXPECT_FALSE(seen->succeeded);
    EXPECT_EQ(seen->status, 0);
    EXPECT_NE(seen->error.find("timed out"), std::string::npos) << seen->error;
}

TEST_F(CurlTransportTest, AnAnswerUpToTheLimitArrivesWholeAndALargerOneFails) {
    auto seen = post(url("/large"));
    runUntilIdle();
    EXPECT_TRUE(seen->succeeded);
    EXPECT_EQ(seen->body.size(), large.size());
    // Compared inside EXPECT_TRUE and not with EXPECT_EQ, so a mismatch does not print both huge
    // strings.
    EXPECT_TRUE(seen->body == large);
    // Two ways past the limit: a length announced as one byte too many, and a stream without any
    // length. Both must fail with the same error and hand over none of the bytes already received.
    for (const char* path : {"/too-large", "/endless"}) {
        SCOPED_TRACE(path);
        auto refused = post(url(path));
        runUntilIdle();
        EXPECT_TRUE(refused->called);
        EXPECT_FALSE(refused->succeeded);
        EXPECT_TRUE(refused->body.empty());
        EXPECT_NE(refused->error.find("larger than"), std::string::npos) << refused->error;
    }
}

TEST_F(CurlTransportTest, AnswersRunOnTheDispatchingThreadInCompletionOrder) {
    // Sent slowest first, so delivery in sending order would fail the checks. The callbacks keep
    // their own Seen, so the unused results can be dropped.
    post(url("/delay?ms=600&name=slow"));
    post(url("/delay?ms=300&name=middle"));
    post(url("/delay?ms=0&name=fast"));
    // The same address as the line before on purpose of the check: which of the two fast answers
    // comes first is open, so slots 0 and 1 are not compared, only 2 and 3.
    auto last = post(url("/delay?ms=0&name=fast"));
    runUntilIdle();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[2], url("/delay?ms=300&name=middle"));
    EXPECT_EQ(order[3], url("/delay?ms=600&name=slow"));
    EXPECT_EQ(last->thread, std::this_thread::get_id());
}

TEST_F(CurlTransportTest, ShutdownWithARequestInFlightReturnsAndDropsIt) {
    auto seen = post(url("/slow"));
    // Gives the request time to reach the handler, so that shutdown meets a transfer in progress
    // and not one still waiting to start.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto started = Clock::now();
    client()->shutdown();
    // The handler may hold its answer for ten seconds, so returning within three means that
    // shutdown did not wait for it.
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(3));
    EXPECT_EQ(client()->pendingCount(), 0u);
    // Dispatching after shutdown finds nothing, so the callback of the dropped request stays
    // uncalled. TearDown calls shutdown a second time, which therefore has to be allowed.
    EXPECT_EQ(client()->dispatchResponses(), 0u);
    EXPECT_FALSE(seen->called);
}

TEST_F(CurlTransportTest, AnHttpsServerWithAnUntrustedCertificateIsRefused) {
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
    char pattern[] = "/tmp/ov-tls-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout " +
        dir + "/key.pem -out " + dir + "/cert.pem >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "the openssl command could not make a test certificate";

    httplib::SSLServer tls((dir + "/cert.pem").c_str(), (dir + "/key.pem").c_str());
    tls.Post("/echo", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("secret", "text/plain");
    });
    const int tlsPort = tls.bind_to_any_port("127.0.0.1");
    ASSERT_GT(tlsPort, 0);
    std::thread tlsThread([&tls] { tls.listen_after_bind(); });

    auto seen = post("https://127.0.0.1:" + std::to_string(tlsPort) + "/echo");
    runUntilIdle();
    // The thread uses the local server by reference, so it is stopped and joined before any check
    // and before tls goes out of scope.
    tls.stop();
    tlsThread.join();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);

    EXPECT_FALSE(seen->succeeded) << "a certificate nobody vouches for is never accepted";
    EXPECT_TRUE(seen->body.empty());
    // The error has to mention the certificate, which tells this refusal from a connection that
    // failed for another reason.
    EXPECT_NE(seen->error.find("certificate"), std::string::npos) << seen->error;
#else
    // A build without TLS fails here and does not skip, so the absent check cannot pass unnoticed.
    FAIL() << "cpp-httplib was built without TLS: the refusal of an untrusted certificate cannot be shown";
#endif
}

}  // namespace
