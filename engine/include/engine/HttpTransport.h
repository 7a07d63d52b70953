// What carries HTTP requests for the client. Transfers and outcomes are plain
// data, so a transport may work on its own thread without touching engine
// objects, whose reference counts belong to the game thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/HttpRequest.h"

namespace engine {

struct HttpTransfer {
    uint64_t id = 0;
    HttpRequest::Type type = HttpRequest::Type::Post;
    std::string url;
    std::vector<std::string> headers;
    std::vector<char> body;
    std::string tag;
    int connectTimeoutSeconds = 0;
    int readTimeoutSeconds = 0;  // the whole transfer, connecting included
};

struct HttpOutcome {
    uint64_t id = 0;
    bool responded = true;  // false: deliver no response object at all
    long statusCode = 0;
    bool succeeded = false;
    std::vector<char> body;
    std::string errorText;
};

class HttpTransport {
public:
    // May be called from any thread, at most once per transfer.
    using Completion = std::function<void(HttpOutcome outcome)>;

    // No answer of the game comes near this; a larger one is a failed transfer.
    static constexpr size_t kMaxAnswerBytes = size_t{1} << 20;

    virtual ~HttpTransport() = default;
    // Called on the game thread.
    virtual void start(HttpTransfer transfer, Completion complete) = 0;
    // Stops work and drops the unfinished transfers without completing them;
    // none of them completes after this returns.
    virtual void shutdown() = 0;
};

}  // namespace engine
