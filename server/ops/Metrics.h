// Counters the operator scrapes from GET /metrics in the Prometheus text
// format: requests by path and result code, a latency histogram, store
// errors and refused logins.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace server {

class Metrics {
public:
    void request(const std::string& path, int result, double milliseconds);
    void storeError();
    void refusedLogin();

    std::string render() const;

private:
    static constexpr std::array<double, 11> kBuckets = {1, 2, 5, 10, 25, 50, 100, 250, 500, 1000, 5000};

    mutable std::mutex mutex_;
    std::map<std::pair<std::string, int>, uint64_t> requests_;
    std::array<uint64_t, kBuckets.size()> buckets_{};
    uint64_t count_ = 0;
    double sumSeconds_ = 0;
    uint64_t storeErrors_ = 0;
    uint64_t refusedLogins_ = 0;
};

}  // namespace server
