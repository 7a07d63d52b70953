// The event-driven HTTP/1.1 front of the server (Boost.Beast on Asio): a few
// network threads hold every connection, slow or idle ones included, while
// the request handler runs on a separate worker pool sized to the store.
// Keep-alive, read and write time-outs, a cap of connections per client
// address, a body limit answered with 413, and a graceful stop.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace server {

struct HttpRequestInfo {
    std::string method;
    std::string target;
    std::string body;
    std::string peer;  // client address
};

struct HttpResult {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
};

struct HttpOptions {
    std::string host = "127.0.0.1";
    uint16_t port = 8080;  // 0 picks a free one
    int ioThreads = 2;
    int workers = 4;
    size_t bodyLimit = 64 * 1024;
    // A whole request (headers and body, or the wait for the next one on a
    // kept-alive connection) must arrive within the read time-out.
    std::chrono::milliseconds readTimeout{15000};
    std::chrono::milliseconds writeTimeout{15000};
    int connectionsPerAddress = 64;
    // Both set: the same server speaks HTTPS only (PEM files).
    std::string tlsCert;
    std::string tlsKey;
};

class HttpServer {
public:
    using Handler = std::function<HttpResult(const HttpRequestInfo&)>;

    // Binds and listens at once; throws std::runtime_error when it cannot
    // (or cannot read the certificate and key).
    HttpServer(const HttpOptions& options, Handler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // The address actually bound ("127.0.0.1", port).
    std::string host() const;
    uint16_t port() const;

    // Serves until stop() (or SIGTERM/SIGINT when watchSignals) has let every
    // request in flight finish; then the worker pool is joined.
    void run(bool watchSignals);
    // Stop accepting, close idle connections, let busy ones answer. Any thread.
    void stop();

    struct Impl;  // the connections' side; public so they can name it

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace server
