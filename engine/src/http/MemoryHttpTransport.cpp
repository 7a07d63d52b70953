// Canned answers, simulated failures and the record of requests sent.
#include "engine/MemoryHttpTransport.h"

#include <utility>

namespace engine {

// Answers HTTP transfers from prepared answers held in memory and records each transfer it is
// given. Answers queue up per tag and per URL path; start records the transfer, picks an answer,
// turns it into an outcome and completes at once on the calling thread. One mutex guards the
// queues and the record.
void MemoryHttpTransport::answerTag(std::string_view tag, Answer answer) {
    std::lock_guard lock(mutex_);
    byTag_[std::string(tag)].push_back(std::move(answer));
}

void MemoryHttpTransport::answerPath(std::string_view path, Answer answer) {
    std::lock_guard lock(mutex_);
    byPath_[std::string(path)].push_back(std::move(answer));
}

void MemoryHttpTransport::clearAnswers() {
    std::lock_guard lock(mutex_);
    byTag_.clear();
    byPath_.clear();
}

// Returns a copy, so the caller can look through it while further transfers are recorded.
std::vector<MemoryHttpTransport::SentRequest> MemoryHttpTransport::sent() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

void MemoryHttpTransport::clearSent() {
    std::lock_guard lock(mutex_);
    sent_.clear();
}

// Skips the scheme so that its slashes aren't taken for the path, then cuts before the query or
// fragment: "host/a/b?x=1" gives "/a/b". Without a slash the path is "/".
std::string MemoryHttpTransport::pathOf(std::string_view url) {
    size_t start = 0;
    if (size_t scheme = url.find("://"); scheme != std::string_view::npos) start = scheme + 3;
    size_t slash = url.find('/', start);
    if (slash == std::string_view::npos) return "/";
    size_t end = url.find_first_of("?#", slash);
    return std::string(
        url.substr(slash, end == std::string_view::npos ? std::string_view::npos : end - slash));
}

bool MemoryHttpTransport::takeAnswer(std::map<std::string, std::deque<Answer>, std::less<>>& answers,
                                     const std::string& key, Answer& out) {
    auto it = answers.find(key);
    if (it == answers.end() || it->second.empty()) return false;
    // Copied, not moved, because the last answer stays in the queue and repeats: with A and B
    // queued, the calls get A, B, B and so on.
    out = it->second.front();
    if (it->second.size() > 1) it->second.pop_front();
    return true;
}

HttpOutcome MemoryHttpTransport::outcomeFor(const Answer& answer, const HttpTransfer& transfer) {
    HttpOutcome outcome;
    switch (answer.failure) {
        case Failure::None:
            outcome.statusCode = answer.statusCode;
            outcome.succeeded = answer.statusCode >= 200 && answer.statusCode < 300;
            outcome.body.assign(answer.body.begin(), answer.body.end());
            if (!outcome.succeeded) outcome.errorText = "HTTP status " + std::to_string(answer.statusCode);
            break;
        case Failure::NoResponse:
            // HttpClient passes its handler a null response in this case, unlike the other
            // failures, which deliver a response object.
            outcome.responded = false;
            break;
        case Failure::NotSucceeded:
            outcome.errorText = "simulated transfer failure: " + transfer.url;
            break;
        case Failure::ServerError:
            outcome.statusCode = 500;
            outcome.errorText = "HTTP status 500";
            break;
        case Failure::EmptyBody:
            outcome.statusCode = 200;
            outcome.succeeded = true;
            break;
    }
    return outcome;
}

// complete is called after the lock is released, so it may use this transport again without a
// deadlock.
void MemoryHttpTransport::start(HttpTransfer transfer, Completion complete) {
    Answer answer;
    bool found;
    {
        std::lock_guard lock(mutex_);
        // Recorded before the lookup, so transfers without an answer show up in sent() too.
        sent_.push_back({transfer.type, transfer.url, transfer.headers, transfer.body, transfer.tag,
                         transfer.connectTimeoutSeconds, transfer.readTimeoutSeconds});
        // A tag match wins, and the path queue is then left untouched.
        found = takeAnswer(byTag_, transfer.tag, answer) || takeAnswer(byPath_, pathOf(transfer.url), answer);
    }
    HttpOutcome outcome;
    if (found) {
        outcome = outcomeFor(answer, transfer);
    } else {
        outcome.errorText = "no canned answer for " + transfer.url + " (tag " + transfer.tag + ")";
    }
    // The client queues it; the handler runs on its next dispatch.
    complete(std::move(outcome));
}

}  // namespace engine
