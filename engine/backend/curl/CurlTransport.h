// The real HTTP transport: libcurl's multi interface driven by one worker
// thread. Time-outs apply to every transfer; TLS certificates are always
// checked, against the system's store or a CA file the player names.
#pragma once

#include <memory>
#include <string>

#include "engine/HttpTransport.h"

namespace engine {

class CurlTransport : public HttpTransport {
public:
    // libcurl's global set-up, done once; call it early in main, before any
    // other thread starts. The constructor calls it too.
    static bool globalInit();

    // caFile: a PEM file of certificate authorities to trust as libcurl's CA
    // bundle (for a server with its own CA); empty: the system's bundle.
    explicit CurlTransport(std::string caFile = {});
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
