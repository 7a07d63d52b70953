// An HTTP transport without a network, for tests and scripted runs: canned
// answers by tag or by URL path, simulated failures, and a record of every
// request sent. Answers reach the handler on the client's next dispatch.
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/HttpTransport.h"

namespace engine {

class MemoryHttpTransport : public HttpTransport {
public:
    enum class Failure {
        None,          // answer with the canned status and body
        NoResponse,    // the handler gets no response object
        NotSucceeded,  // the transfer failed: status 0, no body, an error text
        ServerError,   // HTTP 500, not succeeded
        EmptyBody,     // HTTP 200, succeeded, no body
    };

    struct Answer {
        Failure failure = Failure::None;
        long statusCode = 200;
        std::string body;
    };

    struct SentRequest {
        HttpRequest::Type type;
        std::string url;
        std::vector<std::string> headers;
        std::vector<char> body;
        std::string tag;
        int connectTimeoutSeconds;
        int readTimeoutSeconds;
        std::string bodyText() const { return std::string(body.begin(), body.end()); }
    };

    // Answers for one tag or one URL path are used in the order given; the
    // last one keeps answering. A tag answer wins over a path answer. A
    // request with no answer fails as NotSucceeded.
    void answerTag(std::string_view tag, Answer answer);
    void answerPath(std::string_view path, Answer answer);
    void answerTag(std::string_view tag, std::string_view body) {
        answerTag(tag, Answer{Failure::None, 200, std::string(body)});
    }
    void answerPath(std::string_view path, std::string_view body) {
        answerPath(path, Answer{Failure::None, 200, std::string(body)});
    }
    void failTag(std::string_view tag, Failure failure) { answerTag(tag, Answer{failure, 200, {}}); }
    void failPath(std::string_view path, Failure failure) { answerPath(path, Answer{failure, 200, {}}); }
    void clearAnswers();

    std::vector<SentRequest> sent() const;
    void clearSent();

    // The path of a URL: from the first '/' after the authority up to '?' or '#'.
    static std::string pathOf(std::string_view url);

    void start(HttpTransfer transfer, Completion complete) override;
    void shutdown() override {}

private:
    static HttpOutcome outcomeFor(const Answer& answer, const HttpTransfer& transfer);
    bool takeAnswer(std::map<std::string, std::deque<Answer>, std::less<>>& answers, const std::string& key,
                    Answer& out);

    mutable std::mutex mutex_;
    std::map<std::string, std::deque<Answer>, std::less<>> byTag_;
    std::map<std::string, std::deque<Answer>, std::less<>> byPath_;
    std::vector<SentRequest> sent_;
};

}  // namespace engine
