// One HTTP request of the engine's client: method, URL, headers in order, body
// bytes, a tag for log lines and the completion handler with the target it
// keeps alive until the handler has run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Type { Get, Post };
    using Handler = std::function<void(HttpClient* client, HttpResponse* response)>;

    HttpRequest() = default;
    bool init() { return true; }
    // A new request in the deferred-release pool; send() keeps its own reference.
    static HttpRequest* create();

    void setRequestType(Type type) { type_ = type; }
    Type requestType() const { return type_; }

    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& url() const { return url_; }

    // Whole header lines ("Name: value"; "Name:" sends the header empty,
    // which also removes one the client would add by itself).
    void setHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
    void addHeader(std::string header) { headers_.push_back(std::move(header)); }
    const std::vector<std::string>& headers() const { return headers_; }

    void setRequestData(const char* data, size_t size);
    const std::vector<char>& requestData() const { return data_; }

    void setTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& tag() const { return tag_; }

    // The target is retained until the handler has run (or the request is
    // dropped); the handler may then safely use it even if its scene was left.
    void setResponseCallback(Ref* target, Handler handler);
    template <typename T>
    void setResponseCallback(T* target, void (T::*member)(HttpClient*, HttpResponse*)) {
        setResponseCallback(target,
                            [target, member](HttpClient* c, HttpResponse* r) { (target->*member)(c, r); });
    }
    Ref* target() const { return target_.get(); }
    bool hasHandler() const { return static_cast<bool>(handler_); }

    // Runs the handler once, then lets go of it and of the target.
    void runHandler(HttpClient* client, HttpResponse* response);
    void dropHandler();

private:
    Type type_ = Type::Post;
    std::string url_;
    std::vector<std::string> headers_;
    std::vector<char> data_;
    std::string tag_;
    RefPtr<Ref> target_;
    Handler handler_;
};

}  // namespace engine
