// Blocking test client.
#include "HttpClient.h"

#include <poll.h>

#include <utility>

namespace servertest {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

// The host must be a numeric address, as make_address() parses text and looks up no names. A
// failed parse or connect throws, so a constructed object has been connected.
TestConnection::TestConnection(const std::string& host, unsigned short port) : stream_(ioc_) {
    stream_.connect(net::ip::tcp::endpoint(net::ip::make_address(host), port));
}

HttpAnswerText TestConnection::request(const std::string& method, const std::string& target, const std::string& body) {
    http::request<http::string_body> req(http::string_to_verb(method), target, 11);
    req.set(http::field::host, "127.0.0.1");
    req.set(http::field::content_type, "application/json; charset=utf-8");
    req.body() = body;
    req.keep_alive(true);
    // Derives Content-Length from the body, so it has to come after the body is set.
    req.prepare_payload();
    http::write(stream_, req);
    http::response_parser<http::string_body> parser;
    parser.body_limit(16 * 1024 * 1024);
    // Bytes read past the end of this answer stay in buffer_ for the next request.
    http::read(stream_, buffer_, parser);
    auto res = parser.release();
    return HttpAnswerText{static_cast<int>(res.result_int()), res.body(), res.keep_alive()};
}

bool TestConnection::closedByServer() {
    // A server that keeps the connection open fails the check instead of hanging it.
    pollfd waiting{stream_.socket().native_handle(), POLLIN, 0};
    // poll() gives 0 on time-out and -1 on failure; both count as not closed.
    if (::poll(&waiting, 1, 10000) != 1) return false;
    char byte;
    beast::error_code ec;
    // A closed connection is readable too, so only this read tells closing from data: a byte that
    // arrives leaves ec clear and gives false.
    stream_.socket().read_some(net::buffer(&byte, 1), ec);
    return ec == net::error::eof || ec == net::error::connection_reset;
}

}  // namespace servertest
