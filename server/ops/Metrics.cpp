// Prometheus text rendering of the server's counters.
#include "server/ops/Metrics.h"

#include <sstream>

namespace server {

// Counts requests, store errors and refused logins, and renders the totals as Prometheus text. The
// methods share one mutex, so they can be called from several threads, and the counters only grow.
// Durations come in as milliseconds and leave as seconds.
void Metrics::request(const std::string& path, int result, double milliseconds) {
    std::lock_guard lock(mutex_);
    ++requests_[{path, result}];
    // The buckets are cumulative: with bounds of 10, 50 and 100, a request of 20 ms raises the
    // last two. One above the largest bound raises none and shows only in count_.
    for (size_t k = 0; k < kBuckets.size(); ++k)
        if (milliseconds <= kBuckets[k]) ++buckets_[k];
    ++count_;
    sumSeconds_ += milliseconds / 1000.0;
}

void Metrics::storeError() {
    std::lock_guard lock(mutex_);
    ++storeErrors_;
}

void Metrics::refusedLogin() {
    std::lock_guard lock(mutex_);
    ++refusedLogins_;
}

std::string Metrics::render() const {
    // Held for the whole rendering, so the buckets, sum and count describe the same requests.
    std::lock_guard lock(mutex_);
    std::ostringstream out;
    out << "# HELP ostrevale_requests_total Requests by path and result code.\n"
           "# TYPE ostrevale_requests_total counter\n";
    // Paths are the known route names or "other", so no label needs escaping.
    for (const auto& [key, n] : requests_)
        out << "ostrevale_requests_total{path=\"" << key.first << "\",result=\"" << key.second << "\"} " << n << "\n";
    out << "# HELP ostrevale_request_seconds Time from a whole request to its answer.\n"
           "# TYPE ostrevale_request_seconds histogram\n";
    // No adding up is needed here, because request() already stored cumulative counts.
    for (size_t k = 0; k < kBuckets.size(); ++k)
        out << "ostrevale_request_seconds_bucket{le=\"" << kBuckets[k] / 1000.0 << "\"} " << buckets_[k] << "\n";
    out << "ostrevale_request_seconds_bucket{le=\"+Inf\"} " << count_ << "\n"
        << "ostrevale_request_seconds_sum " << sumSeconds_ << "\n"
        << "ostrevale_request_seconds_count " << count_ << "\n"
        << "# HELP ostrevale_store_errors_total Store operations that failed.\n"
           "# TYPE ostrevale_store_errors_total counter\n"
        << "ostrevale_store_errors_total " << storeErrors_ << "\n"
        << "# HELP ostrevale_refused_logins_total Logins and take-over codes refused.\n"
           "# TYPE ostrevale_refused_logins_total counter\n"
        << "ostrevale_refused_logins_total " << refusedLogins_ << "\n";
    return out.str();
}

}  // namespace server
