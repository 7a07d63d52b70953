// The engine's shared HTTP client. Requests go out through a transport (libcurl
// on one worker thread in the program, in memory in tests); answers wait in a
// queue until dispatchResponses() hands them, one at a time and in completion
// order, to their handlers on the game thread. The director calls it at the
// start of every frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/HttpTransport.h"
#include "engine/Ref.h"

namespace engine {

class HttpClient {
public:
    static HttpClient* getInstance();

    // Replaces the transport. Requests still in flight on the old one are
    // answered as failed on the next dispatch.
    void setTransport(std::unique_ptr<HttpTransport> transport);
    HttpTransport* transport() const { return transport_.get(); }

    // Keeps a reference to the request until its handler has run. Without a
    // transport the request fails on the next dispatch.
    void send(HttpRequest* request);

    // Whole seconds; used by requests sent afterwards.
    void setTimeoutForConnect(int seconds);
    int timeoutForConnect() const { return connectTimeout_; }
    void setTimeoutForRead(int seconds);
    int timeoutForRead() const { return readTimeout_; }

    // Requests whose handler has not run yet, queued answers included.
    size_t pendingCount() const { return inFlight_.size(); }

    // Runs the handlers of the answers queued when called; answers that arrive
    // meanwhile wait for the next call. Returns how many handlers ran.
    size_t dispatchResponses();

    // Stops the transport (its thread joins) and drops every pending request
    // without running its handler. Call on the game thread before the engine
    // is torn down; sending afterwards fails as without a transport.
    void shutdown();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    HttpClient();
    ~HttpClient();
    void post(HttpOutcome outcome);
    void failInFlight(const std::string& errorText);

    // Short: a server that takes the connection and never answers must not
    // hold a screen for long. Requests that need more set it for themselves.
    static constexpr int kDefaultConnectTimeout = 5;
    static constexpr int kDefaultReadTimeout = 15;

    std::unique_ptr<HttpTransport> transport_;
    int connectTimeout_ = kDefaultConnectTimeout;
    int readTimeout_ = kDefaultReadTimeout;
    uint64_t nextId_ = 1;
    bool dispatching_ = false;
    // Game thread only: every request sent whose handler has not run.
    std::unordered_map<uint64_t, RefPtr<HttpRequest>> inFlight_;
    // Filled by the transport from any thread.
    std::mutex mutex_;
    std::deque<HttpOutcome> completed_;
};

}  // namespace engine
