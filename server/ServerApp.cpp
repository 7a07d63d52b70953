// Wiring of the HTTP front to the dispatcher and the operator endpoints.
#include "server/ServerApp.h"

#include <chrono>
#include <ctime>
#include <ostream>

namespace server {

// Answers the operator's GET probes itself, hands a POST to the dispatcher, then counts and logs
// the Reply before turning it into an HTTP result. The HTTP server is created last, with a
// callback into serve, so the members serve relies on exist before a request can arrive. Worker
// threads share the log stream, and the mutex in log keeps their lines whole.
ServerApp::ServerApp(Services& services, const HttpOptions& options, std::ostream& accessLog)
    : services_(services), dispatcher_(services), accessLog_(accessLog) {
    http_ = std::make_unique<HttpServer>(options, [this](const HttpRequestInfo& r) { return serve(r); });
}

HttpResult ServerApp::serve(const HttpRequestInfo& request) {
    const auto started = std::chrono::steady_clock::now();
    // Without a "?" find gives npos and substr keeps the whole target, so "/metrics" and
    // "/metrics?x=1" both end up as "/metrics".
    std::string path = request.target.substr(0, request.target.find('?'));
    if (request.method == "GET" && path == "/healthz") {
        const bool ok = services_.store.healthy();
        return HttpResult{ok ? 200 : 503, "text/plain; charset=utf-8", ok ? "ok\n" : "store not answering\n"};
    }
    // Like the health check, this returns before the counting and logging below, so probes do not
    // appear in the request figures or the access log.
    if (request.method == "GET" && path == "/metrics")
        return HttpResult{200, "text/plain; version=0.0.4; charset=utf-8", services_.metrics.render()};

    Reply reply;
    if (request.method == "POST" && !path.empty() && path.front() == '/') {
        reply = dispatcher_.handle(std::string_view(path).substr(1), request.body, request.peer);
    } else {
        // A fixed route name keeps arbitrary paths out of the metrics and the log.
        reply.status = 404;
        reply.route = "other";
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // A failed request is counted under its negated status, so a 404 becomes -404, apart from the
    // result codes of 200 answers.
    services_.metrics.request(reply.route, reply.status == 200 ? reply.result : -reply.status, ms);
    log(reply.route, reply.status, reply.result, ms, reply.armyId, request.peer);
    if (reply.status != 200) return HttpResult{reply.status, "text/plain; charset=utf-8", "not found\n"};
    return HttpResult{200, "text/plain; charset=utf-8", std::move(reply.body)};
}

void ServerApp::log(const std::string& path, int status, int result, double ms, int64_t armyId,
                    const std::string& peer) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
    char millis[32];
    std::snprintf(millis, sizeof millis, "%.1f", ms);
    std::lock_guard lock(logMutex_);
    accessLog_ << stamp << " " << path << " status=" << status << " result=" << (status == 200 ? result : 0)
               << " ms=" << millis << " army=" << armyId << " peer=" << peer << "\n"
               << std::flush;
}

}  // namespace server
