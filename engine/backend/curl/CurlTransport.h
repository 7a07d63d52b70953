// The real HTTP transport: libcurl's multi interface driven by one worker
// thread. Time-outs apply to every transfer; TLS certificates are checked
// against the system's store, always.
#pragma once

#include <memory>

#include "engine/HttpTransport.h"

namespace engine {

class CurlTransport : public HttpTransport {
public:
    // libcurl's global set-up, done once; call it early in main, before any
    // other thread starts. The constructor calls it too.
    static bool globalInit();

    CurlTransport();
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    // False when libcurl could not be set up; transfers then fail at once.
    bool ready() const;

    void start(HttpTransfer transfer, Completion complete) override;
    void shutdown() override;

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

}  // namespace engine
