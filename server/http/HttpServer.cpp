// Boost.Beast implementation of the HTTP front.
#include "server/http/HttpServer.h"

// Asio of Boost 1.74 uses std::exchange without including <utility>.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <atomic>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

namespace server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

// What the stopping server needs of a connection, plain or TLS.
class Connection {
public:
    virtual ~Connection() = default;
    virtual void stopIfIdle() = 0;
};

// Shared by the HttpServer object, the sessions and the pending callbacks, each holding a
// shared_ptr, so it lives until the last of them lets go. An accepted connection takes a slot for
// its address, becomes a Session, loops through read, handler and write, and gives the slot back
// in its destructor. Socket work runs on ioc and the handler on pool.
struct HttpServer::Impl : std::enable_shared_from_this<HttpServer::Impl> {
    Impl(const HttpOptions& o, Handler h)
        : options(o), handler(std::move(h)), pool(static_cast<size_t>(std::max(1, o.workers))), acceptor(ioc),
          retry(ioc) {}

    void doAccept();
    void stopNow();
    bool takeSlot(const std::string& address);
    void releaseSlot(const std::string& address);

    HttpOptions options;
    Handler handler;
    // Must stay declared ahead of acceptor and retry, which are constructed from it, and of tls
    // and signals: members are destroyed in reverse order, so the signal set goes before its
    // context.
    net::io_context ioc;
    net::thread_pool pool;
    tcp::acceptor acceptor;
    net::steady_timer retry;
    std::optional<net::ssl::context> tls;
    std::optional<net::signal_set> signals;
    // Read from both network and session code without the mutex, hence atomic. It goes from false
    // to true once and never back.
    std::atomic<bool> stopping{false};

    std::mutex mutex;  // guards the two maps
    std::unordered_map<std::string, int> perAddress;
    // Weak, so the map does not keep a finished connection open. The key is the raw pointer
    // because ~Session has to find its entry when the weak_ptr has already expired.
    std::unordered_map<Connection*, std::weak_ptr<Connection>> sessions;
};

template <bool Tls>
class Session : public Connection, public std::enable_shared_from_this<Session<Tls>> {
public:
    using Stream = std::conditional_t<Tls, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

    // The stream is built from *server before server is moved into server_. That holds only while
    // stream_ is declared ahead of server_, since members initialise in declaration order.
    Session(tcp::socket socket, std::shared_ptr<HttpServer::Impl> server, std::string peer)
        : stream_(makeStream(std::move(socket), *server)), server_(std::move(server)), peer_(std::move(peer)) {}
    // Runs when the last callback holding the session is gone. releaseSlot takes and drops the
    // mutex by itself, so the lock below must come after that call: the mutex is not recursive.
    ~Session() override {
        server_->releaseSlot(peer_);
        std::lock_guard lock(server_->mutex);
        server_->sessions.erase(this);
    }

    // Kept apart from the constructor because shared_from_this() works only once a shared_ptr owns
    // the session. The dispatch moves from the accept callback onto the connection's own strand.
    void start() {
        net::dispatch(stream_.get_executor(), [self = this->shared_from_this()] {
            if constexpr (Tls) {
                // The handshake counts against the read time-out like a request.
                beast::get_lowest_layer(self->stream_).expires_after(self->server_->options.readTimeout);
                self->stream_.async_handshake(net::ssl::stream_base::server,
                                              [self](beast::error_code ec) {
                                                  if (ec) return self->close();
                                                  self->doRead();
                                              });
            } else {
                self->doRead();
            }
        });
    }

    // From the stopping server: an idle connection closes now, a busy one
    // after its answer.
    void stopIfIdle() override {
        // Posted rather than run in place, because busy_ may be read only on the strand. A request
        // still arriving counts as idle: busy_ turns true when the read has completed.
        net::post(stream_.get_executor(), [self = this->shared_from_this()] {
            if (!self->busy_) self->close();
        });
    }

private:
    static Stream makeStream(tcp::socket socket, HttpServer::Impl& server) {
        if constexpr (Tls)
            return Stream(std::move(socket), *server.tls);
        else
            return Stream(std::move(socket));
    }

    void doRead() {
        // Catches a connection that stopNow saw as busy, or that was registered after stopNow took
        // its list.
        if (server_->stopping) return close();
        // A parser handles a single message, so each request gets a new one with its limits set
        // before the read. buffer_ is kept, as it may already hold the first bytes of the next
        // request.
        parser_.emplace();
        parser_->body_limit(server_->options.bodyLimit);
        parser_->header_limit(8 * 1024);
        beast::get_lowest_layer(stream_).expires_after(server_->options.readTimeout);
        http::async_read(stream_, buffer_, *parser_,
                         beast::bind_front_handler(&Session::onRead, this->shared_from_this()));
    }

