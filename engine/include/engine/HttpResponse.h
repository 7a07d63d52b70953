// The answer to one HTTP request, handed to its handler on the game thread.
#pragma once

#include <string>
#include <vector>

#include "engine/HttpRequest.h"
#include "engine/Ref.h"

namespace engine {

class HttpResponse : public Ref {
public:
    HttpResponse() = default;
    bool init(HttpRequest* request) {
        request_ = request;
        return request != nullptr;
    }
    static HttpResponse* create(HttpRequest* request);

    HttpRequest* request() const { return request_.get(); }

    // 0 when no HTTP status line arrived (refused, timed out before answering).
    long statusCode() const { return statusCode_; }
    void setStatusCode(long code) { statusCode_ = code; }

    // True only when the transfer completed and the status was 2xx.
    bool succeeded() const { return succeeded_; }
    void setSucceeded(bool succeeded) { succeeded_ = succeeded; }

    const std::vector<char>& body() const { return body_; }
    void setBody(std::vector<char> body) { body_ = std::move(body); }

    // Why the request failed; empty on success.
    const std::string& errorText() const { return errorText_; }
    void setErrorText(std::string text) { errorText_ = std::move(text); }

private:
    RefPtr<HttpRequest> request_;
    long statusCode_ = 0;
    bool succeeded_ = false;
    std::vector<char> body_;
    std::string errorText_;
};

}  // namespace engine
