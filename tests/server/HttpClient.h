// A small blocking HTTP/1.1 client over Boost.Beast for the server tests: one
// connection that can carry several requests (keep-alive).
#pragma once

// Asio of Boost 1.74 uses std::exchange without including <utility>.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <string>

namespace servertest {

struct HttpAnswerText {
    int status = 0;
    std::string body;
    bool keepAlive = false;
};

class TestConnection {
public:
    TestConnection(const std::string& host, unsigned short port);
    // Throws boost::system::system_error when the connection fails.
    HttpAnswerText request(const std::string& method, const std::string& target, const std::string& body = {});
    // True when the server closes the connection within 10 seconds.
    bool closedByServer();
    boost::asio::ip::tcp::socket& socket() { return stream_.socket(); }

private:
    boost::asio::io_context ioc_;
    boost::beast::tcp_stream stream_;
    boost::beast::flat_buffer buffer_;
};

}  // namespace servertest