    void onRead(beast::error_code ec, size_t) {
        // The rest of the body is still unread and would be taken for the next request, so this
        // answer goes out as HTTP/1.1 (11) with keep-alive off.
        if (ec == http::error::body_limit) {
            busy_ = true;
            return write(HttpResult{413, "text/plain; charset=utf-8", "request body too large\n"}, 11, false);
        }
        // Includes the time-out, the client closing and a header above 8 * 1024 = 8192 bytes:
        // these end the connection without an answer.
        if (ec) return close();
        http::request<http::string_body> request = parser_->release();
        busy_ = true;
        HttpRequestInfo info{std::string(request.method_string()), std::string(request.target()),
                             std::move(request.body()), peer_};
        const unsigned version = request.version();
        const bool keepAlive = request.keep_alive();
        // The handler may wait on the store: it runs on the worker pool, and the
        // work guard keeps the network threads alive until its answer is out.
        net::post(server_->pool, [self = this->shared_from_this(), info = std::move(info), version, keepAlive,
                                  guard = net::make_work_guard(server_->ioc)]() mutable {
            HttpResult result;
            try {
                result = self->server_->handler(info);
            } catch (const std::exception&) {
                result = HttpResult{500, "text/plain; charset=utf-8", "internal error\n"};
            }
            // Back to the strand before touching the stream, response_ or busy_, which the pool
            // thread must not use.
            net::post(self->stream_.get_executor(), [self, result = std::move(result), version, keepAlive]() mutable {
                self->write(std::move(result), version, keepAlive);
            });
        });
    }

    void write(HttpResult result, unsigned version, bool keepAlive) {
        response_ = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(result.status),
                                                                        version);
        response_->set(http::field::server, "ostrevale-server");
        response_->set(http::field::content_type, result.contentType);
        response_->body() = std::move(result.body);
        // During a stop the answer itself tells the client that the connection will close.
        response_->keep_alive(keepAlive && !server_->stopping);
        // Sets the length header from the body, so it has to follow the body assignment.
        response_->prepare_payload();
        // Starts a new deadline: the one set for the read may have passed while the handler was
        // working.
        beast::get_lowest_layer(stream_).expires_after(server_->options.writeTimeout);
        // async_write only refers to the message, so response_ must stay in place until onWrite.
        http::async_write(stream_, *response_,
                          beast::bind_front_handler(&Session::onWrite, this->shared_from_this()));
    }

    void onWrite(beast::error_code ec, size_t) {
        busy_ = false;
        // Worked out before the reset below, since it reads keep_alive from the response.
        const bool again = !ec && response_->keep_alive() && !server_->stopping;
        response_.reset();
        if (!again) return close();
        doRead();
    }

    // Can run twice for one connection: stopIfIdle closes the socket, the pending read then fails
    // and onRead calls this again. The error codes are dropped for that reason.
    void close() {
        beast::error_code ignored;
        auto& socket = beast::get_lowest_layer(stream_).socket();
        socket.shutdown(tcp::socket::shutdown_send, ignored);
        socket.close(ignored);
    }

    Stream stream_;
    std::shared_ptr<HttpServer::Impl> server_;
    std::string peer_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::shared_ptr<http::response<http::string_body>> response_;
    bool busy_ = false;  // only touched on the connection's strand
};

template <bool Tls>
void startSession(tcp::socket socket, const std::shared_ptr<HttpServer::Impl>& server, const std::string& peer) {
    auto session = std::make_shared<Session<Tls>>(std::move(socket), server, peer);
    {
        std::lock_guard lock(server->mutex);
        // Registered before start(), so a stop that comes in between already finds the session.
        server->sessions[session.get()] = session;
    }
    session->start();
}

// Counts and checks under one lock, so two accepts cannot share the last slot. With a cap of 64,
// the 64th connection raises the count from 63 to 64 and the 65th is refused. Each true needs one
// releaseSlot, which ~Session makes.
bool HttpServer::Impl::takeSlot(const std::string& address) {
    std::lock_guard lock(mutex);
    int& count = perAddress[address];
    if (count >= options.connectionsPerAddress) return false;
    ++count;
    return true;
}

void HttpServer::Impl::releaseSlot(const std::string& address) {
    std::lock_guard lock(mutex);
    auto it = perAddress.find(address);
    // Dropping the entry at zero keeps the map to addresses that still have connections.
    if (it != perAddress.end() && --it->second <= 0) perAddress.erase(it);
}

