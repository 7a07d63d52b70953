// The same server over HTTPS with a throwaway CA: a client that trusts the CA
// gets its answer, one that does not fails the handshake.
#include <gtest/gtest.h>

#include <utility>

#include <boost/asio/ssl.hpp>
#include <boost/beast/ssl.hpp>
#include <filesystem>
#include <sstream>
#include <thread>

#include "HttpClient.h"
#include "ServerTestSupport.h"
#include "game/net/HttpAnswer.h"
#include "game/net/VxCodec.h"
#include "server/ServerApp.h"

namespace servertest {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

// One HTTPS request; throws when the connection or the handshake fails.
int httpsStatus(unsigned short port, const std::string& caFile, const std::string& body) {
    net::io_context ioc;
    net::ssl::context ctx(net::ssl::context::tls_client);
    // Without a CA file only the system's own authorities are trusted, and they do not know the
    // throwaway CA.
    if (caFile.empty())
        ctx.set_default_verify_paths();
    else
        ctx.load_verify_file(caFile);
    ctx.set_verify_mode(net::ssl::verify_peer);
    beast::ssl_stream<beast::tcp_stream> stream(ioc, ctx);
    // A trusted CA is not enough: the certificate must also be issued for this address.
    stream.set_verify_callback(net::ssl::host_name_verification("127.0.0.1"));
    // TLS runs on top of TCP, so the lowest layer is connected before the handshake.
    beast::get_lowest_layer(stream).connect(net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
    stream.handshake(net::ssl::stream_base::client);
    http::request<http::string_body> req(http::verb::post, "/vx/chk_ver", 11);
    req.set(http::field::host, "127.0.0.1");
    req.body() = body;
    // Sets the Content-Length from the body, so it comes after the body is filled.
    req.prepare_payload();
    http::write(stream, req);
    beast::flat_buffer buffer;
    http::response<http::string_body> res;
    http::read(stream, buffer, res);
    return static_cast<int>(res.result_int());
}

class Tls : public ServerTest {};

TEST_F(Tls, TrustedCaGetsTheAnswerAnUntrustedOneFails) {
    ASSERT_TRUE(makeCertificates(dir_)) << "the openssl tool could not make the test certificates";
    server::HttpOptions options;
    // Port 0 lets the system choose a free port, which is read back from the app.
    options.port = 0;
    options.tlsCert = dir_ + "/server.pem";
    options.tlsKey = dir_ + "/server.key";
    std::ostringstream log;
    server::ServerApp app(*services_, options, log);
    // run occupies its thread until stop is called. The checks from here to the join are EXPECTs,
    // since an ASSERT would return early and destroy a thread still joinable, which ends the
    // process.
    std::thread runner([&] { app.http().run(false); });

    // Empty credentials will do, because only the HTTP status is compared.
    const auto bytes = VxCodec::EncodeForHttp(versionLine("", "", "", "").str());
    const std::string body(bytes.begin(), bytes.end());
    EXPECT_EQ(httpsStatus(app.http().port(), dir_ + "/ca.pem", body), 200);
    EXPECT_THROW(httpsStatus(app.http().port(), "", body), boost::system::system_error);
    // Plain HTTP to the TLS port gets no answer.
    TestConnection plain("127.0.0.1", app.http().port());
    EXPECT_THROW(plain.request("GET", "/healthz"), boost::system::system_error);

    app.http().stop();
    runner.join();
}

TEST_F(Tls, AMissingKeyIsRefusedAtStart) {
    server::HttpOptions options;
    options.port = 0;
    options.tlsCert = dir_ + "/none.pem";
    options.tlsKey = dir_ + "/none.key";
    std::ostringstream log;
    // The constructor itself must throw, before any thread serves requests.
    EXPECT_THROW(server::ServerApp(*services_, options, log), std::runtime_error);
}

}  // namespace
}  // namespace servertest
