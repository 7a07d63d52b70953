// The running server: the HTTP front, the dispatcher behind it, the
// operator's endpoints (/healthz, /metrics) and one access-log line per
// request (time, path, result code, milliseconds, army id; never a body).
#pragma once

#include <iosfwd>
#include <memory>
#include <mutex>

#include "server/core/Dispatcher.h"
#include "server/http/HttpServer.h"

namespace server {

class ServerApp {
public:
    ServerApp(Services& services, const HttpOptions& options, std::ostream& accessLog);

    HttpServer& http() { return *http_; }
    // What the HTTP front calls for every request (on a worker thread).
    HttpResult serve(const HttpRequestInfo& request);

private:
    void log(const std::string& path, int status, int result, double ms, int64_t armyId, const std::string& peer);

    Services& services_;
    Dispatcher dispatcher_;
    std::ostream& accessLog_;
    std::mutex logMutex_;
    std::unique_ptr<HttpServer> http_;
};

}  // namespace server