void HttpServer::Impl::doAccept() {
    // Gives the new socket a strand of its own, so its callbacks never overlap although several
    // threads run ioc. The next accept is started only at the end of this callback or after the
    // retry wait.
    acceptor.async_accept(net::make_strand(ioc), [self = shared_from_this()](beast::error_code ec, tcp::socket socket) {
        if (self->stopping) return;
        if (ec) {
            // Out of descriptors, for instance: wait a moment instead of spinning.
            self->retry.expires_after(std::chrono::milliseconds(50));
            self->retry.async_wait([self](beast::error_code) {
                if (!self->stopping) self->doAccept();
            });
            return;
        }
        beast::error_code endpointError;
        const auto remote = socket.remote_endpoint(endpointError);
        // The client may be gone already, and then there is no address to read. Such connections
        // share one count under "unknown".
        const std::string peer = endpointError ? std::string("unknown") : remote.address().to_string();
        if (self->takeSlot(peer)) {
            if (self->tls)
                startSession<true>(std::move(socket), self, peer);
            else
                startSession<false>(std::move(socket), self, peer);
        } else {
            beast::error_code ignored;
            socket.close(ignored);
        }
        self->doAccept();
    });
}

void HttpServer::Impl::stopNow() {
    // A signal and stop() may both arrive; only the first call does the work.
    if (stopping.exchange(true)) return;
    beast::error_code ignored;
    // The pending accept, retry timer and signal wait each count as work for ioc, and run()
    // returns only when none is left.
    acceptor.close(ignored);
    retry.cancel();
    if (signals) signals->cancel(ignored);
    // Strong references are collected under the lock and used after it. Were the last one dropped
    // while the mutex was held, ~Session would lock it again and hang.
    std::vector<std::shared_ptr<Connection>> live;
    {
        std::lock_guard lock(mutex);
        for (auto& [key, weak] : sessions)
            if (auto session = weak.lock()) live.push_back(std::move(session));
    }
    for (auto& session : live) session->stopIfIdle();
}

HttpServer::HttpServer(const HttpOptions& options, Handler handler)
    : impl_(std::make_shared<Impl>(options, std::move(handler))) {
    if (!options.tlsCert.empty() || !options.tlsKey.empty()) {
        // One file without the other is an error, rather than a silent fall back to plain HTTP.
        if (options.tlsCert.empty() || options.tlsKey.empty())
            throw std::runtime_error("TLS needs both a certificate and a key");
        auto& tls = impl_->tls.emplace(net::ssl::context::tls_server);
        tls.set_options(net::ssl::context::default_workarounds | net::ssl::context::no_sslv2 |
                        net::ssl::context::no_sslv3 | net::ssl::context::no_tlsv1 | net::ssl::context::no_tlsv1_1);
        beast::error_code tlsError;
        tls.use_certificate_chain_file(options.tlsCert, tlsError);
        // The key comes after the certificate, so OpenSSL can reject a key that does not belong to
        // it.
        if (!tlsError) tls.use_private_key_file(options.tlsKey, net::ssl::context::pem, tlsError);
        if (tlsError) throw std::runtime_error("cannot use the TLS certificate or key: " + tlsError.message());
    }
    beast::error_code ec;
    const auto address = net::ip::make_address(options.host, ec);
    if (ec) throw std::runtime_error("not an address: " + options.host);
    const tcp::endpoint endpoint(address, options.port);
    impl_->acceptor.open(endpoint.protocol(), ec);
    // Has to be set before bind; it lets a restarted server take the port while old connections
    // linger. Each step is skipped after a failure, so ec still holds the first error.
    if (!ec) impl_->acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) impl_->acceptor.bind(endpoint, ec);
    if (!ec) impl_->acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) throw std::runtime_error("cannot listen on " + options.host + ":" + std::to_string(options.port) + ": " +
                                     ec.message());
}

HttpServer::~HttpServer() = default;

std::string HttpServer::host() const { return impl_->acceptor.local_endpoint().address().to_string(); }

// Asks the socket, so a configured port 0 gives the port really chosen. Like host(), it throws
// once stopNow has closed the acceptor.
uint16_t HttpServer::port() const { return impl_->acceptor.local_endpoint().port(); }

void HttpServer::run(bool watchSignals) {
    if (watchSignals) {
        impl_->signals.emplace(impl_->ioc, SIGTERM, SIGINT);
        impl_->signals->async_wait([impl = impl_](beast::error_code ec, int) {
            if (!ec) impl->stopNow();
        });
    }
    impl_->doAccept();
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread is a network thread too: ioThreads = 2 starts one
    // more, and 0 or 1 starts none.
    for (int k = 1; k < impl_->options.ioThreads; ++k) threads.emplace_back([this] { impl_->ioc.run(); });
    impl_->ioc.run();
    for (auto& t : threads) t.join();
    // ioc has run out of work by now, and the guard of each queued request counted as work, so no
    // answer is still owed.
    impl_->pool.join();
}

void HttpServer::stop() {
    // Only queues the call, which makes it usable from any thread; the copied impl_ keeps the
    // state alive until it runs.
    net::post(impl_->ioc, [impl = impl_] { impl->stopNow(); });
}

}  // namespace server
