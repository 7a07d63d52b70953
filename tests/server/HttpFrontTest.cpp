// The HTTP front on a free loopback port: envelope answers, keep-alive, the
// operator endpoints, the body limit, the per-address cap, the read time-out
// and the graceful stop.
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "HttpClient.h"
#include "ServerTestSupport.h"
#include "game/net/HttpAnswer.h"
#include "game/net/VxCodec.h"
#include "server/ServerApp.h"

namespace servertest {
namespace {

class HttpFront : public ServerTest {
protected:
    // Port 0 lets the system pick a free port, which connect() asks the server for afterwards. The
    // port and the two workers replace whatever the caller set; the other options pass through.
    // run() blocks, hence the thread of its own.
    void start(server::HttpOptions options = {}) {
        options.port = 0;
        options.workers = 2;
        app_ = std::make_unique<server::ServerApp>(*services_, options, log_);
        runner_ = std::thread([this] { app_->http().run(false); });
    }
    // The order matters: join() would wait forever on a server that was not stopped, and the
    // thread uses app_ until it ends. app_ is null when a test never called start() or has already
    // ended the server itself. The base class goes last because the server works on *services_.
    void TearDown() override {
        if (app_) {
            app_->http().stop();
            runner_.join();
            app_.reset();
        }
        ServerTest::TearDown();
    }
    TestConnection connect() { return TestConnection("127.0.0.1", app_->http().port()); }
    static std::string body(const MessageLine& line) {
        const auto bytes = VxCodec::EncodeForHttp(line.str());
        return std::string(bytes.begin(), bytes.end());
    }
    static std::vector<std::string> fields(const HttpAnswerText& answer) {
        HttpReply reply{true, answer.status, answer.status == 200, answer.body, {}, {}};
        return HttpAnswer::decode(reply, nullptr).fields;
    }

    // Declared before app_, which writes to it, so it is destroyed after it.
    std::ostringstream log_;
    std::unique_ptr<server::ServerApp> app_;
    std::thread runner_;
};

TEST_F(HttpFront, AnswersRequestsOnAKeptAliveConnection) {
    start();
    TestConnection c = connect();
    const auto first = c.request("POST", "/vx/chk_ver", body(versionLine("", "", "", "")));
    EXPECT_EQ(first.status, 200);
    EXPECT_TRUE(first.keepAlive);
    EXPECT_EQ(first.body.find('\0'), std::string::npos);
    EXPECT_EQ(fields(first).at(0), "119");
    // A refusal by the game is still HTTP 200; the result code is the first field of the decoded
    // answer.
    const auto refused = c.request("POST", "/vx/createarmy", body(registerLine("a_b")));
    EXPECT_EQ(refused.status, 200);
    EXPECT_EQ(fields(refused).at(0), "4");
    EXPECT_EQ(c.request("POST", "/vx/unknown", "x").status, 404);
    EXPECT_EQ(c.request("GET", "/vx/chk_ver").status, 404);

    EXPECT_EQ(c.request("GET", "/healthz").status, 200);
    const std::string metrics = c.request("GET", "/metrics").body;
    // Still 1 although the path was asked for twice: the GET ended in 404 and does not count under
    // this result.
    EXPECT_NE(metrics.find("ostrevale_requests_total{path=\"vx/chk_ver\",result=\"119\"} 1"), std::string::npos)
        << metrics;
    // The four are the requests under /vx/, including the two answered with 404; /healthz and
    // /metrics add nothing.
    EXPECT_NE(metrics.find("ostrevale_request_seconds_count 4"), std::string::npos) << metrics;

    // One log line per request, and never the body.
    const std::string log = log_.str();
    EXPECT_NE(log.find("vx/createarmy status=200 result=4"), std::string::npos) << log;
    EXPECT_EQ(log.find(kPassword), std::string::npos);
}

TEST_F(HttpFront, RefusesTooLargeBodiesWith413) {
    start();
    TestConnection c = connect();
    // One byte over the limit: 65537 is refused, while 65536 below still passes. The second try
    // uses a new connection, so it does not depend on the first surviving the 413.
    EXPECT_EQ(c.request("POST", "/vx/chk_ver", std::string(64 * 1024 + 1, 'A')).status, 413);
    TestConnection d = connect();
    EXPECT_EQ(d.request("POST", "/vx/chk_ver", std::string(64 * 1024, 'A')).status, 200);
}

TEST_F(HttpFront, CapsConnectionsPerAddress) {
    server::HttpOptions options;
    options.connectionsPerAddress = 2;
    start(options);
    TestConnection a = connect();
    TestConnection b = connect();
    EXPECT_EQ(a.request("GET", "/healthz").status, 200);
    TestConnection third = connect();
    // Connecting succeeds even over the cap, so the refusal shows only as a close. The request on
    // b afterwards proves that the two admitted connections were left alone.
    EXPECT_TRUE(third.closedByServer());
    EXPECT_EQ(b.request("GET", "/healthz").status, 200);
}

TEST_F(HttpFront, CutsOffAClientThatStopsHalfway) {
    server::HttpOptions options;
    options.readTimeout = std::chrono::milliseconds(300);
    start(options);
    TestConnection slow = connect();
    // The empty line that ends a header is missing, so the server keeps waiting for the rest until
    // the 300 ms run out.
    const std::string partial = "POST /vx/chk_ver HTTP/1.1\r\nHost: x\r\n";
    boost::asio::write(slow.socket(), boost::asio::buffer(partial));
    TestConnection other = connect();
    EXPECT_EQ(other.request("GET", "/healthz").status, 200);
    EXPECT_TRUE(slow.closedByServer());
}

TEST_F(HttpFront, ServesWhileManyClientsAreSlowOrIdle) {
    server::HttpOptions options;
    options.readTimeout = std::chrono::milliseconds(1500);
    // All 301 connections come from one address, so the cap must be out of the way.
    options.connectionsPerAddress = 1000;
    options.ioThreads = 1;
    start(options);
    // More stalled connections than there are threads of any kind, by far.
    std::vector<std::unique_ptr<TestConnection>> stalled;
    for (int k = 0; k < 300; ++k) {
        stalled.push_back(std::make_unique<TestConnection>("127.0.0.1", app_->http().port()));
        // Even ones stall inside the body, with 3 of 100 promised bytes sent; odd ones send
        // nothing at all. That makes 150 of each kind.
        if (k % 2 == 0) {
            const std::string partial = "POST /vx/chk_ver HTTP/1.1\r\nContent-Length: 100\r\n\r\nYWJ";
            boost::asio::write(stalled.back()->socket(), boost::asio::buffer(partial));
        }
    }
    TestConnection normal = connect();
    for (int k = 0; k < 20; ++k) {
        const auto answer = normal.request("POST", "/vx/chk_ver", body(versionLine("", "", "", "")));
        ASSERT_EQ(answer.status, 200);
        EXPECT_EQ(fields(answer).at(0), "119");
    }
    for (auto& c : stalled) EXPECT_TRUE(c->closedByServer());
}

TEST_F(HttpFront, StopLetsTheServerEnd) {
    start();
    TestConnection idle = connect();
    EXPECT_EQ(idle.request("GET", "/healthz").status, 200);
    // Stopped by hand here. Resetting app_ makes TearDown() skip its own join, which would throw
    // on a thread already joined.
    app_->http().stop();
    runner_.join();
    app_.reset();
    EXPECT_TRUE(idle.closedByServer());
}

}  // namespace
}  // namespace servertest
